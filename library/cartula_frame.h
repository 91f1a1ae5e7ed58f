#pragma once
// The PDM panes: four panes hosting the PDM product's desktop, favourites, repository and search
// controls, and the assembly pane hosting the product's structure control of the active drawing.
// The product asks the window hosting its control to act through six messages.

#include "kernel_api/cartula_api.h"
#include "platform/ui/window.h"

#include <QString>

#include <array>
#include <functional>
#include <map>

class CVek32Doc;
class CClipartView;
namespace ui {
class DockingPane;
}

// The handlers of the product's messages 0, 1, 3 and 4, shared by the panes and the PDM folder
// views. Each reads the message's data from the product (GetMessageData) and answers as the
// window procedure does.
namespace cartula_message {
// 0: opens a PDM browser window for the object the message names; 1.
ui::LResult OpenBrowser();
// 1: inserts the named document into the active drawing, or opens it without one; 0 when it
// could not be opened.
ui::LResult InsertOrOpen();
// 3 (any handle) and 4 (only a handle that is not null): closes the named document's drawings; 1.
ui::LResult CloseDrawings(bool onlyNamed);
// A message whose id is one of the six fetched ids (0 matches nothing), handled as above; 5
// shows the host's own pane. False for any other message.
bool Dispatch(const std::array<unsigned, 6>& ids, const ui::Message& m, ui::DockingPane* ownPane,
              ui::LResult& result);
} // namespace cartula_message

// The main frame's PDM browser windows, which the messages open (set by the frame when it makes
// its panes; none without one).
using CartulaBrowserOpener = std::function<CClipartView*(int rootId, CartulaHandle folder, int classRoot)>;
void SetCartulaBrowserOpener(CartulaBrowserOpener opener);

// Registers the product's icon file for a pane (pane images) and its command (bar images).
void RegisterCartulaIcon(const QString& iconFile, unsigned paneId, unsigned commandId);

class CCartulaFrame : public ui::Window {
public:
    explicit CCartulaFrame(int kind);
    ~CCartulaFrame() override;
    // The pane of that kind the main frame keeps; null when there is none.
    static CCartulaFrame* Find(int kind);

    // Kinds 0-2 have titles (from the resource texts while PDM integration is on, else the fixed
    // ones); any other kind has none. The menu form puts "&" in front of a title.
    static QString GetPaneTitle(int kind, bool menuText);
    QString GetTitle() const { return GetPaneTitle(m_kind, false); }
    int Kind() const { return m_kind; }
    unsigned PaneId() const;
    // True when the frame hosts a PDM control window or the PDM integration is on.
    bool IsAvailable() const;
    void UpdatePaneTitle(ui::DockingPane* pane) const;
    // A shown frame makes its control (once); a hidden one only retitles its pane.
    void Refresh();
    // The hosted controls show the repository afresh.
    void RefreshControl();
    // Used when PDM mode goes off: the controls go, and the six message ids are fetched again.
    void DestroyControl();
    ui::Window* ControlWindow() const { return m_controlWindow; }

    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;
    bool PreTranslateMessage(const ui::Message& m) override;

    // The program-wide ids of the product's six messages to the panes; 0 until fetched.
    static std::array<unsigned, 6>& MessageIds();

private:
    void MakeControl();
    void PlaceControl();
    // The first control that is set, of explorer, desktop, search, nomenclature.
    ZRPDMControlProxy* FirstControl() const;
    void DestroyControls();

    ui::Window* m_controlWindow = nullptr;
    ZRPDMHandle<ZRPDMExplorerControlProxy> m_explorer;
    ZRPDMHandle<ZRPDMControlProxy> m_desktop;
    ZRPDMHandle<ZRPDMControlProxy> m_search;
    ZRPDMHandle<ZRPDMControlProxy> m_nomenclature;
    // The product's control made without the PDM layer, kept alive with its window.
    ZRPDMHandle<ZRPDMControlProxy> m_interfaceControl;
    std::unique_ptr<ZRPDMExplorerCommand> m_selectCommand;
    int m_kind;
};

// What the repository explorer runs on the item the user opens: a working copy the product lets
// out opens in the desktop's program for it.
class ZRPDMExplorerSelectCommand : public ZRPDMExplorerCommand {
public:
    bool Execute(const ZRPDMHandle<ZRPDMProxy>& item, const ZRPDMHandle<ZRPDMProxy>& other) override;
    // Hands a file to the desktop's opener; true when it was handed over. Replaceable for tests.
    using FileOpener = std::function<bool(const QString& path)>;
    static FileOpener& Opener();
};

class CCartulaAssemblyWnd : public ui::Window {
public:
    ~CCartulaAssemblyWnd() override;
    static QString GetPaneTitle();
    bool IsAvailable() const;
    void RefreshIconIfVisible();
    void ReleaseAllControls();
    void OnDocumentClosed(CVek32Doc* document);
    void OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current);
    // The shown control, and the cached control of a document (null: none).
    const ZRPDMHandle<ZRPDMControlProxy>& CurrentControl() const { return m_current; }
    ZRPDMHandle<ZRPDMControlProxy> FindControl(const CVek32Doc* document) const;

    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;
    bool PreTranslateMessage(const ui::Message& m) override;

private:
    ZRPDMHandle<ZRPDMControlProxy> MakeControl(const CVek32Doc* document);
    void PlaceControl();
    void SetIcon();
    void ShowCurrent(bool show);

    // One control per document path; two documents of one path share it.
    std::map<QString, ZRPDMHandle<ZRPDMControlProxy>> m_cache;
    ZRPDMHandle<ZRPDMControlProxy> m_current;
};
