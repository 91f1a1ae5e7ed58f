#include "platform/ui/resource_icons.h"

#include <QFile>

QIcon LoadResourceIcon(unsigned id) {
    const QString path = QStringLiteral(":/icons/%1.png").arg(id);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}
