#pragma once
// Pictures of drawings and picture files made off the window's thread for the browser's windows: each request
// is drawn on the program's background pool and answered on the window's thread in bounded batches, so
// thousands never stall the event loop. Answers to requests made before a Cancel are dropped.

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

class ThumbnailQueue {
public:
    struct Answer {
        QString path;
        QImage image;           // null: the file gave no picture
        int standardImage = -1; // without a picture: the standard image to show, -1 the default
        QDateTime modified;     // the file's time when it was read, when the maker tells it
    };
    using Ready = std::function<void(const std::vector<Answer>&)>;
    // Runs on a worker thread: the answer for one path at that size.
    using Make = std::function<Answer(const QString& path, int size)>;

    // `size`: the pictures' side; `ready` runs on the context's thread while the context lives;
    // without `make` a file gives its preview picture.
    ThumbnailQueue(QObject* context, int size, Ready ready, Make make = {});
    ~ThumbnailQueue();

    // False when the path is waiting already.
    bool Request(const QString& path);
    bool IsPending(const QString& path) const;
    bool HasPending() const { return !m_pending.isEmpty() || !m_answers.empty(); }
    // Forgets every waiting request; their answers are dropped.
    void Cancel();

private:
    struct Shared;
    // Workers for the waiting paths, up to the limit.
    void StartWorkers();
    // A worker of the pool takes waiting paths until none is left.
    static void StartWorker(ThumbnailQueue* queue, std::shared_ptr<Shared> shared, QPointer<QObject> context,
                            int size, Make make);
    // On the window's thread: the answers the workers made, of this generation, wait for delivery.
    void TakeMade();
    void DeliverBatch();

    QPointer<QObject> m_context;
    int m_size;
    Ready m_ready;
    Make m_make;
    std::shared_ptr<Shared> m_shared;
    QSet<QString> m_pending;
    std::vector<Answer> m_answers;
    unsigned m_generation = 0;
    bool m_startScheduled = false;
};
