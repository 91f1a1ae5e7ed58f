#include "library/dib_doc.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

bool CDibDoc::OnOpenDocument(const QString& path) {
    m_image = QImage();
    m_error.clear();
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("The file does not exist or is no file.");
        return false;
    }
    // The reader refuses pictures past its allocation limit before it decodes them.
    QImageReader reader(path);
    m_image = reader.read();
    if (m_image.isNull())
        m_error = reader.errorString();
    return !m_image.isNull();
}

void CImageView::OnInitialUpdate() {
    QWidget* w = widget();
    if (!w || !m_document)
        return;
    auto* label = w->findChild<QLabel*>();
    if (!label) {
        auto* scroll = new QScrollArea(w);
        label = new QLabel(scroll);
        label->setAlignment(Qt::AlignCenter);
        scroll->setWidget(label);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);
    }
    label->setPixmap(QPixmap::fromImage(m_document->Image()));
}
