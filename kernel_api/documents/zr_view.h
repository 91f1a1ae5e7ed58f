#pragma once
// The kernel's view of a drawing page. Commands that reach the view while a kernel command runs
// go to that command.

#include "platform/ui/doc_view.h"

class CVek32Doc;
class ZRCmdMsg;

class CZRView : public ui::DocView {
public:
    explicit CZRView(CVek32Doc* document = nullptr, bool drawing = true);
    ~CZRView() override;

    CVek32Doc* GetDocument() const;

    // The running command of the view, null when none; the view does not own it.
    ZRCmdMsg* GetCommand() const { return m_command; }
    // A command that is replaced or dropped hears of it.
    void SetCommand(ZRCmdMsg* command);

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

protected:
    // Once the view stands in its child frame: whenever that frame becomes the active one, the
    // kernel reports the view's document active to the program.
    void ReportActivation();

private:
    bool m_drawing;
    ZRCmdMsg* m_command = nullptr;
    unsigned m_lastControlId = 0;
    unsigned m_lastObjectCommand = 0;
};
