#pragma once
// The diagnostics window: the regeneration errors of the active drawing in docking pane 1005,
// one report per error container, and the pane that shows the current one.

#include "frame/docking_pane_child.h"
#include "frame/tool_panes.h"
#include "kernel_api/documents/container_errors.h"
#include "platform/ui/menu_template.h"
#include "platform/ui/report_control.h"

#include <map>
#include <memory>

class CErrorWnd;
class CVek32Doc;

namespace diag {
inline constexpr unsigned ToggleGrouping = 1482, VariableCommand = 1483, DatabaseCommand = 1484;
inline constexpr unsigned Refresh = 1493, ClosePane = 1494, FragmentError = 1495, HideError = 1496;
inline constexpr unsigned HiddenErrors = 1497, ToggleOption = 1505, DeleteElements = 1518;
inline constexpr unsigned ToggleAutoShow = 1603;
inline constexpr unsigned PaneId = 1005;
inline constexpr int AutoShowOption = 279;
// Pane icons by state.
inline constexpr unsigned IconShown = 4146, IconErrors = 4152, IconNone = 4153;
} // namespace diag

// A row: an error (key) or, grouping by element, the element its errors come under.
class CZRErrorRecord : public ui::ReportRecord {
public:
    CZRErrorRecord(int key, ZRObjectID element) : m_key(key), m_element(element) {}
    int Key() const { return m_key; }
    ZRObjectID Element() const { return m_element; }
    bool IsElementRecord() const { return m_key == -1; }

private:
    int m_key;
    ZRObjectID m_element;
};

// The kind of an error as an icon; sorts by icon.
class CZRErrorIcon : public ui::ReportItem {
public:
    CZRErrorIcon(int icon, const QString& text) : ui::ReportItem(text, icon) {
        secondText = text;
        iconOnly = true;
    }
    int compare(const ui::ReportItem& other) const override { return icon - other.icon; }
};

// The element's kind as an icon, with its name; sorts by name.
class CZRElementIcon : public ui::ReportItem {
public:
    CZRElementIcon(int icon, const QString& name) : ui::ReportItem(name, icon) {
        secondText = QString::asprintf("%d", icon);
        iconOnly = true;
    }
    int compare(const ui::ReportItem& other) const override { return caption.compare(other.caption); }
};

// The text of an error kind: string 42189 for an element record.
QString ErrorKindText(int kind, bool elementRecord);

class CZRDiagnosticsWindowControl : public ui::ReportControl {
public:
    explicit CZRDiagnosticsWindowControl(ContainerErrors* container) : m_container(container) {}

    bool CreateReport(CErrorWnd* owner);
    void AddError(int key, const errorData& error);
    void RemoveError(int key);
    void Clear();
    void Refill();
    void UpdateErrorState();
    void ApplyLayout(const DiagnosticsColumnLayout& layout);
    void SaveLayout(DiagnosticsColumnLayout& layout) const;

    bool GroupByElement() const { return m_groupByElement; }
    void SetGroupByElement(bool on) { m_groupByElement = on; }
    bool IsDirty() const { return m_dirty; }
    ContainerErrors* Container() const { return m_container; }
    CErrorWnd* Owner() const { return m_owner; }
    CZRErrorRecord* RecordOf(int key) const;

    // The errors of the selected rows (element rows give none).
    std::vector<const errorData*> SelectedErrors() const;
    // The element an error is about, 0 for none.
    ZRObjectID ElementOf(const errorData& error) const;
    // Selects the element in its drawing; false when it cannot be selected.
    bool SelectElement(ZRObjectID element) const;
    // The row menu for the selected records (and selects the one record's element).
    ui::MenuTemplate BuildRowMenu(const std::vector<CZRErrorRecord*>& records) const;
    // The header menu at a client point.
    std::vector<platform::PopupMenuItem> BuildHeaderMenu(QPoint at, int* column) const;
    void OnHeaderCommand(unsigned id, int column);
    void HideSelectedError();
    void DeleteSelectedElements();

    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;

private:
    void OnContextMenu(QPoint screen);
    std::unique_ptr<CZRErrorRecord> MakeErrorRecord(int key, const errorData& error) const;
    CZRErrorRecord* FindElementRecord(ZRObjectID element) const;

    ContainerErrors* m_container;
    std::map<int, CZRErrorRecord*> m_records;
    std::map<ZRObjectID, CZRErrorRecord*> m_elementRecords; // grouping: the element's record
    CErrorWnd* m_owner = nullptr;
    bool m_dirty = false;
    bool m_groupByElement = true;
};

class CErrorWnd : public ui::Window, public IZRDockingPaneChild, public IZRErrorPane {
public:
    CErrorWnd();
    ~CErrorWnd() override;

    // IZRDockingPaneChild
    void DoPropExchange(ui::PropExchange* exchange, ui::DockingPane* pane) override;
    // IZRErrorPane
    void SetAutoShow(bool autoShow) override { m_autoShow = autoShow; }
    bool AutoShow() const { return m_autoShow; }

    void SetControl(CZRDiagnosticsWindowControl* control);
    CZRDiagnosticsWindowControl* Control() const { return m_control; }
    void OnErrorCount(int count);
    void SetPaneState(int state);
    int PaneState() const { return m_paneState; }
    void OnShown();
    void ResetAutoActivated() { m_activatedOnce = false; }
    bool ActivatedOnce() const { return m_activatedOnce; }

    // The pane's images: the kinds' icons and the elements'.
    const std::shared_ptr<ui::ImageManager>& Images() const { return m_images; }
    int IconOfKind(int kind) const;

    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;
    bool OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) override;

    static ui::MsgId ActivateMessage();

private:
    void BuildImages();
    void Resize();

    std::shared_ptr<ui::ImageManager> m_images;
    std::map<int, int> m_iconOfKind;
    bool m_autoShow = true;
    bool m_activatedOnce = false;
    int m_paneState = -1;
    CZRDiagnosticsWindowControl* m_control = nullptr;
};

// The kernel's diagnostics interface, one object for the program.
class DiagnosticsWindow : public DiagnosticsWindowProxy {
public:
    ui::Window* CreateControl(ContainerErrors* container) override;
    void ApplyLayout(ContainerErrors* container, const DiagnosticsColumnLayout& layout) override;
    void SaveLayout(ContainerErrors* container, DiagnosticsColumnLayout& layout) override;
    void DestroyControl(ContainerErrors* container) override;
    void SetCurrent(ContainerErrors* container) override;
    void AddError(ContainerErrors* container, int key, const errorData* error) override;
    void RemoveError(ContainerErrors* container, int key) override;
    void UpdateState(ContainerErrors* container) override;
    void ClearErrors(ContainerErrors* container) override;
    void Refill(ContainerErrors* container) override;
};

DiagnosticsWindow& GetDiagnosticsWindow();
// The main window's diagnostics pane window, null without one.
CErrorWnd* GetErrorWnd();
