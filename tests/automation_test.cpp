// Another program drives the running one over a session bus of the test's own.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "session_bus.h"

#include <gtest/gtest.h>

namespace {

// Used both as the service's bus name and as the interface name of its object.
constexpr char kService[] = "VEK32.SERVER";
constexpr char kPath[] = "/ZRServer";
constexpr short kFileNew = short(57600); // the command word as a 16-bit number: -7936

// Calls a method and waits for the reply. An error reply marks the test as failed but lets it go
// on, so Text and Path return "(no reply)" instead of reading the first element of an empty list.
struct Call {
    QDBusInterface& server;
    QList<QVariant> operator()(const QString& method, const QList<QVariant>& arguments = {}) const {
        const QDBusMessage reply = server.callWithArgumentList(QDBus::Block, method, arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply.arguments();
    }
    QString Text(const QString& method, const QList<QVariant>& arguments = {}) const {
        const auto values = (*this)(method, arguments);
        return values.isEmpty() ? QString("(no reply)") : values.first().toString();
    }
    QString Path(const QString& method, const QList<QVariant>& arguments) const {
        const auto values = (*this)(method, arguments);
        return values.isEmpty() ? QString("(no reply)") : values.first().value<QDBusObjectPath>().path();
    }
};

TEST(Automation, ACallerOpensEnumeratesFindsClosesCommandsAndQuits) {
    SessionBus bus;
    if (bus.Address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon here";
    QTemporaryDir dir;
    const QDir samples(QFileInfo(OSTREL_PROGRAM).dir().filePath("Samples"));
    QStringList drawings;
    for (const char* name : {"a.grb", "b.grb", "c.grb"}) {
        drawings << dir.filePath(name);
        // Three copies give three distinct paths to open and keep the shipped sample out of the
        // test.
        ASSERT_TRUE(QFile::copy(samples.filePath("Bracket.grb"), drawings.back()));
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces the inherited bus address, so the program registers on the test's bus and not on
    // the desktop's.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    environment.insert("XDG_DATA_HOME", dir.filePath("data"));
    // The folder must exist before the program starts, as setting TMPDIR does not create it.
    QDir().mkpath(dir.filePath("tmp"));
    environment.insert("TMPDIR", dir.filePath("tmp"));
    program.setProcessEnvironment(environment);
    program.start(OSTREL_PROGRAM, {"-Automation"});
    ASSERT_TRUE(program.waitForStarted(10000));

    QDBusConnection connection = QDBusConnection::connectToBus(bus.Address(), "caller");
    ASSERT_TRUE(connection.isConnected());
    // A started process has not necessarily registered its service yet. 300 tries of 100 ms wait
    // about 30 seconds at most.
    for (int tries = 0; tries < 300 && !connection.interface()->isServiceRegistered(kService); ++tries)
        QThread::msleep(100);
    ASSERT_TRUE(connection.interface()->isServiceRegistered(kService));
    QDBusInterface server(kService, kPath, kService, connection);
    ASSERT_TRUE(server.isValid()) << server.lastError().message().toStdString();
    const Call call{server};

    QStringList opened;
    for (const QString& drawing : drawings)
        opened << call.Path("OpenFile", {drawing});
    EXPECT_EQ(opened.size(), 3);
    // removeDuplicates returns how many entries it removed, so 0 proves that the three object
    // paths differ.
    EXPECT_EQ(opened.removeDuplicates(), 0);
    EXPECT_FALSE(opened.contains("/"));

    // Both ways of enumerating give the three in order, then nothing.
    auto first = call("GetFirstFile");
    // The reply carries two values, the drawing's path and its position, and the position is what
    // GetNextFile takes.
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].toString(), drawings[0]);
    EXPECT_EQ(first[1].value<short>(), 0);
    for (short position = 0; position < 3; ++position) {
        const auto next = call("GetNextFile", {QVariant::fromValue(position)});
        ASSERT_EQ(next.size(), 2);
        // Position 0 gives b.grb and 1, position 1 gives c.grb and 2, and position 2 gives an
        // empty path and -1.
        EXPECT_EQ(next[0].toString(), position < 2 ? drawings[position + 1] : QString());
        EXPECT_EQ(next[1].value<short>(), position < 2 ? position + 1 : -1);
    }
    // These calls pass no position: the program keeps it between them, so their order matters.
    EXPECT_EQ(call.Text("GetFirstFileEx"), drawings[0]);
    EXPECT_EQ(call.Text("GetNextFileEx"), drawings[1]);
    EXPECT_EQ(call.Text("GetNextFileEx"), drawings[2]);
    EXPECT_EQ(call.Text("GetNextFileEx"), QString());

    // Finding ignores letter case; closing does not.
    const QString otherCase = dir.filePath("B.GRB");
    EXPECT_EQ(call.Path("FindFile", {otherCase}), opened[1]);
    // The 0 means nothing was closed, so b.grb is still open for the steps below.
    EXPECT_EQ(call("CloseFile", {otherCase}).value(0).value<short>(), 0);

    // A drawing closed under the enumeration's position: the next one takes its place.
    EXPECT_EQ(call.Text("GetFirstFileEx"), drawings[0]);
    // The position stands at a.grb. Closing b.grb moves c.grb from index 1 to... index 1 of the
    // remaining two, so the next call must return c.grb and not skip it.
    EXPECT_EQ(call("CloseFile", {drawings[1]}).value(0).value<short>(), 1);
    EXPECT_EQ(call.Path("FindFile", {drawings[1]}), "/");
    EXPECT_EQ(call.Text("GetNextFileEx"), drawings[2]);
    EXPECT_EQ(call.Text("GetNextFileEx"), QString());

    // A command goes to the main window as from its menu: File New makes a new drawing.
    EXPECT_EQ(call("ProcessCommand", {QVariant::fromValue(kFileNew)}).value(0).toInt(), 1);
    const QString active = call.Path("GetActiveFile", {});
    // The active drawing must exist and be neither a.grb nor c.grb, the two still open. The path
    // of b.grb is not compared because that drawing is closed by now.
    EXPECT_NE(active, "/");
    EXPECT_NE(active, opened[0]);
    EXPECT_NE(active, opened[2]);
    EXPECT_EQ(call("GetVersion").value(0).toInt(), 900);

    EXPECT_EQ(call("Quit").value(0).toInt(), 0);
    // The reply to Quit comes while the process is still running, so its end is awaited
    // separately. The exit status then rules out a crash, and the exit code an error.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

} // namespace

int main(int argc, char** argv) {
    // QProcess and the D-Bus classes need an application object, so it is made before any test
    // runs and outlives them.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
