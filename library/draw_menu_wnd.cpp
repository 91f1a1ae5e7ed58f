#include "library/draw_menu_wnd.h"

int CDrawMenuWnd::SetWorkspaceGroup(CWSGroup*, CWSViewParam*) {
    return 0;
}
