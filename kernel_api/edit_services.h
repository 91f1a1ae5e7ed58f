#pragma once
// Kernel services that a value field of the program calls.

#include <QString>

#include <functional>

class CVek32Doc;

// The light edition's module offers texts to put into a field (operation 35 of its interface):
// a result of 0 or more with a text is an answer.
class ZRTextSource {
public:
    virtual ~ZRTextSource() = default;
    virtual int RequestFieldText(CVek32Doc* document, QString& text, int, int) const = 0;
};
// The text source of the loaded light-edition module, null without one.
const ZRTextSource* LightEditionTextSource();

// The kernel's angle dialog: edits an angle text, true when the user confirmed it. The stand-in
// kernel has no dialog of its own; the program may install one.
bool DoAngleDlg(QString& text, double angle);
void SetAngleDialog(std::function<bool(QString&, double)> dialog);
