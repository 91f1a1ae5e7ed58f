#include "library/dib_doc.h"

#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>

bool CDibDoc::OnOpenDocument(const QString& path) {
    QImageReader reader(path);
    QImage image = reader.read();
    m_image = image;
    return !image.isNull();
}

void CImageView::OnInitialUpdate() {
    QWidget* w = widget();
    if (!w || !m_document)
        return;
    auto* label = w->findChild<QLabel*>();
    if (!label) {
        label = new QLabel(w);
        label->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
    }
    label->setPixmap(QPixmap::fromImage(m_document->Image()));
}
