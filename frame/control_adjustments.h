#pragma once
// What the frame adjusts on every control the command bars make: looks and texts by command id,
// then no access keys in descriptions and no command letters in tooltips.

#include <QString>

namespace ui {
class Control;
}
class CZRCommandBars;

// While the frame's creation override is on, a control only loses its texts and takes manual
// update.
void AfterCreateControl(ui::Control& control, CZRCommandBars& bars, bool creationOverride);

// A prompt is "description\ntooltip"; without the second part it is both.
void SetControlPrompt(ui::Control& control, const QString& prompt);
