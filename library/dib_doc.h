#pragma once
// Raster image documents and their view.

#include "platform/ui/view.h"

#include <QImage>
#include <QSize>

class CDibDoc : public ui::CommandTarget {
public:
    // False when the file cannot be read as an image; the document then keeps no image.
    bool OnOpenDocument(const QString& path);
    // The bitmap's size in pixels, (0, 0) without one.
    QSize GetImageSize() const { return m_image.isNull() ? QSize(0, 0) : m_image.size(); }
    bool HasImage() const { return !m_image.isNull(); }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};

class CImageView : public ui::View {
public:
    explicit CImageView(CDibDoc* document) : m_document(document) {}
    ui::CommandTarget* document() const override { return m_document; }
    // Shows the document's image; the view's window must exist.
    void OnInitialUpdate();

private:
    CDibDoc* m_document;
};
