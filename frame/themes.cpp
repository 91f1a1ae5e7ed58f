#include "frame/themes.h"

#include "platform/ui/frame_window.h"

#include <QApplication>
#include <QMainWindow>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <array>

namespace {

// Each theme: the window and button colours of its command bars, whether it is dark, and the
// docking-pane look. Colour 0 is the program's default look: the palette it inherits.
struct Theme {
    unsigned window;
    unsigned button;
    bool dark;
    int docking;
};

constexpr std::array<Theme, 8> kThemes = {{
    {0xF3F3F3, 0xFAFAFA, false, 15}, // the system's look
    {0xDBE6F4, 0xEEF3FA, false, 11}, // blue of the Windows 7 style
    {0x3B3B3B, 0x505050, true, 11},  // Office 2010 black
    {0xCFDDEE, 0xE4ECF7, false, 11}, // Office 2010 blue
    {0xECE9D8, 0xF5F4EA, false, 1},  // the classic look
    {0xE9EDF1, 0xF4F6F8, false, 11}, // Office 2010 silver
    {0xF0F0F0, 0xFFFFFF, false, 16}, // flat
    {0, 0, false, 0},                // the style's default
}};

QPalette PaletteOf(const Theme& t) {
    // A default-made palette sets no colour, so the window takes the application's again.
    if (t.window == 0)
        return QPalette();
    QPalette p = QApplication::style()->standardPalette();
    const QColor window(QRgb(t.window)), button(QRgb(t.button));
    const QColor text = t.dark ? QColor(Qt::white) : QColor(Qt::black);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    if (t.dark) {
        p.setColor(QPalette::Base, QColor(0x2B2B2B));
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::ToolTipText, text);
    }
    return p;
}

} // namespace

void ApplyFrameTheme(ui::FrameWindow& frame, int index) {
    if (index < 0 || index >= static_cast<int>(kThemes.size()) || !frame.mainWidget())
        return;
    frame.mainWidget()->setPalette(PaletteOf(kThemes[index]));
}

int DockingThemeOf(int index) {
    return index >= 0 && index < static_cast<int>(kThemes.size()) ? kThemes[index].docking : 0;
}
