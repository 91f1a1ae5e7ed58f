#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace platform {

// Read access to an INI settings file: sections in brackets, "key=value" lines, ';' comments.
// Section and key names compare without regard to case; a missing file, section or key gives the
// default. Values are trimmed and lose one pair of surrounding quotes.
class IniFile {
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    // The value cut to `room` characters (the room a caller's buffer has).
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue,
                       int room) const;

    // The value's leading decimal integer (optionally signed), 0 when the value has none.
    int ReadInt(const QString& section, const QString& key, int defaultValue) const;

    const QString& Path() const { return m_path; }
    // The section names in file order; none for a missing file. With a room, as many as fit a
    // list of that many characters where each name ends with a zero and the list with another.
    QStringList SectionNames(int room = -1) const;

    // Writers keep every other section as it stands and write the file whole (temporary file,
    // then rename); false when it could not be written.
    using Values = std::vector<std::pair<QString, QString>>;
    // Replaces the section's keys by `values` (the section is added at the end when new).
    bool WriteSection(const QString& section, const Values& values) const;
    // Removes the section; true when it is not there afterwards.
    bool DeleteSection(const QString& section) const;

private:
    bool Find(const QString& section, const QString& key, QString* value) const;

    QString m_path;
};

// The leading decimal integer of `text` after blanks, as the settings file's integer keys read it.
int LeadingInt(const QString& text);

} // namespace platform
