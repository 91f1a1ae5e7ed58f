#pragma once
// Raster image documents and their view.

#include "platform/ui/doc_view.h"
#include "platform/ui/document.h"

#include <QImage>
#include <QSize>
#include <QString>

class CDibDoc : public ui::Document {
public:
    // False when the file cannot be read as an image (OpenError then says why); the document
    // then keeps no image.
    bool OnOpenDocument(const QString& path) override;
    // The bitmap's size in pixels, (0, 0) without one.
    QSize GetImageSize() const { return m_image.isNull() ? QSize(0, 0) : m_image.size(); }
    bool HasImage() const { return !m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    const QString& OpenError() const { return m_error; }

private:
    QImage m_image;
    QString m_error;
};

class CImageView : public ui::DocView {
public:
    explicit CImageView(CDibDoc* document) : ui::DocView(document), m_document(document) {}
    // Shows the document's image; the view's window must exist.
    void OnInitialUpdate() override;

private:
    CDibDoc* m_document;
};
