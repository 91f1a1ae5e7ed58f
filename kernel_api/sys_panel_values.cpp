/*
 * Holds the shared default-text flag and a table of four line types, built on the first call and
 * kept.
 */
#include "kernel_api/sys_panel_values.h"

bool g_fDefaultCtrlValue = false;

const std::vector<SPECIAL_LINETYPE>& SpecialLinetypes() {
    static const std::vector<SPECIAL_LINETYPE> types = {
        {QStringLiteral("Dimension line"), 0, 1, 1},
        {QStringLiteral("Leader"), 0, 1, 0},
        {QStringLiteral("Axis"), 2, 0, 0},
        {QStringLiteral("Section arrow"), 5, 0, 3},
    };
    return types;
}
