#pragma once
// A drawing's own icon: its first page, small, as the kernel shows documents in lists.

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct DrawingContent;

// The kernel's path of a document: an outer file and, possibly, storages embedded one inside the
// other in it.
struct EmbeddedPath {
    QString file;
    QStringList storages;
    bool operator<(const EmbeddedPath& other) const {
        return file != other.file ? file < other.file : storages < other.storages;
    }
};

// The icon of the drawing at `path`, `size` pixels square; a null icon when the file is no whole
// drawing, its first page is empty, or the path names embedded storages (drawings embed none).
QIcon VekLoadDocIcon(const EmbeddedPath& path, int size);

// The icon of a drawing's content: its first page; null when that is empty.
QIcon DrawingIcon(const DrawingContent& content, int size);

class CZRDocumentImageCallback;

// The pictures of one open drawing: its icon, which changes when the drawing is saved; whoever
// shows it attaches a callback.
class CZRDocumentImageManager {
public:
    explicit CZRDocumentImageManager(std::function<const DrawingContent&()> content)
        : m_content(std::move(content)) {}
    ~CZRDocumentImageManager();
    CZRDocumentImageManager(const CZRDocumentImageManager&) = delete;
    CZRDocumentImageManager& operator=(const CZRDocumentImageManager&) = delete;

    QIcon LoadIcon(int size) const;
    // Tells every attached callback.
    void IconChanged();

private:
    friend class CZRDocumentImageCallback;
    std::function<const DrawingContent&()> m_content;
    std::vector<CZRDocumentImageCallback*> m_callbacks;
};

// Attached to a document's image manager for its lifetime, or until the manager goes.
class CZRDocumentImageCallback {
public:
    explicit CZRDocumentImageCallback(CZRDocumentImageManager& manager);
    virtual ~CZRDocumentImageCallback();
    CZRDocumentImageCallback(const CZRDocumentImageCallback&) = delete;
    CZRDocumentImageCallback& operator=(const CZRDocumentImageCallback&) = delete;

    virtual void OnIconChanged() = 0;

private:
    friend class CZRDocumentImageManager;
    CZRDocumentImageManager* m_manager;
};
