#pragma once
// The main frame's slots of the application proxy: each finds the main frame first and does
// nothing (or answers false) when there is none.

#include "kernel_api/ostrel_server_app_proxy.h"

class FramePartsProxy : public OstrelServerAppProxy {
public:
    bool SetCartulaMode(bool on) override;
    void ShowHelpTopic(const QString& topic, int value) override;
    void CloseHelpTopic() override;
    ZRBitmapHandle GetDibDocumentImage(ui::CommandTarget* document) override;
    void SetToolWindowTitle(const QString& name, int kind, const QString& title) override;
    void SetToolWindowIcon(const QString& name, int kind, ZRIconHandle icon) override;
};

// The frame's slots as the application proxy's target for the frame parts.
FramePartsProxy& GetFramePartsProxy();
