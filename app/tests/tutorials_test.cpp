// The shipped tutorial in a running program: the tutorials command, the lesson's links into the
// program, the side help frame and a web link handed to the desktop; a picture opened at start.
#include "app/ostrel_app.h"
#include "frame/main_frame.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "library/embedded_help_frame.h"
#include "library/embedded_html_view.h"
#include "library/tutor_dlg.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class ShippedPages : public ::testing::Test {
protected:
    ShippedPages() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        // A desktop opener that logs what it is handed.
        QFile opener(m_bin.filePath("xdg-open"));
        opener.open(QIODevice::WriteOnly);
        opener.write("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", m_bin.path().toUtf8() + ":" + m_path);
    }
    ~ShippedPages() override {
        delete CTutorDlg::Instance();
        m_app.ExitInstance();
        QApplication::processEvents();
        qputenv("PATH", m_path);
    }
    QByteArray WaitForOpened() const {
        QFile log(m_bin.filePath("opened"));
        QElapsedTimer wait;
        wait.start();
        while (!log.exists() && wait.elapsed() < 10000) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }
    std::vector<QString> OpenPaths() const {
        std::vector<QString> paths;
        for (ui::Document* document : m_app.GetDocManager()->GetDocuments())
            paths.push_back(QFileInfo(document->GetPathName()).fileName());
        return paths;
    }

    QTemporaryDir m_config, m_data, m_tmp, m_bin;
    QByteArray m_path;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

} // namespace

TEST_F(ShippedPages, TheShippedTutorialShowsAndItsLinksReachTheProgram) {
    m_app.SetArguments({platform::AppendProgramPath(QStringLiteral("%1/Bracket.grb").arg(kSamplesFolder))});
    ASSERT_TRUE(m_app.InitInstance());
    ASSERT_FALSE(GetTutorialsFolder().isEmpty()) << "the build records the shipped tutorials";
    m_app.MainFrame()->send(ui::msg::Command, 1206);
    CTutorDlg* tutor = CTutorDlg::Instance();
    ASSERT_NE(tutor, nullptr);
    EXPECT_TRUE(tutor->isVisible());
    EXPECT_EQ(tutor->View()->location().toLocalFile(), GetTutorialsFolder() + "ZRTutor.html");
    EXPECT_EQ(tutor->View()->title(), "Ostrel tutorials");

    // The lesson's drawing opens as any drawing does.
    EXPECT_FALSE(tutor->View()->navigate("ZRTutor.html?zrcommand=openLesson1.grb"));
    const auto open = OpenPaths();
    EXPECT_NE(std::find(open.begin(), open.end(), "Lesson1.grb"), open.end());

    // The lesson shows in the side frame; the tutorial dialog steps aside.
    EXPECT_FALSE(tutor->View()->navigate("ZRTutor.html?zrcommand=tutorhtm:Lesson1.htm"));
    CEmbeddedHelpFrame* side = GetMainFrame()->HelpFrame();
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->CurrentAddress().endsWith("Tutorials/Lesson1.htm"))
        << side->CurrentAddress().toStdString();
    EXPECT_FALSE(tutor->isVisible());
    EXPECT_EQ(side->widget()->windowTitle(), "Lesson 1: a bracket");
    // Back to the contents: the side frame closes, the dialog shows the page.
    EXPECT_FALSE(side->View()->navigate("Lesson1.htm?zrcommand=contents:ZRTutor.html"));
    EXPECT_EQ(GetMainFrame()->HelpFrame(), nullptr);
    EXPECT_TRUE(tutor->isVisible());

    // A web link goes to the desktop's opener, as one argument.
    EXPECT_FALSE(tutor->View()->navigate("https://www.quenmark.example/ostrel"));
    EXPECT_EQ(WaitForOpened(), "1|https://www.quenmark.example/ostrel\n");
}

TEST_F(ShippedPages, APictureNamedOnTheCommandLineOpensAtStart) {
    const QString picture = m_tmp.filePath("scan.bmp");
    QImage(120, 80, QImage::Format_RGB32).save(picture);
    m_app.SetArguments({picture});
    ASSERT_TRUE(m_app.InitInstance());
    const auto open = OpenPaths();
    EXPECT_NE(std::find(open.begin(), open.end(), "scan.bmp"), open.end());
}
