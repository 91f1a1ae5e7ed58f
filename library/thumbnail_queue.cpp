#include "library/thumbnail_queue.h"

#include "kernel_api/drawing/drawing_image.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

// What the workers share with the queue: whether it still lives and which requests count.
struct ThumbnailQueue::Shared {
    std::atomic<bool> alive{true};
    std::atomic<unsigned> generation{0};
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
    if (!m_context || !m_pending.insert(path).second)
        return false;
    std::shared_ptr<Shared> shared = m_shared;
    const unsigned generation = m_generation;
    const int size = m_size;
    QPointer<QObject> context = m_context;
    QThreadPool::globalInstance()->start([this, shared, generation, size, path, context, make = m_make] {
        // A queue cancelled meanwhile wants none of it: skip the work too.
        if (!shared->alive || shared->generation != generation)
            return;
        Answer answer = make(path, size);
        answer.path = path;
        // Posted to the application, never to the context: the context may go between a check
        // here and the post, and an event for a deleted object crashes the loop. It is checked
        // again on its own thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, shared, generation, context, answer = std::move(answer)]() mutable {
                if (shared->alive && context)
                    Deliver(generation, std::move(answer));
            },
            Qt::QueuedConnection);
    });
    return true;
}

bool ThumbnailQueue::IsPending(const QString& path) const {
    return m_pending.count(path) != 0;
}

void ThumbnailQueue::Cancel() {
    ++m_generation;
    m_shared->generation = m_generation;
    m_pending.clear();
    m_answers.clear();
}

void ThumbnailQueue::Deliver(unsigned generation, Answer answer) {
    if (generation != m_generation)
        return;
    m_pending.erase(answer.path);
    const bool first = m_answers.empty();
    m_answers.push_back(std::move(answer));
    if (first && m_context)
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
