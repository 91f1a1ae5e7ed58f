#pragma once
// The kernel's view of a drawing page. Commands that reach the view while a kernel command runs
// go to that command.

#include "kernel_api/documents/container_errors.h"
#include "kernel_api/drawing/zr_gc.h"
#include "platform/ui/doc_view.h"

#include <QUuid>

#include <optional>
#include <vector>

class CVek32Doc;
class SelectableObject;
class ZRCmdMsg;
struct DrawingGroup;

// The group list of the selected element: its groups from 9000 on, then the element itself.
inline constexpr unsigned kGroupListFirstCommand = 9000;
// The list's commands end before the document commands at 9100.
inline constexpr int kGroupListMaxGroups = 99;

// A main-bar state the kernel records: the command set shown.
struct MainBarState {
    QUuid commandSet;
};

// The kernel's record of main-bar switches a running command made in a view: while it has an
// entry, the command asked for `second` and the bar keeps `first` at hand.
class MainBarSwitchHistory {
public:
    struct Entry {
        QUuid first;
        QUuid second;
    };
    void Push(const Entry& entry) { m_entries.push_back(entry); }
    void Pop() {
        if (!m_entries.empty())
            m_entries.pop_back();
    }
    const Entry* Top() const { return m_entries.empty() ? nullptr : &m_entries.back(); }
    // The user chose a set while an entry stands: the entry takes it. False without an entry.
    bool SetTopEvent(const MainBarState& state) {
        if (m_entries.empty())
            return false;
        m_entries.back().second = state.commandSet;
        return true;
    }

private:
    std::vector<Entry> m_entries;
};

class CZRView : public ui::DocView {
public:
    explicit CZRView(CVek32Doc* document = nullptr, bool drawing = true);
    ~CZRView() override;

    CVek32Doc* GetDocument() const;

    // The running command of the view, null when none; the view does not own it.
    ZRCmdMsg* GetCommand() const { return m_command; }
    // A command that is replaced or dropped hears of it.
    void SetCommand(ZRCmdMsg* command);

    // The page the view shows, and its graphics context (the world window on its client area).
    virtual int GetParentPage() const { return 0; }
    virtual ZRGC GetGC() const { return {}; }
    // A 2D drawing view (not a 3D or foreign view of the document).
    bool Is2DDrawing() const { return m_drawing; }
    // The document is gone before the view.
    void Detach() { DetachDocument(); }
    // The view takes command input (a command runs and waits for it).
    bool IsCommandInput() const { return m_command != nullptr; }
    // Ends the running command when the user asked it to end (the kernel's terminate request).
    void TestTerminateCommand(bool notify, bool redraw);
    // The help context of what the view shows, 0 for none.
    virtual unsigned GetViewHelpContext() const { return 0; } // 110
    // Makes the element the document's one selected object; false when the document has no
    // such element.
    bool SelectObject(ZRObjectID id);
    // How many entries of the document's view cache the view lists: a 2D drawing view shows
    // every page, so all of them; other views none.
    int GetViewEntryCount() const;
    // Shows entry i of the view cache: its page and window; false when there is no such entry.
    virtual bool ShowCachedView(int) { return false; }
    // The groups of the drawing that hold the one selected element (none unless exactly one is
    // selected), at most kGroupListMaxGroups, in the drawing's order.
    std::vector<const DrawingGroup*> GetGroupsOfSelElem() const;
    int GroupsOfSelElem() const { return int(GetGroupsOfSelElem().size()); }
    // The one selected element when it stands in a group.
    std::optional<SelectableObject> SelObjInGroup() const;

    // An add-on's command on the document's selected objects.
    virtual void OnObjectCommand(unsigned id) { m_lastObjectCommand = id; }
    unsigned LastObjectCommand() const { return m_lastObjectCommand; }
    // Told at an idle moment when no command runs in it.
    virtual void OnIdleWithoutCommand() {} // 170
    // Told before the frame routes a command.
    virtual void OnPreCommand() {}
    // Told the id of a command-bar control the user worked.
    virtual void OnControlNotify(unsigned id) { m_lastControlId = id; }
    unsigned LastControlId() const { return m_lastControlId; }

    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;
    // A key pressed in the view is first the hot key of a text browser, when one has it.
    bool PreTranslateMessage(const ui::Message& m) override;

    // The main bar's set the user chose in this view, null when none.
    const QUuid& GetMainBarCommandSet() const { return m_mainBarSet; }
    void SetMainBarCommandSet(const QUuid& set) { m_mainBarSet = set; }
    MainBarSwitchHistory& GetMainBarSwitchHistory() { return m_mainBarHistory; }
    // A 2D view edits a workplane's sketch; a 3D view has a workplane active.
    bool IsWorkplaneMode() const { return m_workplane; }
    bool IsWorkplaneActive() const { return m_workplane; }
    void SetWorkplane(bool on) { m_workplane = on; }
    // Whether the view still exists (callers may keep a view they do not own).
    static bool IsAlive(const CZRView* view);
    // True while a filter button's double click is being carried out: the filter command then
    // applies for more than one pick.
    static void SetFilterDoubleClicked(bool on);
    static bool IsFilterDoubleClicked();

    // The pointer's cursor over the view by id (0: the view's own).
    int GetCursorId() const { return m_cursor; }
    virtual void SetCursorId(int id) { m_cursor = id; }

protected:
    // Once the view stands in its child frame: whenever that frame becomes the active one, the
    // kernel reports the view's document active to the program.
    void ReportActivation();

private:
    // The group list's commands: a group selects its members, the entry after the groups the
    // element alone.
    void OnGroupListCommand(unsigned id);
    void OnUpdateGroupList(ui::CommandUpdate& update) const;

    bool m_drawing;
    ZRCmdMsg* m_command = nullptr;
    unsigned m_lastControlId = 0;
    unsigned m_lastObjectCommand = 0;
    QUuid m_mainBarSet;
    MainBarSwitchHistory m_mainBarHistory;
    bool m_workplane = false;
    int m_cursor = 0;
};
