#include "platform/ui/resource_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QSet>

#include <optional>

namespace {

// The resources are built in and never change: a folder's names are read once, and asking for
// one is a lookup (start-up asks for some 800 icons by number, more than half of them not there).
class ResourceFolder {
    // QResource lists a folder's names to its subclasses only; QDir would make a file entry for each.
    struct Listing : QResource {
        using QResource::children;
        using QResource::QResource;
    };

public:
    explicit ResourceFolder(const QString& folder) : m_folder(folder + u'/') {
        const QStringList names = Listing(folder).children();
        m_names = QSet<QString>(names.begin(), names.end());
    }
    // The picture's path, or nothing when the resources hold no such file.
    std::optional<QString> path(unsigned id) const {
        const QString name = QStringLiteral("%1.png").arg(id);
        if (!m_names.contains(name))
            return std::nullopt;
        return m_folder + name;
    }

private:
    QString m_folder;
    QSet<QString> m_names;
};

const ResourceFolder& Icons() {
    static const ResourceFolder icons(QStringLiteral(":/icons"));
    return icons;
}

const ResourceFolder& Bitmaps() {
    static const ResourceFolder bitmaps(QStringLiteral(":/bitmaps"));
    return bitmaps;
}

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
    std::optional<QString> path = Icons().path(id);
    return path ? QIcon(new DeferredFileIconEngine(std::move(*path))) : QIcon();
}

QPixmap LoadResourceBitmap(unsigned id) {
    const std::optional<QString> path = Bitmaps().path(id);
    return path ? QPixmap(*path) : QPixmap();
}

QImage LoadResourceImage(unsigned id) {
    const std::optional<QString> path = Bitmaps().path(id);
    return path ? QImage(*path) : QImage();
}

std::vector<QIcon> SplitBitmap(const QPixmap& strip, int width) {
    std::vector<QIcon> images;
    if (strip.isNull() || width <= 0 || width > strip.width())
        return images;
    for (int x = 0; x + width <= strip.width(); x += width)
        images.emplace_back(strip.copy(x, 0, width, strip.height()));
    return images;
}
