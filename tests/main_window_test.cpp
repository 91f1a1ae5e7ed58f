// The real program on the offscreen platform: its main window comes up with the start page, is
// pictured at the first idle pass, closes in order and the program ends well; the start page's
// "show at start-up" choice holds across restarts.

#include "session_bus.h"

#include <QColor>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {
// Pixels of strong colour in a band of the picture: the bars' icons, where grey text and frames
// have none.
int ColouredPixels(const QImage& image, int top, int bottom) {
    int coloured = 0;
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.hsvSaturation() > 100 && c.value() > 60)
                ++coloured;
    return coloured;
}

// The built program, its modules and settings file copied into a program folder of the test's own.
void CopyProgram(const QTemporaryDir& folder) {
    const QDir built = QFileInfo(OSTREL_PROGRAM).dir();
    for (const QString& file : built.entryList({"ostrel", "*.so", "ostrel.ini"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(built.filePath(file), folder.filePath(file)));
}

// The first value of that name anywhere in the profile's file (a JSON tree of keys and values).
QJsonValue ProfileValue(const QJsonObject& node, const QString& name) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() == name && !it.value().isObject())
            return it.value();
        if (it.value().isObject())
            if (const QJsonValue found = ProfileValue(it.value().toObject(), name); !found.isUndefined())
                return found;
    }
    return QJsonValue(QJsonValue::Undefined);
}

// Fewer strongly coloured pixels than this below the bars: no start page (a bare client area has
// a few hundred, the start page tens of thousands).
constexpr int kNoStartPage = 5000;

// Starts of the real program on one profile, each on the test's own session bus and private
// folders, so that no other running program takes part.
class StartPageAcrossRestarts : public ::testing::Test {
protected:
    static constexpr short kShowAtStartUp = 2442; // the start page menu's "show at start-up"
    static constexpr short kStartPage = 1068;     // File > Start page

    void SetUp() override {
        if (m_bus.Address().isEmpty())
            GTEST_SKIP() << "no dbus-daemon here";
        ASSERT_NO_FATAL_FAILURE(CopyProgram(m_folder));
        ASSERT_TRUE(QDir(m_folder.path()).mkdir("tmp"));
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
        environment.insert("XDG_DATA_HOME", m_folder.filePath("data"));
        environment.insert("TMPDIR", m_folder.filePath("tmp"));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.Address());
        environment.remove("OSTREL_UI");
        environment.remove("OSTREL_SNAPSHOT");
        return environment;
    }

    // A plain start on which the commands are chosen in order, as from the program's menus, by
    // another program over the bus; then the program is quit and ends well.
    void StartChooseAndQuit(const std::vector<short>& commands) {
        QProcess program;
        program.setProcessEnvironment(Environment());
        program.start(m_folder.filePath("ostrel"), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        QDBusConnection connection = QDBusConnection::connectToBus(m_bus.Address(), "caller");
        for (int tries = 0; tries < 300 && !connection.interface()->isServiceRegistered(kService); ++tries)
            QThread::msleep(100);
        ASSERT_TRUE(connection.interface()->isServiceRegistered(kService))
            << program.readAllStandardError().toStdString();
        {
            QDBusInterface server(kService, kPath, kService, connection);
            for (const short command : commands) {
                const QDBusMessage reply = server.call("ProcessCommand", QVariant::fromValue(command));
                EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
            }
            server.call("Quit");
        }
        QDBusConnection::disconnectFromBus("caller");
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    }

    // A plain start pictured at its first idle pass, after which the program closes.
    QImage PictureOfAStart(const QString& name) {
        const QString picture = QStringLiteral(OSTREL_BUILD_DIR "/") + name;
        QFile::remove(picture);
        QProcess program;
        QProcessEnvironment environment = Environment();
        environment.insert("OSTREL_SNAPSHOT", picture);
        program.setProcessEnvironment(environment);
        program.start(m_folder.filePath("ostrel"), {});
        EXPECT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        return QImage(picture);
    }

    QJsonValue ShowStartPageEntry() const {
        QFile registry(m_folder.filePath("config/Quenmark/registry"));
        if (!registry.open(QIODevice::ReadOnly))
            return QJsonValue(QJsonValue::Undefined);
        return ProfileValue(QJsonDocument::fromJson(registry.readAll()).object(), "ShowStartPage");
    }

private:
    static constexpr char kService[] = "VEK32.SERVER";
    static constexpr char kPath[] = "/ZRServer";
    SessionBus m_bus;
    QTemporaryDir m_folder;
};
} // namespace

TEST(MainWindow, OpensIsPicturedAtFirstIdleAndClosesInOrder) {
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(CopyProgram(folder));
    const QString picture = QStringLiteral(OSTREL_BUILD_DIR "/main_window.png");
    QFile::remove(picture);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    environment.insert("OSTREL_SNAPSHOT", picture);
    environment.remove("OSTREL_UI");
    process.setProcessEnvironment(environment);
    process.start(folder.filePath("ostrel"), {});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 640);
    EXPECT_GE(image.height(), 480);
    // A first start shows the start page: its header band and framed areas fill the client area
    // with strong blue, where the bare client area and the panes are grey and white.
    EXPECT_GT(ColouredPixels(image, 150, image.height()), 20000);

    // The close saved the window's place and theme: the steps after the save question ran.
    QFile registry(folder.filePath("config/Quenmark/registry"));
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    const QByteArray text = registry.readAll();
    EXPECT_TRUE(text.contains("\"MainWindow\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Theme\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Right\"")) << text.toStdString();
}

TEST(MainWindow, WithADrawingTheBarsShowTheirIconsInThePicture) {
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(CopyProgram(folder));
    const QString picture = QStringLiteral(OSTREL_BUILD_DIR "/main_window_drawing.png");
    QFile::remove(picture);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    // A private folder of its own, so that no running instance takes the drawing.
    QDir(folder.path()).mkdir("tmp");
    environment.insert("TMPDIR", folder.filePath("tmp"));
    environment.insert("OSTREL_SNAPSHOT", picture);
    environment.remove("OSTREL_UI");
    process.setProcessEnvironment(environment);
    process.start(folder.filePath("ostrel"),
                  {QFileInfo(OSTREL_PROGRAM).dir().filePath("Samples/Bracket.grb")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    // The main bar's row under the menu bar and the tab strip: New, Open, Save and the rest.
    EXPECT_GT(ColouredPixels(image, 0, 120), 200);
}

TEST_F(StartPageAcrossRestarts, TurnedOffOnThePageItStaysAwayUntilTurnedOnAgain) {
    // The first start shows the page, where "show at start-up" is turned off.
    ASSERT_NO_FATAL_FAILURE(StartChooseAndQuit({kShowAtStartUp}));
    EXPECT_EQ(ShowStartPageEntry(), QJsonValue(0));
    QImage image = PictureOfAStart("start_page_off.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_LT(ColouredPixels(image, 150, image.height()), kNoStartPage) << "the start page came back";

    // Still off at the next start; File > Start page brings it, where the choice is turned on.
    ASSERT_NO_FATAL_FAILURE(StartChooseAndQuit({kStartPage, kShowAtStartUp}));
    EXPECT_EQ(ShowStartPageEntry(), QJsonValue(1));
    image = PictureOfAStart("start_page_on.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(ColouredPixels(image, 150, image.height()), 20000) << "no start page at start-up";
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
