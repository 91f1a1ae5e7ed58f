/*
 * Drives an InstanceChannel over a real Unix socket, with senders that hand it commands through
 * HandToRunningInstance or as raw bytes. The channel is served by the test thread's event loop, so
 * a sender that waits for an answer has to run on another thread, and the fixture's Serve arranges
 * that. Each test gets its own TMPDIR, under which the socket path falls, and a channel must be
 * listening before a sender can reach it. The last tests cover who may listen: one instance at a
 * time, with leftovers of ended ones replaced.
 */
#include "app/instance_channel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// The private folder under a temporary TMPDIR, so that runs do not meet each other.
class InstanceChannelTest : public ::testing::Test {
protected:
    // TMPDIR has to be changed before a test body asks for the socket path or listens. The old
    // value is kept for TearDown, since the environment belongs to the whole process and outlasts
    // this test.
    void SetUp() override {
        m_previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    void TearDown() override { qputenv("TMPDIR", m_previous); }

    // Runs the sender on a thread of its own while this thread's loop serves the channel.
    template <class Send> auto Serve(Send send) {
        // The sender gets a real thread: with a deferred launch it would run only in get(), after
        // the loop here had stopped serving.
        auto result = std::async(std::launch::async, send);
        QElapsedTimer clock;
        clock.start();
        // Waiting zero milliseconds only polls, so control returns to the event loop at once.
        // Pumping ends after ten seconds even if the sender is not done; get() then waits for it
        // without serving the channel.
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
               clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One more round handles events that were still queued when the sender finished, so the
        // caller's checks see their effects.
        QCoreApplication::processEvents();
        return result.get();
    }

    QTemporaryDir m_tmp;
    QByteArray m_previous;
};

// A sender that writes its bytes in pieces, a little apart, optionally hangs up its sending side,
// and gives back all it was answered.
QByteArray SendInPieces(const QList<QByteArray>& pieces, bool hangUp) {
    // The struct is zeroed first, because the memcpy below copies the path without its terminating
    // null. The path has to be shorter than sun_path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(InstanceSocketPath());
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // A recv with nothing to read gives up after three seconds, so a channel that never answers or
    // closes cannot hold the sender for good.
    const timeval timeout{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        for (const QByteArray& piece : pieces) {
            ::send(fd, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL);
            // A stream socket keeps no message borders; the pause makes it likely that the channel
            // reads each piece separately instead of all of them joined.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Only the sending half is closed, so the channel sees the end of input while the answer
        // can still be read below.
        if (hangUp)
            ::shutdown(fd, SHUT_WR);
        char chunk[64];
        // Reads until the channel closes the connection (0) or the timeout or an error strikes
        // (-1). What arrived before that is still returned, and a failed connect gives an empty
        // answer.
        for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;)
            answer.append(chunk, n);
    }
    ::close(fd);
    return answer;
}

// The Cyrillic path shows that text outside ASCII survives the trip. Two commands in one message
// are refused as a whole: neither /a.grb nor /b.grb reaches the callback.
TEST_F(InstanceChannelTest, HandsWellFormedCommandsOverAndRefusesOthers) {
    QStringList received;
    InstanceChannel channel([&](const QString& command) { received << command; });
    ASSERT_TRUE(channel.Listen());

    const QString open = MakeDdeCommand(DdeVerb::Open, QString::fromUtf8("/home/u/план 1.grb"));
    EXPECT_EQ(Serve([&] { return HandToRunningInstance(open); }), HandOver::Done);
    EXPECT_EQ(Serve([] { return HandToRunningInstance(R"([open("/a.grb")];[open("/b.grb")])"); }),
              HandOver::Refused);
    EXPECT_EQ(Serve([] { return HandToRunningInstance("[shell(\"rm -rf /\")]"); }), HandOver::Refused);
    EXPECT_EQ(received, QStringList{open});
}

// The newline is what completes a command. Bytes after it are ignored, and a sender that hangs up
// before it gets no answer at all, not even a refusal.
TEST_F(InstanceChannelTest, ALineIsAnsweredHoweverItArrivesAndOnlyAWholeOneIsTaken) {
    const QByteArray open = MakeDdeCommand(DdeVerb::Open, "/a.grb").toUtf8();
    struct Case {
        const char* name;
        QList<QByteArray> pieces;
        bool hangUp;
        QByteArray answer;
        bool taken;
    } cases[] = {
        {"in one piece", {open + '\n'}, false, "ok\n", true},
        {"byte by byte at the end", {open.left(5), open.mid(5), "\n"}, false, "ok\n", true},
        {"then hung up", {open + '\n'}, true, "ok\n", true},
        {"bytes after the line", {open + "\nmore"}, false, "ok\n", true},
        {"not UTF-8", {"[open(\"/a\xff.grb\")]\n"}, false, "refused\n", false},
        {"empty line", {"\n"}, false, "refused\n", false},
        {"hung up before the line ended", {open}, true, "", false},
    };
    // Each round's channel is destroyed at the end of the round, which frees the socket path for
    // the next Listen.
    for (const Case& c : cases) {
        QStringList received;
        InstanceChannel channel([&](const QString& command) { received << command; });
        ASSERT_TRUE(channel.Listen()) << c.name;
        EXPECT_EQ(Serve([&] { return SendInPieces(c.pieces, c.hangUp); }), c.answer) << c.name;
        // This has to come before the hand-over below, which appends the same command to received
        // once more.
        EXPECT_EQ(received, c.taken ? QStringList{QString::fromUtf8(open)} : QStringList{}) << c.name;
        // The channel still serves the next sender.
        EXPECT_EQ(Serve([&] { return HandToRunningInstance(QString::fromUtf8(open)); }), HandOver::Done)
            << c.name;
    }
}

TEST_F(InstanceChannelTest, OverlongMessagesAreCutOffUnread) {
    bool called = false;
    InstanceChannel channel([&](const QString&) { called = true; });
    ASSERT_TRUE(channel.Listen());
    // Plain ASCII, so one byte per character: twice the limit plus ten for the wrapping. The check
    // accepts any result but Done, as the test does not fix how the sender learns of the cut.
    const QString huge = "[open(\"" + QString(kMaxInstanceMessageBytes * 2, 'a') + "\")]";
    EXPECT_NE(Serve([&] { return HandToRunningInstance(huge, 2000); }), HandOver::Done);
    EXPECT_FALSE(called);
}

// No channel exists here, so nothing needs the event loop and the call can run on the test thread.
TEST_F(InstanceChannelTest, NobodyListeningMeansNoInstance) {
    EXPECT_EQ(HandToRunningInstance(MakeDdeCommand(DdeVerb::Open, "/a.grb"), 500), HandOver::NoInstance);
}

// Folder and socket must be open to their owner alone; the 0777 mask strips the file type bits
// before comparing. QDir lists sockets only when System is among the filters, so the listing needs
// it to find the socket at all.
TEST_F(InstanceChannelTest, SocketLivesInThePrivateFolderAndOnlyOneInstanceListens) {
    InstanceChannel first([](const QString&) {});
    ASSERT_TRUE(first.Listen());
    const QString path = InstanceSocketPath();
    struct stat folder;
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_TRUE(path.startsWith(m_tmp.path()));
    struct stat socket;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &socket), 0);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 0777, 0600u);
    // Nothing is left beside it from making it.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(path).fileName()});

    InstanceChannel second([](const QString&) {});
    // Goes through Serve so that the first channel's loop keeps running while the second tries to
    // listen.
    EXPECT_FALSE(Serve([&] { return second.Listen(); }));
}

// The inner block ends the first channel's life before the next one listens; with both alive,
// Listen would fail as in the test above.
TEST_F(InstanceChannelTest, SocketOfAnEndedInstanceIsReplaced) {
    {
        InstanceChannel ended([](const QString&) {});
        ASSERT_TRUE(ended.Listen());
    }
    InstanceChannel next([](const QString&) {});
    EXPECT_TRUE(next.Listen());
    EXPECT_EQ(Serve([] { return HandToRunningInstance(MakeDdeCommand(DdeVerb::Open, "/a.grb")); }),
              HandOver::Done);
}

TEST_F(InstanceChannelTest, ASocketLeftByAnInstanceThatDiedIsReplaced) {
    // A socket file nobody listens at any more, as a crash leaves it.
    const QByteArray path = QFile::encodeName(InstanceSocketPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file but no folders, so the folder must exist by now. Closing the
    // descriptor leaves the file behind, and connecting to it is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    InstanceChannel next([](const QString&) {});
    ASSERT_TRUE(next.Listen());
    EXPECT_EQ(Serve([] { return HandToRunningInstance(MakeDdeCommand(DdeVerb::Open, "/a.grb")); }),
              HandOver::Done);
}

} // namespace
