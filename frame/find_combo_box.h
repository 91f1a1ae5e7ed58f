#pragma once
// The find box: the user types the name of a drawing element; Enter, or a name chosen from the
// list, selects that element in the active drawing. The list holds the names found before in the
// active document, the latest first.

#include "platform/ui/bar_controls.h"

class CFindComboBox : public ui::ComboBoxControl {
public:
    static constexpr unsigned kId = 1251;
    static constexpr int kWidth = 120;

    static constexpr char kClassName[] = "CFindComboBox";

    explicit CFindComboBox(ui::CommandBar* parent);
    QString runtimeClass() const override { return QLatin1String(kClassName); }

    // The list takes the active document's names found before.
    void OnSetFocus();
    // Looks the typed name up and selects its element; a name not found beeps. The box is
    // emptied and the main window takes the keyboard focus again.
    void Search();

protected:
    void onExecute() override { Search(); }
    void onSelectionChanged() override { Search(); }
};
