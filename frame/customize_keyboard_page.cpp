/*
 * Lets the user see, add, remove and reset the shortcut keys of commands. The category box fills
 * the command list, the selected command decides which keys are listed, and the key field records
 * a stroke in m_newKey until it is assigned. The buttons' handlers follow one pattern: copy or
 * rebuild the accelerator table, change it, hand it back whole to the shortcut manager of the
 * sheet's command bars and list the keys again. The change is made at once, not when the sheet
 * closes.
 */
#include "frame/customize_pages.h"

#include "frame/customize_texts.h"
#include "frame/zr_command_bars.h"
#include "frame/zr_tab_tool_bar.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/message_loop.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

bool IsModifierKey(int qtKey) {
    return qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt ||
           qtKey == Qt::Key_Meta;
}

// Compares the stroke alone and leaves the command out, so it finds the same keys held by another
// command.
bool SameKeys(const ui::Accelerator& a, const ui::Accelerator& b) {
    return a.key == b.key && a.modifiers == b.modifiers;
}

// Takes the first key stroke typed into it, as the shortcut manager names keys.
class KeyField : public QLineEdit {
public:
    explicit KeyField(CZRCustomizeKeyboardPage& page) : m_page(page) { setReadOnly(true); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const ui::WParam key = ui::virtualKeyOf(e->key());
        // A modifier pressed on its own is only the start of a stroke, and a key without a virtual
        // key code cannot be stored; both leave the recorded stroke as it was.
        if (IsModifierKey(e->key()) || key == 0)
            return;
        // Each accepted stroke replaces the one before. The mask drops other modifiers, such as
        // the keypad flag, which would make SameKeys see two different strokes.
        m_page.SetNewKey(
            {key, e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 0});
    }

private:
    CZRCustomizeKeyboardPage& m_page;
};

} // namespace

CZRCustomizeKeyboardPage::CZRCustomizeKeyboardPage(CZRCustomizeSheet& sheet,
                                                   std::vector<CustomizeCategory> categories,
                                                   std::vector<ui::Accelerator> defaults)
    : CZRCustomizePage(platform::LoadText(customizetext::KeyboardPage)), m_sheet(sheet),
      m_list(std::move(categories)), m_defaults(std::move(defaults)), m_category(new QComboBox),
      m_commands(new QListWidget), m_keys(new QListWidget), m_newKeyField(new KeyField(*this)) {
    m_category->setObjectName(QString::number(kCategory));
    m_commands->setObjectName(QString::number(kCommands));
    m_keys->setObjectName(QString::number(kKeys));
    m_newKeyField->setObjectName(QString::number(kNewKey));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(platform::LoadText(customizetext::Categories)), 0, 0);
    grid->addWidget(m_category, 1, 0);
    grid->addWidget(new QLabel(platform::LoadText(customizetext::Commands)), 2, 0);
    grid->addWidget(m_commands, 3, 0, 4, 1);
    grid->addWidget(new QLabel(platform::LoadText(customizetext::CurrentKeys)), 0, 1);
    grid->addWidget(m_keys, 1, 1, 3, 1);
    grid->addWidget(new QLabel(platform::LoadText(customizetext::NewKey)), 4, 1);
    grid->addWidget(m_newKeyField, 5, 1);
    struct Button {
        int id;
        unsigned text;
        void (CZRCustomizeKeyboardPage::*action)();
    };
    const Button buttons[] = {
        {kAssign, customizetext::Assign, &CZRCustomizeKeyboardPage::OnAssign},
        {kRemove, customizetext::Remove, &CZRCustomizeKeyboardPage::OnRemove},
        {kResetAll, customizetext::ResetAll, &CZRCustomizeKeyboardPage::OnResetAll},
    };
    int row = 1;
    for (const auto& [id, text, action] : buttons) {
        auto* button = new QPushButton(platform::LoadText(text));
        button->setObjectName(QString::number(id));
        connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        grid->addWidget(button, row++, 2);
    }
    for (const CustomizeCategory& c : m_list)
        m_category->addItem(c.title);
    connect(m_category, &QComboBox::currentIndexChanged, this, [this](int index) { ShowCategory(index); });
    connect(m_commands, &QListWidget::currentRowChanged, this, [this] { ShowKeys(); });
    // The box selected its first entry while it was being filled, before the signal was connected,
    // so the first category has to be shown by hand. Without categories the index is -1 and the
    // lists stay empty.
    ShowCategory(m_category->currentIndex());
}

void CZRCustomizeKeyboardPage::ShowCategory(int index) {
    m_commands->clear();
    if (index >= 0 && index < static_cast<int>(m_list.size())) {
        const ui::CommandBar& controls = *m_list[index].controls;
        for (int i = 0; i < controls.controlCount(); ++i) {
            QString text = controls.control(i)->caption().section(QLatin1Char('\t'), 0, 0);
            text.remove(QLatin1Char('&'));
            auto* line = new QListWidgetItem(text, m_commands);
            line->setData(Qt::UserRole, controls.control(i)->id());
        }
    }
    m_commands->setCurrentRow(0);
    // Called outright because an empty category has no row to select, and the keys of the previous
    // command would otherwise stay listed.
    ShowKeys();
}

// The id is read from the selected line. 0 means that nothing is selected or that the entry is a
// popup without a command; the handlers do nothing for it.
unsigned CZRCustomizeKeyboardPage::SelectedCommand() const {
    const QListWidgetItem* line = m_commands->currentItem();
    return line ? line->data(Qt::UserRole).toUInt() : 0;
}

// Lists the command's keys in table order. OnRemove depends on this: it takes a row number here as
// the position among the command's accelerators, so sorting or filtering the list would make it
// remove the wrong one.
void CZRCustomizeKeyboardPage::ShowKeys() {
    m_keys->clear();
    const ui::ShortcutManager& shortcuts = m_sheet.CommandBars().shortcuts();
    for (const ui::Accelerator& a : shortcuts.accelerators())
        if (a.command != 0 && a.command == SelectedCommand())
            m_keys->addItem(shortcuts.keysText(a));
    m_keys->setCurrentRow(0);
}

void CZRCustomizeKeyboardPage::SetNewKey(const ui::Accelerator& keys) {
    m_newKey = keys;
    m_newKeyField->setText(m_sheet.CommandBars().shortcuts().keysText(keys));
}

// Example: Ctrl+K belongs to command 100 and is to go to 200. The user is asked; on No the table
// stays as it is, on Yes the entry of 100 is erased and one for 200 is added at the end. If 200
// already has Ctrl+K, no question comes and its entry is merely replaced, so there is no
// duplicate.
void CZRCustomizeKeyboardPage::OnAssign() {
    const unsigned command = SelectedCommand();
    if (command == 0 || m_newKey.key == 0)
        return;
    ui::ShortcutManager& shortcuts = m_sheet.CommandBars().shortcuts();
    std::vector<ui::Accelerator> table = shortcuts.accelerators();
    // Keys belong to one command: taking them from another asks first.
    for (const ui::Accelerator& a : table)
        if (SameKeys(a, m_newKey) && a.command != command) {
            // The number stands in as the name when no category holds the command that has the
            // keys.
            QString other = QString::number(a.command);
            for (const CustomizeCategory& c : m_list)
                if (const ui::Control* found = c.controls->findControl(a.command))
                    other = found->caption().remove(QLatin1Char('&'));
            if (platform::ShowMessageBox(platform::LoadText(customizetext::KeyTaken).arg(other), QString(),
                                         platform::MessageButtons::YesNo,
                                         platform::MessageIcon::Question) != platform::DialogResult::Yes)
                return;
        }
    std::erase_if(table, [this](const ui::Accelerator& a) { return SameKeys(a, m_newKey); });
    table.push_back({m_newKey.key, m_newKey.modifiers, command});
    shortcuts.setAccelerators(std::move(table));
    // An empty stroke has key 0, so pressing Assign again does nothing until new keys are typed.
    SetNewKey({});
    ShowKeys();
}

void CZRCustomizeKeyboardPage::OnRemove() {
    const unsigned command = SelectedCommand();
    const int row = m_keys->currentRow();
    if (command == 0 || row < 0)
        return;
    ui::ShortcutManager& shortcuts = m_sheet.CommandBars().shortcuts();
    std::vector<ui::Accelerator> table = shortcuts.accelerators();
    int seen = 0;
    // The counter moves only on entries of this command, as the first test fails for the others.
    // With commands 5, 7, 5 and row 1, the first 5 counts 0, the 7 is passed over and the second 5
    // counts 1 and is erased. The loop must end there, since erasing invalidates the iterator.
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it->command == command && seen++ == row) {
            table.erase(it);
            break;
        }
    shortcuts.setAccelerators(std::move(table));
    ShowKeys();
}

void CZRCustomizeKeyboardPage::OnResetAll() {
    // The main bar's tab keys are the modes page's, not the keyboard's: they stay.
    ui::ShortcutManager& shortcuts = m_sheet.CommandBars().shortcuts();
    // A copy, so that the defaults remain for another reset. The tab keys are added from the table
    // now in use, which must be read before it is replaced below.
    std::vector<ui::Accelerator> table = m_defaults;
    for (const ui::Accelerator& a : shortcuts.accelerators())
        if (a.command >= mainbar::TabCommandFirst && a.command <= mainbar::TabCommandLast)
            table.push_back(a);
    shortcuts.setAccelerators(std::move(table));
    ShowKeys();
}
