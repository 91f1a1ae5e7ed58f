/*
 * Fixture that runs the whole application against a PDM product kept in temporary folders.
 * Construction fills the folders, installs the product and starts the program; a test then
 * switches PDM mode on if it needs it, shows panes and acts on their lists through the helpers.
 * Options, the installed product and the integration layer outlive a single test, so the
 * destructor puts them back.
 */
#pragma once
// The running program with the folder-backed PDM product installed: a repository with
// "Plan.grb" and "Parts/Flange.grb", an empty local folder, the user's answers scripted.
#include "app/ostrel_app.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/folder_pdm/folder_pdm.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/zr_options.h"
#include "library/cartula_frame.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/docking.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

inline QString Sample(const char* name) {
    return platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, name));
}

class FolderPdmProgram : public ::testing::Test {
protected:
    FolderPdmProgram() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        // The application object already exists here but has not started. Both variables must be
        // set before InitInstance, so that start-up sees the test's own folders.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        QDir(m_tmp.path()).mkpath("repository/Parts");
        QDir(m_tmp.path()).mkpath("local");
        QFile::copy(Sample("Flange.grb"), Repository("Parts/Flange.grb"));
        QFile::copy(Sample("Plan.grb"), Repository("Plan.grb"));
        // Ownership goes to Install on the next line; m_pdm is only a way to reach the product
        // while it stays installed.
        m_pdm = new FolderPdm(m_tmp.filePath("repository"), m_tmp.filePath("local"));
        ZRCartulaAPI::Install(std::unique_ptr<ZRCartulaAPI>(m_pdm));
        // EXPECT, because a constructor cannot use ASSERT, which returns a value-less return. A
        // failed start is reported, yet the body runs on.
        EXPECT_TRUE(m_app.InitInstance());
        m_app.MainFrame()->widget()->resize(1000, 700);
        QApplication::processEvents();
    }
    ~FolderPdmProgram() override {
        Tessel().SetIntegrationOn(false);
        GetOptions().SetInt(opt::PdmMode, 0);
        // The application ends while the product is still installed; only then are the product and
        // the opener taken away.
        m_app.ExitInstance();
        ZRCartulaAPI::Install(nullptr);
        ZRPDMExplorerSelectCommand::Opener() = nullptr;
        QApplication::processEvents();
    }
    QString Repository(const QString& relative) const { return m_tmp.filePath("repository/" + relative); }
    platform::ScriptedUserInteraction& User() {
        // The cast holds because the constructor gave m_scope a scripted service.
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // The PDM mode the product's own layer gives, as the program connects at each open.
    void PdmModeOn() {
        GetOptions().SetInt(opt::PdmMode, 2);
        GetOptions().SetInt(opt::PdmVersion, 12);
        // The options are set before connecting. A failed ASSERT leaves only this function, not
        // the test that called it.
        ASSERT_TRUE(Tessel().Connect());
        GlobalContainer::Instance().Application()->SetCartulaMode(true);
        QApplication::processEvents();
    }
    ui::DockingPaneManager& Panes() { return m_app.MainFrame()->GetDockingPaneManager(); }
    CCartulaFrame* Frame(unsigned pane) {
        // Null when the pane has no window or one of another type.
        return dynamic_cast<CCartulaFrame*>(m_app.MainFrame()->GetPaneWindow(pane));
    }
    CCartulaAssemblyWnd* Assembly() {
        return dynamic_cast<CCartulaAssemblyWnd*>(m_app.MainFrame()->GetPaneWindow(1019));
    }
    // Shows a pane and lets its window make its content.
    void Show(unsigned pane) {
        Panes().showPane(Panes().findPane(pane), false);
        QApplication::processEvents();
    }
    static QListWidget* ListIn(ui::Window* control) {
        // Finds the list by its object name "items"; null for a missing control, a control without
        // a widget or one without such a list.
        return control && control->widget() ? control->widget()->findChild<QListWidget*>("items") : nullptr;
    }
    static QListWidgetItem* Row(QListWidget* list, const QString& text) {
        const auto found = list ? list->findItems(text, Qt::MatchExactly) : QList<QListWidgetItem*>();
        // With duplicate texts the first match counts; a null list gives null.
        return found.isEmpty() ? nullptr : found.front();
    }
    // The user's act on a row of a control: a double click, or an entry of its context menu.
    static void Act(QListWidget* list, const QString& row, const QString& act) {
        ASSERT_TRUE(list);
        // An empty row text is allowed and finds no item, so the current row is cleared and a menu
        // entry runs with nothing selected. Any other text must match a row.
        QListWidgetItem* item = Row(list, row);
        ASSERT_TRUE(item || row.isEmpty()) << row.toStdString();
        list->setCurrentItem(item);
        if (act == "double click") {
            emit list->itemActivated(item);
            return;
        }
        for (QAction* action : list->actions())
            if (action->text() == act) {
                action->trigger();
                return;
            }
        FAIL() << "no act " << act.toStdString();
    }
    CVek32Doc* Open(const QString& path) {
        auto* doc = dynamic_cast<CVek32Doc*>(m_app.OpenDocumentFile(path));
        QApplication::processEvents();
        // Null also when the file opened as something other than a drawing.
        return doc;
    }
    std::vector<CVek32Doc*> Drawings() {
        std::vector<CVek32Doc*> open;
        for (ui::Document* d : m_app.GetDocManager()->GetDocuments())
            if (auto* drawing = dynamic_cast<CVek32Doc*>(d))
                open.push_back(drawing);
        return open;
    }
    // The document must have a view, since front() on an empty list is undefined.
    CZRTabView* ViewOf(CVek32Doc& doc) { return dynamic_cast<CZRTabView*>(doc.GetViews().front()); }

    // Members are destroyed from the bottom up: the application goes first, then the scripted
    // user, and the temporary folders last.
    QTemporaryDir m_config;
    QTemporaryDir m_tmp;
    platform::ScopedUserInteraction m_scope;
    FolderPdm* m_pdm = nullptr;
    OstrelApp m_app;
};
