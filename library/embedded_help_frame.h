#pragma once
// The side help frame: a top-level window with back, forward and attach buttons over the HTML
// view, standing in the right quarter of the main window's place; while attached the two keep
// side by side.

#include "platform/ui/window.h"

#include <QRect>

#include <memory>

class CEmbeddedHtmlView;
class QAction;

// Whoever keeps the help frame hears when it goes.
class IHelpFrameOwner {
public:
    virtual ~IHelpFrameOwner() = default;
    virtual void OnHelpFrameDestroyed() = 0;
};

// Where the two windows go when the frame is made: the frame takes the right quarter of the work
// rectangle, the main window the rest.
struct SideBySide {
    QRect main;
    QRect frame;
};
SideBySide SplitForSideFrame(const QRect& work);
// After the frame moved: the main window reaches from its own left edge to the frame's, with the
// frame's top and height; none when the main window's left edge is not left of the frame's.
std::optional<QRect> SnapMainToFrame(const QRect& main, const QRect& frame);
// After the main window moved: the frame reaches from the main window's right edge to its own,
// with the main window's top and height; none when the main window's right edge is not left of
// the frame's.
std::optional<QRect> FollowMainWithFrame(const QRect& main, const QRect& frame);

class CEmbeddedHelpFrame : public ui::Window {
public:
    static constexpr unsigned kToggleAttached = 32771, kBack = 32772, kForward = 32773;

    explicit CEmbeddedHelpFrame(IHelpFrameOwner* owner = nullptr);
    ~CEmbeddedHelpFrame() override;

    // Makes the window beside the main window; true at once when it exists, false without a
    // main window.
    bool CreateSideFrame();
    bool Navigate(const QString& address, int unused = 0);
    // The tools engine calls it when the main window moved or changed size.
    void FollowMainFrame();
    // After the frame itself moved or changed size.
    void SnapMainFrame();

    bool IsAttached() const { return m_attached; }
    CEmbeddedHtmlView* View() const { return m_view.get(); }
    QString CurrentAddress() const;

    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;

protected:
    void onWidgetDestroyed() override;

private:
    void OnSysClose();
    void ToggleAttached();

    IHelpFrameOwner* m_owner;
    std::unique_ptr<CEmbeddedHtmlView> m_view;
    bool m_attached = true;
    bool m_busy = false;
    // The main window's place when the frame was made: normal rectangle and whether maximized.
    QRect m_savedMainGeometry;
    bool m_savedMainMaximized = false;
    QAction* m_attachAction = nullptr;
};
