#pragma once
// The embedded help: a side window to the right of the main window showing help pages.

#include "platform/ui/window.h"

class QTextBrowser;

// Whoever keeps the help frame hears when it goes.
class IHelpFrameOwner {
public:
    virtual ~IHelpFrameOwner() = default;
    virtual void OnHelpFrameDestroyed() = 0;
};

class CEmbeddedHelpFrame : public ui::Window {
public:
    static constexpr int kWidth = 420;

    explicit CEmbeddedHelpFrame(IHelpFrameOwner* owner) : m_owner(owner) {}
    ~CEmbeddedHelpFrame() override;

    // The side window beside the main window (the whole screen when the main window is minimised
    // or maximised); false when there is no main window to stand beside.
    bool CreateSideFrame();
    bool Navigate(const QString& address, int unused = 0);
    // Keeps the side window's left edge at the main window's right edge.
    void FollowMainFrame();
    QString CurrentAddress() const;

protected:
    void onWidgetDestroyed() override {
        m_browser = nullptr;
        m_attached = false;
    }

private:
    IHelpFrameOwner* m_owner;
    QTextBrowser* m_browser = nullptr;
    bool m_attached = false;
};
