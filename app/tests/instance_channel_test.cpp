#include "app/instance_channel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>

namespace {

// The private folder under a temporary TMPDIR, so that runs do not meet each other.
class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    void TearDown() override { qputenv("TMPDIR", m_previous); }

    // Runs the sender on a thread of its own while this thread's loop serves the channel.
    template <class Send> auto Serve(Send send) {
        auto result = std::async(std::launch::async, send);
        QElapsedTimer clock;
        clock.start();
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
               clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        return result.get();
    }

    QTemporaryDir m_tmp;
    QByteArray m_previous;
};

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

TEST_F(InstanceChannelTest, OverlongMessagesAreCutOffUnread) {
    bool called = false;
    InstanceChannel channel([&](const QString&) { called = true; });
    ASSERT_TRUE(channel.Listen());
    const QString huge = "[open(\"" + QString(kMaxInstanceMessageBytes * 2, 'a') + "\")]";
    EXPECT_NE(Serve([&] { return HandToRunningInstance(huge, 2000); }), HandOver::Done);
    EXPECT_FALSE(called);
}

TEST_F(InstanceChannelTest, NobodyListeningMeansNoInstance) {
    EXPECT_EQ(HandToRunningInstance(MakeDdeCommand(DdeVerb::Open, "/a.grb"), 500), HandOver::NoInstance);
}

TEST_F(InstanceChannelTest, SocketLivesInThePrivateFolderAndOnlyOneInstanceListens) {
    InstanceChannel first([](const QString&) {});
    ASSERT_TRUE(first.Listen());
    const QString path = InstanceSocketPath();
    struct stat folder;
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_TRUE(path.startsWith(m_tmp.path()));

    InstanceChannel second([](const QString&) {});
    EXPECT_FALSE(Serve([&] { return second.Listen(); }));
}

TEST_F(InstanceChannelTest, SocketOfAnEndedInstanceIsReplaced) {
    {
        InstanceChannel ended([](const QString&) {});
        ASSERT_TRUE(ended.Listen());
    }
    InstanceChannel next([](const QString&) {});
    EXPECT_TRUE(next.Listen());
}

} // namespace
