#include "app/pending_open.h"

PendingOpenRequest* g_pPendingOpenRequest = nullptr;

QString GetPathFileName(const QString& path) {
    for (const QChar separator : {QChar('\\'), QChar('/')})
        if (const qsizetype at = path.lastIndexOf(separator); at >= 0)
            return path.mid(at + 1);
    if (path.size() > 1 && path[1] == ':')
        return path.mid(2);
    return path;
}

QString GetPathFileExtension(const QString& path) {
    const QString name = GetPathFileName(path);
    const qsizetype point = name.lastIndexOf('.');
    return point < 0 ? QString() : name.mid(point + 1);
}
