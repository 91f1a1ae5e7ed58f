#pragma once
// On/off options a kernel command lets the user switch in one dialog (application proxy
// operation 127). The dialog writes the states straight into the integers the rows point to.

#include <QString>

#include <vector>

struct SketchGlobalOptionRow {
    unsigned text = 0; // message number of the option's name
    int key = 0;       // with Alt, toggles the option (a Qt key code)
    QString valueText; // shown in the second column
    int* state = nullptr;
};

struct ZRSketchGlobalOptions {
    std::vector<SketchGlobalOptionRow> rows; // in display order
};
