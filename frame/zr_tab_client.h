#pragma once
// The MDI tab strip of the main frame: drawings by their short titles, the strip's own menu, and
// a close button that asks the drawing's child frame first.

#include "platform/ui/tab_client.h"

class CZRTabClientWnd : public ui::TabClient {
public:
    // Commands of the strip's menu.
    static constexpr unsigned kMenuId = 4014;
    static constexpr unsigned kTabItem = 600, kTop = 601, kTabbedMode = 602, kBottom = 603, kCloseTab = 604;

    // The strip's own state: its position, kept in the profile.
    void LoadState();
    void SaveState() const;

    static bool StringsDiffer(const QString& a, const QString& b) { return a != b; }

    void CheckCommandBarsTheme() override;
    // The strip's menu at a screen point: runs the command chosen.
    void onContextMenu(QPoint screenPoint) override;

protected:
    QString itemText(ui::MdiChildWindow* child) const override;
    QString itemTooltip(ui::MdiChildWindow* child) const override;
    void onCloseTab(int index) override;
};
