#include "library/thumbnail_queue.h"
#include "platform/core/thread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Qt's global pool at one thread, as at the program's start, until the test ends.
struct OneQtPoolThread {
    OneQtPoolThread() { pool.setMaxThreadCount(1); }
    ~OneQtPoolThread() { pool.setMaxThreadCount(threads); }
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
};

// Qt's raster engine splits a large fill over its global pool and waits for the parts on the
// painting thread. The program starts with that pool at one thread: a picture being made there
// would hold the window's paint until the picture is done.
TEST(ThumbnailQueue, APaintDoesNotWaitForAPictureBeingMade) {
    const OneQtPoolThread oneThread;
    // The picture is held in the making until `finish` is set (or goes, on an early return).
    std::promise<void> finish;
    struct Picture {
        std::atomic<bool> making{false};
        std::shared_future<void> finished;
    };
    const auto picture = std::make_shared<Picture>();
    picture->finished = finish.get_future().share();
    QObject context;
    ThumbnailQueue queue(
        &context, 32, [](const std::vector<ThumbnailQueue::Answer>&) {},
        [picture](const QString& path, int) {
            picture->making = true;
            picture->finished.wait();
            return ThumbnailQueue::Answer{path};
        });
    queue.Request(QStringLiteral("slow.grb"));
    QElapsedTimer clock;
    clock.start();
    while (!picture->making && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(picture->making) << "the picture never started";

    // Should the paint wait for the picture after all, the picture is let go after a while, so
    // the fault shows as a failure rather than a hang.
    std::promise<void> paint;
    auto painted = paint.get_future();
    auto watchdog = std::async(std::launch::async, [&] {
        const bool inTime = painted.wait_for(10s) == std::future_status::ready;
        finish.set_value();
        return inTime;
    });
    QImage window(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::white);
    {
        QPainter painter(&window);
        painter.fillRect(window.rect(), QColor(20, 40, 60, 128));
    }
    paint.set_value();
    EXPECT_TRUE(watchdog.get()) << "the paint waited for the picture";
    platform::BackgroundPool().waitForDone();
}

} // namespace
