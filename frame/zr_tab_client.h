#pragma once
// The MDI tab strip of the main frame.

#include "platform/ui/tab_client.h"

class CZRTabClientWnd : public ui::TabClient {
public:
    // The strip's own state: its position, kept in the profile.
    void LoadState();
    void SaveState() const;

    static bool StringsDiffer(const QString& a, const QString& b) { return a != b; }

protected:
    QString itemText(ui::MdiChildWindow* child) const override;
    QString itemTooltip(ui::MdiChildWindow* child) const override;
};
