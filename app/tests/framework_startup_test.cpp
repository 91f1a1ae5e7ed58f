// The whole start-up in this process, with the main frame on the offscreen platform.
#include "app/app_command_ids.h"
#include "app/dde_command.h"
#include "app/instance_channel.h"
#include "app/ostrel_app.h"
#include "frame/main_frame.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

namespace {

QString Sample(const char* name) {
    return platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, name));
}

// A profile and a private folder of the test's own, and a user who answers from a script.
class FrameworkStartup : public ::testing::Test {
protected:
    FrameworkStartup() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    ~FrameworkStartup() override {
        m_app.ExitInstance();
        QApplication::processEvents();
    }
    bool Start(const QStringList& arguments) {
        m_app.SetArguments(arguments);
        return m_app.InitInstance();
    }
    const std::vector<platform::MessageBoxRequest>& Asked() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service()).Asked();
    }
    QStringList Tabs() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList titles;
        for (ui::MdiChildWindow* child : m_app.MainFrame()->children())
            titles << child->text();
        return titles;
    }
    std::size_t Documents() const { return m_app.GetDocManager()->GetDocuments().size(); }

    QTemporaryDir m_config;
    QTemporaryDir m_tmp;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

TEST_F(FrameworkStartup, OpensTheCommandLinesDrawingInATabTitledByItsFileName) {
    ASSERT_TRUE(Start({Sample("Bracket.grb")}));
    EXPECT_TRUE(m_app.MainFrame()->WasShown());
    EXPECT_TRUE(m_app.IsStarted());
    EXPECT_EQ(Tabs(), QStringList{"Bracket.grb"});
    EXPECT_EQ(Documents(), 1u);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(FrameworkStartup, APlainStartShowsTheWindowWithoutAnEmptyDrawing) {
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(m_app.MainFrame()->WasShown());
    EXPECT_EQ(Documents(), 0u);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(FrameworkStartup, EmbeddingEndsStartUpBeforeTheWindowShows) {
    ASSERT_TRUE(Start({"/Embedding", Sample("Bracket.grb")}));
    ASSERT_NE(m_app.MainFrame(), nullptr);
    EXPECT_FALSE(m_app.MainFrame()->WasShown());
    EXPECT_TRUE(m_app.IsStarted());
    EXPECT_EQ(Documents(), 0u);
}

TEST_F(FrameworkStartup, AFileThatIsNoDrawingEndsStartUpWithAMessageAndStaysAsItWas) {
    const QString path = m_tmp.filePath("foreign.grb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 an archive");
    file.close();
    EXPECT_FALSE(Start({path}));
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_TRUE(Asked()[0].text.contains("not an Ostrel drawing"));
    EXPECT_EQ(Documents(), 0u);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PK\x03\x04 an archive"));
}

TEST_F(FrameworkStartup, ASecondStartHandsItsFileToTheRunningWindow) {
    ASSERT_TRUE(Start({Sample("Bracket.grb")}));
    auto sent = std::async(std::launch::async, [] {
        return HandToRunningInstance(MakeDdeCommand(DdeVerb::Open, Sample("Plan.grb")));
    });
    QElapsedTimer clock;
    clock.start();
    while (Documents() < 2 && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(sent.get(), HandOver::Done);
    EXPECT_EQ(Tabs(), QStringList({"Bracket.grb", "Plan.grb"}));
    EXPECT_EQ(m_app.MainFrame()->activeChild()->text(), "Plan.grb");
}

TEST_F(FrameworkStartup, NewDrawingsAndImagesThroughTheCommands) {
    ASSERT_TRUE(Start({}));
    m_app.MainFrame()->send(ui::msg::Command, cmd::ID_FILE_NEW);
    m_app.MainFrame()->send(ui::msg::Command, cmd::ID_NEW);
    EXPECT_EQ(Tabs(), QStringList({"Drawing1", "Drawing2"}));
    // A bitmap is no drawing: it opens as an image, never through the drawing reader.
    EXPECT_EQ(m_app.OpenDocumentFile(m_tmp.filePath("scan.BMP")), nullptr);
    EXPECT_EQ(Documents(), 2u);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(FrameworkStartup, SaveAndCloseCommandsWorkOnTheActiveDrawing) {
    const QString path = m_tmp.filePath("part.grb");
    ASSERT_TRUE(QFile::copy(Sample("Bracket.grb"), path));
    ASSERT_TRUE(Start({path}));
    auto* doc = dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->GetDocuments().front());
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetDrawing().addElement(0, {}, DrawingCircle{{100, 100}, 5}), 0u);

    m_app.MainFrame()->send(ui::msg::Command, cmd::ID_SAVE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(*readGrbFile(path).content, doc->GetDrawing().content());

    m_app.MainFrame()->send(ui::msg::Command, cmd::ID_CLOSE_DOCUMENT);
    EXPECT_EQ(Documents(), 0u);
    EXPECT_EQ(Tabs(), QStringList());
    EXPECT_TRUE(Asked().empty());
}

TEST_F(FrameworkStartup, PrototypesAndShellCommandsOpenThroughTheApplication) {
    ASSERT_TRUE(Start({}));
    NewDocumentPrototypeOverride() = Sample("Flange.grb");
    CVek32Doc* fromPrototype = m_app.NewDocumentFromPrototype(Sample("Plan.grb"));
    ASSERT_NE(fromPrototype, nullptr);
    EXPECT_EQ(fromPrototype->GetDrawing().content(), *readGrbFile(Sample("Plan.grb")).content);
    EXPECT_EQ(NewDocumentPrototypeOverride(), Sample("Flange.grb")); // put back
    NewDocumentPrototypeOverride().clear();

    // The print verbs show the drawing; anything else does nothing.
    EXPECT_TRUE(m_app.OnDDECommand(MakeDdeCommand(DdeVerb::Print, Sample("Bracket.grb"))));
    EXPECT_FALSE(m_app.OnDDECommand("[close()]"));
    EXPECT_FALSE(m_app.OnDDECommand(R"([open("/no/closing)"));
    EXPECT_EQ(Tabs(), QStringList({"Drawing1", "Bracket.grb"}));
}

TEST_F(FrameworkStartup, APendingShellCommandIsCarriedOutOnceTheWindowShows) {
    m_app.SetPendingDDECommand(MakeDdeCommand(DdeVerb::Print, Sample("Flange.grb")) + ")");
    EXPECT_EQ(m_app.PendingDDEPath(), Sample("Flange.grb"));
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(Tabs(), QStringList{"Flange.grb"});
    EXPECT_TRUE(m_app.PendingDDECommand().isEmpty());
    EXPECT_TRUE(m_app.PendingDDEPath().isEmpty());
    EXPECT_EQ(ZRCartulaAPI::Instance().NextOpenHandle(), CartulaHandle{});
}

} // namespace
