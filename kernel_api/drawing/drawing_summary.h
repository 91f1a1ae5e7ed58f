#pragma once
// The summary information of a drawing (title, subject, author and the like), read from the
// summary records of its ".grb" file. A drawing without them has an empty summary.

#include "kernel_api/drawing/drawing_content.h"

#include <QString>

#include <vector>

class CStdSummaryInfo {
public:
    // Reads the file's summary; false when the file is not a readable drawing (the summary is
    // then empty). Reads no pipe or device.
    bool Load(const QString& path);
    void Load(const DrawingContent& content) { m_entries = content.summary; }
    void Reset() { m_entries.clear(); }

    QString Get(const QString& key) const;
    QString GetAppname() const { return Get(QStringLiteral("application")); }
    QString GetTitle() const { return Get(QStringLiteral("title")); }
    QString GetSubject() const { return Get(QStringLiteral("subject")); }
    QString GetAuthor() const { return Get(QStringLiteral("author")); }
    QString GetKeywords() const { return Get(QStringLiteral("keywords")); }
    QString GetComments() const { return Get(QStringLiteral("comments")); }
    QString GetRevNum() const { return Get(QStringLiteral("revision")); }
    QString GetLastAuthor() const { return Get(QStringLiteral("last-author")); }
    QString GetEditTime() const { return Get(QStringLiteral("edit-time")); }

private:
    std::vector<DrawingSummaryEntry> m_entries;
};
