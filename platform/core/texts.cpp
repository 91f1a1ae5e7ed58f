/*
 * Looks up texts by number in a table filled once, at the first lookup, from the text resources.
 * Each file goes through ParseTextFile, which drops lines it cannot use and resolves escapes in
 * the rest. After that the table is only read, so lookups need no lock.
 */
#include "platform/core/texts.h"

#include <QDirIterator>
#include <QFile>

#include <map>
#include <mutex>

namespace platform {

namespace {

QString Unescaped(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const QChar next = text[++i];
        // Any other character after a backslash stands for itself, which is how two backslashes
        // become one.
        result += next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next;
    }
    return result;
}

const std::map<unsigned, QString>& Table() {
    static std::map<unsigned, QString> table;
    static std::once_flag once;
    std::call_once(once, [] {
        QDirIterator files(":/texts", QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // A number that comes again replaces the earlier text, within a file or from a later
            // one.
            for (const TextLine& line : ParseTextFile(QString::fromUtf8(file.readAll())))
                table[line.id] = line.text;
        }
    });
    return table;
}

} // namespace

QList<TextLine> ParseTextFile(const QString& contents) {
    QList<TextLine> lines;
    for (QStringView line : QStringView(contents).split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        qsizetype end = 0;
        while (end < line.size() && line[end].isDigit())
            ++end;
        bool ok = false;
        const unsigned id = line.left(end).toUInt(&ok);
        // `ok` is false when there are no digits or the number does not fit. The digits must also
        // end the line or be followed by a blank, so "12x" is dropped.
        if (ok && (end == line.size() || line[end].isSpace()))
            lines.append({id, Unescaped(line.mid(end).trimmed())});
    }
    return lines;
}

QString LoadText(unsigned id) {
    const auto& table = Table();
    const auto it = table.find(id);
    return it == table.end() ? QString() : it->second;
}

bool HasText(unsigned id) {
    return Table().count(id) != 0;
}

} // namespace platform
