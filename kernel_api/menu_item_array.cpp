/*
 * Searches, steps through and saves the texts entered in a value field.
 */
#include "kernel_api/menu_item_array.h"

#include "platform/core/win_app.h"

int CMenuItemArray::ItemByStr(const QString& text) const {
    return static_cast<int>(items.indexOf(text));
}

bool CMenuItemArray::GetPrevNextStr(int index, bool next, QString& text) const {
    const int at = next ? index + 1 : index - 1;
    // The index is tested as well as the target: -1, ItemByStr's answer for no match, would
    // otherwise step to entry 0.
    if (index < 0 || at < 0 || at >= items.size())
        return false;
    text = items[at];
    return true;
}

void CMenuItemArray::WriteINI(int barId, int controlId) const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    const QString section = QStringLiteral("History\\%1\\%2").arg(barId).arg(controlId);
    // Count bounds the valid items, since entries left from a longer earlier list are not removed
    // here.
    app->WriteProfileInt(section, QStringLiteral("Count"), static_cast<int>(items.size()));
    for (int i = 0; i < items.size(); ++i)
        app->WriteProfileString(section, QStringLiteral("Item%1").arg(i), items[i]);
}
