#pragma once
// The kernel's parameter dialog: a modal dialog of items bound to the caller's values, written
// back only when the user confirms.

#include <QString>

#include <vector>

struct WinsetpItem {
    // Choice: two texts, one to choose, for two values of an int; CheckBox: the first text on a
    // check box, checked for the first value. Label: a line of caption text. Text: a field of
    // at most maxLength characters editing *text.
    enum Kind { CheckBox = 1, Choice = 9, Text = 12, Label = 13 };
    int kind = Choice;
    unsigned firstText = 0; // kernel message numbers
    unsigned secondText = 0;
    int* value = nullptr;
    int firstValue = 1; // the value each text stands for
    int secondValue = 0;
    unsigned id = 0; // the control's id (its object name), for whoever fills the dialog
    QString caption; // of a label
    QString* text = nullptr;
    int maxLength = 0;
};

// Runs the dialog (its template id, its title: empty for the program's) through the user-interaction
// service. 1 when the user confirmed, the values then hold the choices; 0 otherwise.
int winsetp(unsigned dialogId, const QString& title, const std::vector<WinsetpItem>& items);
