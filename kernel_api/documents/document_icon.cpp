/*
 * Paints a drawing's first page into a transparent square pixmap, from a file or from open
 * content, and tells attached callbacks when the icon changes. Manager and callback point at each
 * other, and whichever is destroyed first unlinks itself.
 */
#include "kernel_api/documents/document_icon.h"

#include "kernel_api/drawing/drawing_painter.h"
#include "kernel_api/drawing/grb_file.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

QIcon VekLoadDocIcon(const EmbeddedPath& path, int size) {
    if (path.file.isEmpty() || !path.storages.isEmpty())
        return {};
    const GrbReadResult read = readGrbFile(path.file);
    return read.content ? DrawingIcon(*read.content, size) : QIcon();
}

QIcon DrawingIcon(const DrawingContent& content, int size) {
    if (content.pages.empty() || content.pages.front().elements.empty())
        return {};
    const DrawingPage& page = content.pages.front();
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawingPainter().paintPage(painter, page, DrawingPainter::fitPage(page, QRectF(0, 0, size, size)));
    // Painting has to finish before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

CZRDocumentImageManager::~CZRDocumentImageManager() {
    // A callback that outlives the manager then skips the list in its own destructor.
    for (CZRDocumentImageCallback* callback : m_callbacks)
        callback->m_manager = nullptr;
}

QIcon CZRDocumentImageManager::LoadIcon(int size) const {
    return DrawingIcon(m_content(), size);
}

void CZRDocumentImageManager::IconChanged() {
    // A callback may go while it is told.
    const std::vector<CZRDocumentImageCallback*> callbacks = m_callbacks;
    // The copy keeps the loop valid while m_callbacks changes. The lookup in the live list skips a
    // callback already destroyed.
    for (CZRDocumentImageCallback* callback : callbacks)
        if (std::ranges::count(m_callbacks, callback))
            callback->OnIconChanged();
}

CZRDocumentImageCallback::CZRDocumentImageCallback(CZRDocumentImageManager& manager) : m_manager(&manager) {
    manager.m_callbacks.push_back(this);
}

CZRDocumentImageCallback::~CZRDocumentImageCallback() {
    if (m_manager)
        std::erase(m_manager->m_callbacks, this);
}
