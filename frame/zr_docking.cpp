#include "frame/zr_docking.h"

#include "frame/main_frame.h"
#include "panels/property_window.h"

CZRDockingPane::~CZRDockingPane() {
    // The property window must not bring a pane back that is gone.
    if (dynamic_cast<CMainFrame*>(ui::mainWindow()))
        if (CPropWnd* properties = GetPropWnd())
            properties->OnPaneDestroyed(this);
}
