/*
 * Answers the toolbar's questions about a button by command id or option index. A single button
 * holds one state; an options button adds a list of them and falls back on the single button for
 * its own id.
 */
#include "kernel_api/automenu.h"

TSingleButton::TSingleButton(int command, int icon, int key, int flags, int textId, QString text)
    : m_icon(icon) {
    m_state.key = key;
    m_state.flags = flags;
    m_state.textId = textId;
    m_state.text = std::move(text);
    m_state.commandId = command;
}

bool TSingleButton::Equals(const TAutomenuButton& other) const {
    return other.GetCommand() == GetCommand() && other.GetIcon() == GetIcon();
}

// The pointer leads into the button itself and is valid only as long as the button lives.
const TAutomenuState* TSingleButton::GetBtnDefinePtr(AutoToolBarProxy*, int id) const {
    return id == m_state.commandId ? &m_state : nullptr;
}

TOptionsButton::TOptionsButton(int command, int icon, int key, int flags, int textId, QString text,
                               QString caption, std::vector<TAutomenuState> options)
    : TSingleButton(command, icon, key, flags, textId, std::move(text)), m_caption(std::move(caption)),
      m_options(std::move(options)) {}

// With three options, 0 to 2 give a state; -1 and 3 give null.
const TAutomenuState* TOptionsButton::GetSubState(int index) const {
    return index >= 0 && index < GetSubCount() ? &m_options[static_cast<std::size_t>(index)] : nullptr;
}

// The button's own id wins over an option with the same id; among options the first match counts.
const TAutomenuState* TOptionsButton::GetBtnDefinePtr(AutoToolBarProxy* bar, int id) const {
    if (const TAutomenuState* own = TSingleButton::GetBtnDefinePtr(bar, id))
        return own;
    for (const TAutomenuState& option : m_options)
        if (option.commandId == id)
            return &option;
    return nullptr;
}
