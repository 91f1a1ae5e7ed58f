#pragma once
// The main bar: a tab toolbar whose tabs are command sets, each known by a GUID. At idle it
// switches to the set that suits the active view unless it is locked.

#include "platform/ui/tab_tool_bar.h"

#include <QUuid>

#include <memory>
#include <vector>

class CZRView;
namespace ui {
class PropExchange;
}

struct CommandSetTabInfo {
    QUuid id;
    QString AppKey; // the add-on that owns the set; empty for built-in and user sets
    bool Visible = true;
    bool User = false;
    int AccelMod = 0; // accelerator flags: 1 virtual key, 4 Shift, 8 Ctrl, 16 Alt
    int AccelKey = 0; // 0: no shortcut
};

// The built-in and the workplane sets.
namespace commandset {
const QUuid& Startup();
const QUuid& TwoD();
const QUuid& Sketch();
const QUuid& ThreeD();
const QUuid& EdH();
const QUuid& EdI();
const QUuid& Workplane();
const QUuid& WorkplaneSketch();
} // namespace commandset

// The wanted set of a view and the one kept in the strip beside it.
struct ViewCommandSets {
    QUuid wanted;
    QUuid kept;
};

class CZRTabToolBar : public ui::TabToolBar {
public:
    CZRTabToolBar(ui::CommandBars* owner, unsigned barId);

    // The default set of view kind 0 (no view), 1 (2D) or 2 (3D); another kind changes nothing
    // and returns the kind minus 2, else 0.
    static int SetDefaultCommandSet(int viewKind, const QUuid& set);
    static QUuid DefaultCommandSet(int viewKind);

    void AddCommandSet(const QString& caption, const std::vector<unsigned>& ids, const QUuid& set,
                       bool visible);
    // An add-on's or the kernel's set, before the tab of `before` (null or not found: last); with
    // standard buttons the file and undo buttons lead its own.
    void InsertCommandSet(const QString& caption, const std::vector<unsigned>& ids, const QUuid& set,
                          const QString& appKey, const QUuid* before, bool visible, bool standardButtons);
    int AddUserCommandSet(const QString& caption, const std::vector<unsigned>& ids);
    // A tab a layout brought back keeps its place and record but not its buttons (an unedited
    // main bar keeps none); its owner asking for the set again gives them back.
    bool HasCommandSetButtons(int item) const;
    void FillCommandSet(int item, const std::vector<unsigned>& ids, bool standardButtons);

    int FindCommandSet(const QUuid& set) const;
    bool GetTabCommandSet(int item, QUuid& set) const;
    bool IsTabVisible(int item) const;
    void SetTabVisible(int item, bool visible);
    bool IsTabUser(int item) const;
    int GetTabAccelKey(int item) const;
    int GetTabAccelMod(int item) const;
    void SetTabShortcut(int item, int key, int modifiers);
    bool GetTabMenuText(int item, QString& text) const;
    const std::vector<CommandSetTabInfo>& Records() const { return m_records; }

    void SetShowTabs(bool on);
    bool IsShowTabs() const { return m_showTabs; }
    void SetLock(bool on);
    bool IsLock() const { return m_lock; }
    void SetLargeIcons(bool on);
    bool IsLargeIcons() const { return m_largeIcons; }
    void SetShowPrompts(bool on);
    bool IsShowPrompts() const { return m_showPrompts; }
    void SetStandardFont(bool on) { m_standardFont = on; }
    bool IsStandardFont() const { return m_standardFont; }
    const QUuid& DefaultState() const { return m_defaultState; }

    void RenameCategory(const QString& from, const QString& to);
    // The accelerators 3000 + tab index of the tabs that have a shortcut.
    void UpdateTabShortcuts();
    // The items of the mode pop-up: the tabs the user may choose now.
    void FillModeMenu(ui::CommandBar& popup) const;
    // Makes a toolbar of a tab's buttons; false when none was made.
    bool TearOffCommandSet(int item);

    static QUuid GetDefaultCommandSetForView(CZRView* view);
    ViewCommandSets GetViewCommandSets(CZRView* view) const;

    void setSelectedItem(int index) override;
    void onControlDropped(ui::Control& control) override;
    ui::LResult defaultHandling(const ui::Message& m) override;

    void DoPropExchange(ui::PropExchange& exchange);
    // Takes the tabs and options of a bar loaded from a layout.
    void MergeToolBar(const CZRTabToolBar& other);

protected:
    ui::ControlType controlTypeOf(unsigned id) const override;

private:
    const CommandSetTabInfo* RecordOf(int item) const;
    CommandSetTabInfo* RecordOf(int item);
    QUuid SetOf(int item) const;
    void ShowTabsKeeping(const QUuid& kept);
    void OnIdleSwitch();
    void RefreshSplitButtons();
    int AppendTab(const QString& caption, const std::vector<unsigned>& ids, CommandSetTabInfo record, int at);

    std::vector<CommandSetTabInfo> m_records;
    QUuid m_defaultState;
    bool m_showTabs = false;
    bool m_lock = false;
    bool m_largeIcons = false;
    bool m_showPrompts = false;
    bool m_standardFont = false;
};

// The frame's main bar, null when the edition has none.
CZRTabToolBar* GetMainBar(ui::CommandBars* bars);

// The mode button (1075) of a toolbar: its popup starts with the main-bar tabs of the built-in
// table, each the command of its tab; opening it lists the main bar's tabs as they are.
std::unique_ptr<ui::Control> CreateModePopup(ui::CommandBar* toolBar);

// Main-bar numbers.
namespace mainbar {
inline constexpr unsigned TabCommandFirst = 3000, TabCommandLast = 3199;
inline constexpr int TabCommandCount = 200;
inline constexpr unsigned TearOffQuestion = 41751, TearOffNoId = 9165, TearOffTitleTaken = 9166;
inline constexpr ui::MsgId ToolBarTornOff = 10341;
} // namespace mainbar
