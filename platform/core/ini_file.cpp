/*
 * Reads and rewrites an INI file without keeping its contents in memory: each call opens the file
 * afresh by its path. ReadString and ReadInt go through Find, which stops at the first match,
 * while the writers take all lines, drop the section with WithoutSection and save the rest through
 * WriteLines. Headings are always read by SectionNameOf, so readers and writers agree on where a
 * section starts.
 */
#include "platform/core/ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

#include <limits>

namespace platform {

namespace {

QString Unquoted(QString value) {
    value = value.trimmed();
    // Blanks are trimmed before the quotes go, so blanks inside the quotes stay. A lone quote
    // character is kept, as it has no partner.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString SectionNameOf(const QString& trimmedLine) {
    const qsizetype close = trimmedLine.indexOf(']');
    // In "[abc]" the closing bracket is at 4, so three characters are taken from 1; without a
    // closing bracket the length -1 takes the rest of the line.
    return trimmedLine.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

QStringList ReadLines(const QString& path) {
    QStringList lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

bool WriteLines(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString& line : lines)
        out << line << '\n';
    // The stream buffers, so it is flushed before its status is checked and the file committed.
    // Without the commit the old file stays in place.
    out.flush();
    return out.status() == QTextStream::Ok && file.commit();
}

// The lines without the named section (its heading and keys).
QStringList WithoutSection(const QStringList& lines, const QString& section, bool* found) {
    QStringList kept;
    bool inSection = false;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            // Each heading sets this anew, so every section of that name goes, with its comments,
            // and lines before the first heading stay.
            inSection = SectionNameOf(trimmed).compare(section, Qt::CaseInsensitive) == 0;
            *found = *found || inSection;
        }
        if (!inSection)
            kept << line;
    }
    return kept;
}

} // namespace

QStringList IniFile::SectionNames(int room) const {
    QStringList names;
    // Starts at 1 for the list's own ending zero. The names "ab" and "cde" bring it to 4 and then
    // 8, so a room of 8 holds both and 7 only the first.
    int used = 1;
    for (const QString& line : ReadLines(m_path)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith('['))
            continue;
        const QString name = SectionNameOf(trimmed);
        used += int(name.size()) + 1;
        if (room >= 0 && used > room)
            break;
        names << name;
    }
    return names;
}

bool IniFile::WriteSection(const QString& section, const Values& values) const {
    bool found = false;
    QStringList lines = WithoutSection(ReadLines(m_path), section, &found);
    lines << QStringLiteral("[%1]").arg(section);
    for (const auto& [key, value] : values)
        lines << QStringLiteral("%1=%2").arg(key, value);
    return WriteLines(m_path, lines);
}

bool IniFile::DeleteSection(const QString& section) const {
    bool found = false;
    const QStringList lines = WithoutSection(ReadLines(m_path), section, &found);
    return !found || WriteLines(m_path, lines);
}

bool IniFile::Find(const QString& section, const QString& key, QString* value) const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            inSection = SectionNameOf(line).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        // Only the first equals sign splits, so "a=b=c" gives a the value "b=c".
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            *value = Unquoted(line.mid(equals + 1));
            return true;
        }
    }
    return false;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue,
                            int room) const {
    QString value;
    if (!Find(section, key, &value))
        value = defaultValue;
    return value.left(room);
}

int IniFile::ReadInt(const QString& section, const QString& key, int defaultValue) const {
    QString value;
    return Find(section, key, &value) ? LeadingInt(value) : defaultValue;
}

int LeadingInt(const QString& text) {
    const QString value = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < value.size() && value[i] == '-';
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        ++i;
    long long result = 0;
    // isDigit also accepts digits of other scripts, whose codes would not give their value here,
    // hence the ASCII bound.
    for (; i < value.size() && value[i].isDigit() && value[i].unicode() < 128; ++i) {
        result = result * 10 + (value[i].unicode() - '0');
        // Checked after each digit, so the product never outgrows long long. "-2147483648" passes
        // this limit too and gets its exact value from the minimum.
        if (result > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -result : result);
}

} // namespace platform
