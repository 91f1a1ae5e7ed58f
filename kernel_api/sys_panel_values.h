#pragma once
// What crosses between the kernel and the controls of the system panel.

#include <QString>

#include <variant>
#include <vector>

// The value of a numeric panel control: a number, or the document variable it comes from.
struct SysPanelValue {
    double value = 0.0;
    // A document variable's index, -1 for none; a 16-bit number in a wider field.
    int variableIndex = -1;
    QString text; // as the user last committed it
    short VariableIndex16() const { return static_cast<short>(variableIndex & 0xFFFF); }
    bool operator==(const SysPanelValue&) const = default;
};

// One entry of a control list the kernel hands the panel.
struct SysPanelControlDef {
    int controlId = 0;
    int iconId = 0;
    int messageId = 0; // the tooltip's message number, 0 for none
};
inline constexpr std::size_t kMaxSysPanelControls = 30;

// What a control takes and gives: each kind of control holds one of these, and a value of another
// kind is refused, never reinterpreted.
using PanelData = std::variant<std::monostate, int, QString, SysPanelValue>;

// Whether "default" values show the default text of message 2382 (else 171).
extern bool g_fDefaultCtrlValue;

// A line type with arrows at its ends, offered by the special-line-type popups.
struct SPECIAL_LINETYPE {
    QString name;
    int lineType = 0;
    int startArrow = 0;
    int endArrow = 0;
};
const std::vector<SPECIAL_LINETYPE>& SpecialLinetypes();
