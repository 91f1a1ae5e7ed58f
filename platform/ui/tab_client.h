#pragma once
// The MDI tab strip: while attached, the MDI client shows its child frames as tabs.

#include "platform/ui/window.h"

#include <QIcon>

#include <memory>

class QTabBar;

namespace ui {

class MdiFrameWindow;
class MdiChildWindow;

namespace tabflag {
// The strip's look and behaviour bits, as the frame passes them.
inline constexpr unsigned ShowIcons = 1;
inline constexpr unsigned CloseButton = 2;
inline constexpr unsigned Reorder = 4;
inline constexpr unsigned Tooltips = 8;
inline constexpr unsigned AutoHide = 16;
} // namespace tabflag

enum class TabPosition { Top, Bottom };

class TabClient : public Window {
public:
    TabClient();
    ~TabClient() override;

    bool attach(MdiFrameWindow* frame, unsigned flags);
    void detach();
    bool isAttached() const { return frame_ != nullptr; }
    MdiFrameWindow* frame() const { return frame_; }

    void setFlags(unsigned flags);
    unsigned flags() const { return flags_; }
    void setPosition(TabPosition position);
    TabPosition position() const { return position_; }
    // Re-reads texts, tooltips and icons of every tab.
    void refresh();
    QTabBar* tabBar() const;
    // The child frame of tab index (-1 when none) and the tab at a point of the strip.
    MdiChildWindow* childAt(int index) const;
    int tabAt(QPoint point) const;
    // The strip's look after a theme change.
    virtual void CheckCommandBarsTheme();

protected:
    virtual QString itemText(MdiChildWindow* child) const;
    virtual QString itemTooltip(MdiChildWindow* child) const;
    virtual QIcon itemIcon(MdiChildWindow* child) const;
    // The strip's close button on tab index.
    virtual void onCloseTab(int index);
    // A right click on the strip at a screen point.
    virtual void onContextMenu(QPoint) {}

private:
    void connectStrip();

    MdiFrameWindow* frame_ = nullptr;
    unsigned flags_ = 0;
    TabPosition position_ = TabPosition::Top;
    std::vector<QMetaObject::Connection> connections_;
    std::unique_ptr<QObject> titleWatch_; // refreshes the tabs when a child's caption changes
};

} // namespace ui
