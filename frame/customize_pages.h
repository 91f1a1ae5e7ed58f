#pragma once
// The Customize sheet's own pages: the toolbars, the commands to drag onto the bars, the
// keyboard shortcuts by category and the bars' options.

#include "frame/customize_sheet.h"

#include "platform/ui/command_bars.h"

#include <memory>
#include <vector>

class CZRUserCommands;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// A named group of commands: the controls of a popup that no frame shows.
struct CustomizeCategory {
    QString title;
    std::unique_ptr<ui::CommandBar> controls;
};

// The categories of the commands page, in order: one for each popup of the menu, then all
// commands sorted (9169), the menu's popups (9174), a new menu (9162) and the user commands
// (41693).
std::vector<CustomizeCategory> BuildCommandCategories(ui::CommandBars& bars, const ui::MenuTemplate& menu,
                                                      const CZRUserCommands* userCommands);
// The categories of the menu's popups alone: the keyboard page's.
std::vector<CustomizeCategory> BuildMenuCategories(ui::CommandBars& bars, const ui::MenuTemplate& menu);

class CZRCustomizeToolbarsPage : public CZRCustomizePage {
public:
    static constexpr int kList = 5001, kNew = 5002, kRename = 5003, kDelete = 5004, kReset = 5005;
    explicit CZRCustomizeToolbarsPage(CZRCustomizeSheet& sheet);
    QListWidget* List() const { return m_list; }
    void OnNew();
    void OnRename();
    void OnDelete();
    void OnReset();
    void OnSetActive() override { Fill(); }

private:
    void Fill();
    void UpdateButtons();
    ui::CommandBar* Selected() const;

    CZRCustomizeSheet& m_sheet;
    QListWidget* m_list;
};

class CZRCustomizeCommandsPage : public CZRCustomizePage {
public:
    static constexpr int kCategories = 5011, kCommands = 5012;
    CZRCustomizeCommandsPage(CZRCustomizeSheet& sheet, std::vector<CustomizeCategory> categories);
    QListWidget* Categories() const { return m_categories; }
    QListWidget* Commands() const { return m_commands; }
    // The control of a line of the commands list.
    const ui::Control* ControlOf(int row) const;

private:
    void ShowCategory(int index);

    std::vector<CustomizeCategory> m_list;
    QListWidget* m_categories;
    QListWidget* m_commands;
};

class CZRCustomizeKeyboardPage : public CZRCustomizePage {
public:
    static constexpr int kCategory = 5021, kCommands = 5022, kKeys = 5023, kNewKey = 5024, kAssign = 5025,
                         kRemove = 5026, kResetAll = 5027;
    CZRCustomizeKeyboardPage(CZRCustomizeSheet& sheet, std::vector<CustomizeCategory> categories,
                             std::vector<ui::Accelerator> defaults);
    QListWidget* Commands() const { return m_commands; }
    QListWidget* Keys() const { return m_keys; }
    // The keys the capture field holds.
    void SetNewKey(const ui::Accelerator& keys);
    void OnAssign();
    void OnRemove();
    void OnResetAll();

private:
    void ShowCategory(int index);
    void ShowKeys();
    unsigned SelectedCommand() const;

    CZRCustomizeSheet& m_sheet;
    std::vector<CustomizeCategory> m_list;
    std::vector<ui::Accelerator> m_defaults;
    ui::Accelerator m_newKey;
    QComboBox* m_category;
    QListWidget* m_commands;
    QListWidget* m_keys;
    QLineEdit* m_newKeyField;
};

class CZRCustomizeOptionsPage : public CZRCustomizePage {
public:
    static constexpr int kFullMenus = 5031, kLargeIcons = 5032, kResetUsage = 5033;
    explicit CZRCustomizeOptionsPage(CZRCustomizeSheet& sheet);
};
