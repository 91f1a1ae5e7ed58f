#pragma once
// The main frame's status line: prompt, message, X, Y and one more text.

#include "platform/ui/status_bar.h"

class CStatusLine : public ui::StatusBar {
public:
    static constexpr unsigned kPanePrompt = 0, kPaneMessage = 100, kPaneX = 101, kPaneY = 102,
                              kPaneExtra = 103;

    // The five panes with their widths, styles and first texts; false when they cannot be set.
    bool SetupPanes(int screenWidth);
    void SetPrompt(const QString& text);
    void SetMessage(const QString& text);
};
