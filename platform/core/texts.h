#pragma once

#include <QList>
#include <QString>

namespace platform {

// Texts by number from the text files compiled into the program (Qt resources under ":/texts/").
// Each line: the number, blanks, the text; '#' starts a comment line; "\n", "\t" and "\\" are
// escapes. Returns an empty text for a number that has none.
QString LoadText(unsigned id);
bool HasText(unsigned id);

// One text file's contents as number/text pairs, for the loader and its tests.
struct TextLine {
    unsigned id;
    QString text;
};
QList<TextLine> ParseTextFile(const QString& contents);

} // namespace platform
