// The program's global objects and the framework's class list they fill.
#include "app/addon_dialogs.h"
#include "app/command_line_info.h"
#include "app/program_globals.h"
#include "app/settings.h"
#include "frame/main_frame.h"
#include "platform/core/archive.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/owner_draw_combo.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/runtime_classes.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Applied to a reference to a polymorphic object, typeid gives the class the object was made as,
// not the declared type of the reference. With GCC and Clang the text is mangled, for example
// "10CZRToolBar" for a global class of that name, so the callers compare the end of the string
// instead of the whole.
template <class Made> QString ClassOf(const Made& made) {
    return QString::fromLatin1(typeid(made).name());
}

TEST(ProgramGlobals, StartEmptyAndRegisterTheirMessages) {
    // The four globals are filled with old values first, so that finding them empty later shows
    // that constructing ProgramGlobals clears them, and not just that they started out empty.
    g_startupWorkspaceFiles = {"/old/run.kws"};
    g_tutorFile = "old.chm";
    g_sessionLanguage = "Old";
    CAddAddonDlg::CurrentFolder() = "/old/folder";
    {
        ProgramGlobals globals;
        EXPECT_TRUE(g_startupWorkspaceFiles.isEmpty());
        EXPECT_TRUE(g_tutorFile.isEmpty());
        EXPECT_TRUE(g_sessionLanguage.isEmpty());
        EXPECT_TRUE(CAddAddonDlg::CurrentFolder().isEmpty());
        // The comparison works because registering a name a second time gives the number it
        // already has.
        EXPECT_EQ(globals.ActivateErrWndMessage(), ui::registerMessage("ActivateErrWnd"));
        EXPECT_EQ(globals.RenameElemMessage(), ui::registerMessage("wm_RenameElem"));
        EXPECT_NE(globals.SpaceballMessage(), 0u);
        EXPECT_NE(globals.ActivateErrWndMessage(), globals.RenameElemMessage());
        EXPECT_EQ(globals.SecondFactory().classId, QUuid("{34FF1B92-6F6F-11D0-81C9-004F56009C20}"));
        EXPECT_EQ(globals.SecondFactory().programId, "VEK32.SERVER");
        EXPECT_EQ(globals.SecondFactory().runtimeClass, "ZRServer");
        EXPECT_FALSE(globals.SecondFactory().multipleInstances);
        EXPECT_EQ(globals.App().MainFrame(), nullptr); // made, not started
    }
    // Made again, as a second run in the same process would.
    ProgramGlobals again;
    // By now the first ProgramGlobals is destroyed and a second one made, so registering the
    // classes has to stand being repeated in one process.
    EXPECT_TRUE(ui::FindRuntimeClass("CZRToolBar"));
}

// A started program: its frame's bars are the owners and parents of what the names make.
class RuntimeClasses : public ::testing::Test {
protected:
    // The members are made in the order of their declaration, so both folders exist when their
    // paths are put into the environment here. The variables must be set before a test calls
    // InitInstance.
    RuntimeClasses() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    // The application shuts down while the scripted user and both folders still exist, and the
    // events this leaves are delivered before the members are destroyed.
    ~RuntimeClasses() override {
        m_app.ExitInstance();
        QApplication::processEvents();
    }
    QTemporaryDir m_config, m_tmp;
    // Declared before m_app and so destroyed after it, which leaves the scripted answers in place
    // for the application's whole life.
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

TEST_F(RuntimeClasses, EveryListedNameMakesAnObjectOfItsClass) {
    ASSERT_TRUE(m_app.InitInstance());
    ui::CommandBars& bars = *m_app.MainFrame()->commandBars();
    // These two bars are the parents of the controls made below. They are locals, so they are gone
    // before the fixture's destructor closes the frame whose command bars they were made with.
    const std::unique_ptr<ui::CommandBar> toolBar = ui::CreateBarByName("CZRToolBar", bars, 5100);
    const std::unique_ptr<ui::CommandBar> autoBar = ui::CreateBarByName("AutoToolBar", bars, 0);
    ASSERT_TRUE(toolBar && autoBar);

    QStringList listed;
    for (const QString& name : ProgramRuntimeClassNames()) {
        SCOPED_TRACE(name.toStdString());
        const ui::RuntimeClass* c = ui::FindRuntimeClass(name);
        // A name without a class is skipped here but still caught: it is missing from listed, and
        // the comparison with ProgramRuntimeClassNames at the end fails.
        if (!c)
            continue;
        listed << name;
        if (c->makeBar) {
            const std::unique_ptr<ui::CommandBar> bar = ui::CreateBarByName(name, bars, 5101);
            ASSERT_TRUE(bar);
            EXPECT_TRUE(ClassOf(*bar).endsWith(name)) << ClassOf(*bar).toStdString();
            // A bar's name must not make a control, even with a valid parent at hand; the other
            // branches test the same separation of kinds.
            EXPECT_EQ(ui::CreateControlByName(name, toolBar.get(), 5101), nullptr);
        } else if (c->makeControl) {
            // This one popup is made on an AutoToolBar, while the other controls get the
            // CZRToolBar.
            ui::CommandBar* parent = name == "CZRAutoMenuControlPopup" ? autoBar.get() : toolBar.get();
            const std::unique_ptr<ui::Control> control = ui::CreateControlByName(name, parent, 5102);
            ASSERT_TRUE(control);
            EXPECT_TRUE(ClassOf(*control).endsWith(name)) << ClassOf(*control).toStdString();
            EXPECT_EQ(control->id(), 5102u);
            EXPECT_EQ(ui::CreateBarByName(name, bars, 5101), nullptr);
        } else if (c->makeList) {
            const std::unique_ptr<ui::ComboBoxList> list = ui::CreateListByName(name);
            ASSERT_TRUE(list);
            EXPECT_TRUE(ClassOf(*list).endsWith(name)) << ClassOf(*list).toStdString();
            // A list made by name belongs to no combo box yet.
            EXPECT_EQ(list->combo(), nullptr);
            EXPECT_EQ(ui::CreateControlByName(name, toolBar.get(), 5101), nullptr);
        } else {
            // A class with none of the three makers must be a serializable record, which is made
            // through the platform's own lookup.
            const std::unique_ptr<platform::Serializable> record = platform::CreateSerializableByName(name);
            ASSERT_TRUE(record);
            EXPECT_EQ(record->ClassName(), name);
        }
    }
    // The class list holds them in the program's order, each once.
    QStringList inList;
    // The framework's list may hold other classes too, so it is filtered down to the program's
    // names. Its order is kept and a name registered twice would appear twice, so the comparison
    // below checks both order and duplicates.
    for (const QString& name : ui::RuntimeClassNames())
        if (ProgramRuntimeClassNames().contains(name))
            inList << name;
    EXPECT_EQ(inList, listed);
    // Every class is made by name.
    EXPECT_EQ(listed, ProgramRuntimeClassNames());
    // The lookup gives null for a name it cannot make a bar of.
    EXPECT_EQ(ui::CreateBarByName("CXTPToolBar", bars, 1), nullptr);
}

} // namespace
