#pragma once
// The kernel's drawing commands that take their parameters on the system panel: a command shows
// its controls through the application proxy, reads what the user commits there back through it,
// takes points from the view and adds its elements to the document, one undo step each.

#include "kernel_api/commands/settings_page.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/drawing/drawing_element.h"
#include "kernel_api/manip_panel_proxy.h"
#include "platform/ui/command_update.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

class CVek32Doc;
class OstrelServerAppProxy;

// A command's own control on the manipulator panel: what the user does with it goes to the
// handlers the command set.
class CCommandPanelControl : public CZRSysPanelCtrlImpl {
public:
    std::function<void()> accepted;
    std::function<void()> focusLost;
    std::function<bool(unsigned key)> keyDown;

    void OnValueAccepted() override {
        if (accepted)
            accepted();
    }
    void OnFocusLost() override {
        if (focusLost)
            focusLost();
    }
    bool OnKeyDown(unsigned key, long) override { return keyDown && keyDown(key); }
};

// One run of a command in a view: it stays the view's command until the user ends it (right
// click) or another command starts.
class CPanelCommandRun : public ZRCmdMsg {
public:
    CPanelCommandRun(unsigned commandId, CZRView* view, CVek32Doc* document);
    ~CPanelCommandRun() override;

    unsigned GetCommandID() const override { return m_commandId; }
    ui::LResult OnCommand(ui::WParam wParam, ui::LParam lParam) override;
    bool OnViewInput(CZRView* view, const ui::Message& m) override;
    // Every object snap applies to the points the command picks.
    ZRSnapSettings* GetSnapSettings() override { return &m_snaps; }

    // Shows the command's controls and their values.
    virtual void ShowPanel() = 0;
    // A committed panel value; true when the command takes the control.
    virtual bool OnPanelValue(int controlId) = 0;
    virtual void OnPoint(int page, DrawingPoint point) = 0;
    // Shows the command's page of settings in the property window.
    void ShowPage();
    void End();
    void OnEnded(CZRView* view) override;
    CSettingsPage* Page() const { return m_page.get(); }
    // What the command asks for now: a message number for the status line's prompt.
    virtual unsigned PromptMessage() const = 0;
    // What the command would add with the pointer here; none when it waits for a first point.
    virtual std::optional<ElementGeometry> PreviewAt(DrawingPoint pointer) const = 0;
    // The prompt of the command's step, and what the pointer would add.
    void ShowPrompt() const;

protected:
    // The page's fields, each standing for a panel control.
    virtual void FillPage(CSettingsPage&) {}
    void AddPageNumber(int controlId, const QString& label, double minimum, double maximum,
                       std::function<void(double)> onChange);
    void PopPage();
    // The number a numeric control holds now (its commit); none when the control holds no number.
    std::optional<double> PanelNumber(int controlId) const;
    // Shows the value on the panel and on the page.
    void ShowNumber(int controlId, double value) const;
    ElementStyle PanelStyle() const;
    // Shows the drawing's layers and what new elements take: current layer, colour, line type.
    void ShowStyle() const;
    // Adds the element as one undo step and shows it.
    void AddElement(int page, const ElementGeometry& geometry, const char* undoName);

    OstrelServerAppProxy* Panel() const;
    void ShowPointer(const ViewPoint& at) const;
    void ClearPreview() const;
    // The manipulator panel the command's own controls go on; null without one.
    CManipPanelProxy* ManipPanel() const;
    CZRView* m_view;
    CVek32Doc* m_document;

private:
    unsigned m_commandId;
    std::unique_ptr<CSettingsPage> m_page;
    std::map<int, int> m_pageFields; // panel control -> page field
    ZRSnapSettings m_snaps;
};

// The command object the container keeps; each start makes a new run of its kind.
template <class CommandRun> class CPanelDrawingCommand : public ZRDrawingCommand {
public:
    using ZRDrawingCommand::ZRDrawingCommand;

    int RunInView(CZRView* view, CVek32Doc* document, long) override {
        if (!view || !document)
            return 0;
        StartRun(view, std::make_unique<CommandRun>(MenuId(), view, document));
        return 1;
    }
    void UpdateUI(CVek32Doc* document, CCmdUI* ui) override { ui->enable(document != nullptr); }
    bool modifiesDocument() const override { return true; }
};

// Makes the run the view's command, ending the one before (the run lives until it ends).
void StartRun(CZRView* view, std::unique_ptr<CPanelCommandRun> run);
// The run of the view, null when it runs no panel command.
CPanelCommandRun* RunOf(const CZRView* view);
