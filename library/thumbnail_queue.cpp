#include "library/thumbnail_queue.h"

#include "kernel_api/drawing/drawing_image.h"
#include "platform/core/thread.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

namespace {
// Workers of one queue at most, so other windows' pictures and the window's thread find room.
int WorkerLimit() {
    return std::max(1, platform::BackgroundPool().maxThreadCount() / 4);
}
// Requests one worker takes before it queues itself again behind other work of the pool.
constexpr int kRequestsPerRun = 64;
} // namespace

// What the workers share with the queue: whether it still lives, which requests count, the paths
// waiting and the answers made since the window's thread last took them.
struct ThumbnailQueue::Shared {
    std::atomic<bool> alive{true};
    std::atomic<unsigned> generation{0};
    std::mutex mutex;                                  // guards what follows
    std::deque<std::pair<unsigned, QString>> requests; // by generation
    std::vector<std::pair<unsigned, Answer>> made;
    int workers = 0;
};

ThumbnailQueue::ThumbnailQueue(QObject* context, int size, Ready ready, Make make)
    : m_context(context), m_size(size), m_ready(std::move(ready)), m_make(std::move(make)),
      m_shared(std::make_shared<Shared>()) {
    if (!m_make)
        m_make = [](const QString& path, int size) { return Answer{path, VekLoadPreviewImage(path, size)}; };
}

ThumbnailQueue::~ThumbnailQueue() {
    m_shared->alive = false;
}

bool ThumbnailQueue::Request(const QString& path) {
    if (!m_context || m_pending.contains(path))
        return false;
    m_pending.insert(path);
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->requests.emplace_back(m_generation, path);
    }
    // The workers start once the window's thread is back in its loop: a folder asks for
    // thousands while it fills, and the fill has the processor to itself meanwhile.
    if (!m_startScheduled) {
        m_startScheduled = true;
        QTimer::singleShot(0, m_context.data(), [shared = m_shared, this] {
            if (shared->alive)
                StartWorkers();
        });
    }
    return true;
}

void ThumbnailQueue::StartWorkers() {
    m_startScheduled = false;
    int starting = 0;
    {
        const std::lock_guard lock(m_shared->mutex);
        starting = std::clamp(WorkerLimit() - m_shared->workers, 0, int(m_shared->requests.size()));
        m_shared->workers += starting;
    }
    // A few workers take the paths one after another: a task of the pool per path would cost
    // the window's thread a hand-over and a wake-up each, thousands of times.
    for (int i = 0; i < starting; ++i)
        StartWorker(this, m_shared, m_context, m_size, m_make);
}

void ThumbnailQueue::StartWorker(ThumbnailQueue* queue, std::shared_ptr<Shared> shared,
                                 QPointer<QObject> context, int size, Make make) {
    // The queue is reached only on its own thread, once `alive` says it still exists.
    platform::BackgroundPool().start([queue, shared, context, size, make] {
        for (int done = 0;; ++done) {
            std::pair<unsigned, QString> request;
            {
                const std::lock_guard lock(shared->mutex);
                if (!shared->alive || shared->requests.empty()) {
                    --shared->workers;
                    return;
                }
                if (done == kRequestsPerRun)
                    break;
                request = std::move(shared->requests.front());
                shared->requests.pop_front();
            }
            // A queue cancelled meanwhile wants none of it: skip the work too.
            if (shared->generation != request.first)
                continue;
            Answer answer = make(request.second, size);
            answer.path = request.second;
            bool first = false;
            {
                const std::lock_guard lock(shared->mutex);
                first = shared->made.empty();
                shared->made.emplace_back(request.first, std::move(answer));
            }
            // One call takes all the answers made meanwhile: a posted call per answer would
            // hold the window's thread in one turn of its loop for thousands. Posted to the
            // application, never to the context: the context may go between a check here and
            // the post, and an event for a deleted object crashes the loop. It is checked again
            // on its own thread.
            if (first)
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [queue, shared, context] {
                        if (shared->alive && context)
                            queue->TakeMade();
                    },
                    Qt::QueuedConnection);
        }
        // Behind the rest of the pool's work, still counted as a worker.
        StartWorker(queue, shared, context, size, make);
    });
}

bool ThumbnailQueue::IsPending(const QString& path) const {
    return m_pending.contains(path);
}

void ThumbnailQueue::Cancel() {
    ++m_generation;
    m_shared->generation = m_generation;
    m_pending.clear();
    m_answers.clear();
    const std::lock_guard lock(m_shared->mutex);
    m_shared->requests.clear();
    m_shared->made.clear();
}

void ThumbnailQueue::TakeMade() {
    std::vector<std::pair<unsigned, Answer>> made;
    {
        const std::lock_guard lock(m_shared->mutex);
        made.swap(m_shared->made);
    }
    const bool first = m_answers.empty();
    for (auto& [generation, answer] : made) {
        if (generation != m_generation)
            continue;
        m_pending.remove(answer.path);
        m_answers.push_back(std::move(answer));
    }
    if (first && !m_answers.empty() && m_context)
        QTimer::singleShot(0, m_context.data(), [shared = m_shared, this] {
            if (shared->alive)
                DeliverBatch();
        });
}

void ThumbnailQueue::DeliverBatch() {
    // A bounded share per pass keeps the window answering while thousands arrive.
    constexpr std::size_t kPerPass = 256;
    const std::size_t count = std::min(kPerPass, m_answers.size());
    if (count == 0)
        return;
    std::vector<Answer> batch(std::make_move_iterator(m_answers.begin()),
                              std::make_move_iterator(m_answers.begin() + std::ptrdiff_t(count)));
    m_answers.erase(m_answers.begin(), m_answers.begin() + std::ptrdiff_t(count));
    // A timer, not a posted call: posted calls would all run in the same pass of the loop, and
    // the window would wait for every batch.
    if (!m_answers.empty() && m_context)
        QTimer::singleShot(1, m_context.data(), [shared = m_shared, this] {
            if (shared->alive)
                DeliverBatch();
        });
    m_ready(batch);
}
