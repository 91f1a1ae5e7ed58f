#pragma once
// The kernel's list of entered texts for a value field, kept in the user's profile.

#include <QString>
#include <QStringList>

class CMenuItemArray {
public:
    QStringList items;

    // The index of the entry equal to the text, -1 when none.
    int ItemByStr(const QString& text) const;
    // The entry after (next) or before the index; false when there is none.
    bool GetPrevNextStr(int index, bool next, QString& text) const;
    // Writes the list under the bar and control ids in the application's profile.
    void WriteINI(int barId, int controlId) const;
};
