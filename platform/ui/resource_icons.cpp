#include "platform/ui/resource_icons.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <optional>

namespace {

// A resource icon decoded on first use: start-up makes hundreds of them, and most are never drawn.
// Once read it answers as the icon Qt makes from the file would.
class DeferredFileIconEngine : public QIconEngine {
public:
    explicit DeferredFileIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().pixmap(size, 1.0, mode, state);
    }
    // QIcon asks its engine for the size already scaled when the scale is above 1.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return scale > 1.0 ? loaded().pixmap(size / scale, scale, mode, state) : pixmap(size, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        loaded().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        loaded().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return loaded().availableSizes(mode, state);
    }
    // The file exists in the resources; asking must not decode it.
    bool isNull() override { return m_icon ? m_icon->isNull() : false; }
    QString key() const override { return QStringLiteral("DeferredFileIconEngine"); }
    QIconEngine* clone() const override { return new DeferredFileIconEngine(*this); }

private:
    DeferredFileIconEngine(const DeferredFileIconEngine&) = default;

    QIcon& loaded() {
        if (!m_icon)
            m_icon = QIcon(m_path);
        return *m_icon;
    }

    QString m_path;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon LoadResourceIcon(unsigned id) {
    QString path = QStringLiteral(":/icons/%1.png").arg(id);
    return QFile::exists(path) ? QIcon(new DeferredFileIconEngine(std::move(path))) : QIcon();
}

namespace {
QString BitmapPath(unsigned id) {
    return QStringLiteral(":/bitmaps/%1.png").arg(id);
}
} // namespace

QPixmap LoadResourceBitmap(unsigned id) {
    const QString path = BitmapPath(id);
    return QFile::exists(path) ? QPixmap(path) : QPixmap();
}

QImage LoadResourceImage(unsigned id) {
    const QString path = BitmapPath(id);
    return QFile::exists(path) ? QImage(path) : QImage();
}

std::vector<QIcon> SplitBitmap(const QPixmap& strip, int width) {
    std::vector<QIcon> images;
    if (strip.isNull() || width <= 0 || width > strip.width())
        return images;
    for (int x = 0; x + width <= strip.width(); x += width)
        images.emplace_back(strip.copy(x, 0, width, strip.height()));
    return images;
}
