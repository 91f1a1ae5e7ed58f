#include "platform/core/ini_file.h"

#include <QFile>
#include <QStringConverter>
#include <QTextStream>

#include <limits>

namespace platform {

namespace {

QString Unquoted(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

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
            const qsizetype close = line.indexOf(']');
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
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
    for (; i < value.size() && value[i].isDigit() && value[i].unicode() < 128; ++i) {
        result = result * 10 + (value[i].unicode() - '0');
        if (result > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -result : result);
}

} // namespace platform
