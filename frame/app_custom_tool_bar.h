#pragma once
// Toolbars that add-on applications make through the application proxy: each is known by its
// add-on's key and its name, and keeps them with the window layout so that a later run finds it.

#include "frame/zr_command_bars.h"

#include <QPixmap>
#include <QString>

#include <span>
#include <vector>

namespace ui {
class PropExchange;
}

class CZRAppCustomToolBar : public CZRToolBar {
public:
    CZRAppCustomToolBar(ui::CommandBars* owner, unsigned barId)
        : CZRToolBar(owner, ui::CommandBar::Kind::ToolBar, barId) {}

    // The add-on's keys of the bar; the bar's place, buttons and visibility are the layout's.
    void DoPropExchange(ui::PropExchange& exchange);

    QString m_strApplicationKey;
    QString m_strToolbarName;
    int m_nSavedVisible = -1; // the visibility a layout gave it, -1 when none
    bool m_bUsed = false;     // its add-on has claimed it in this run
};

inline constexpr unsigned kFirstAppToolBarId = 21000, kLastAppToolBarId = 30999;
// Every side, floating and hidden wrapping.
inline constexpr unsigned kAppToolBarDocking = 63;
// Where an add-on asks its toolbar to go; any other value docks it at the top, right of the bar
// with that id.
inline constexpr unsigned kDockAppToolBarLeft = 59420, kDockAppToolBarRight = 59421,
                          kDockAppToolBarBottom = 59422, kDockAppToolBarFloating = 59423;

// The first id from 21000 up that the add-on toolbars leave free while theirs run on without a
// gap; 0 when that is past 30999.
unsigned NextAppToolBarId(std::vector<unsigned> taken);

std::vector<CZRAppCustomToolBar*> AppToolBars(const ui::CommandBars& bars);
// The last add-on toolbar with that key and name, null when there is none.
CZRAppCustomToolBar* FindAppToolBar(const ui::CommandBars& bars, const QString& key, const QString& name);

// Cuts the small strip into 16-pixel images, one per id in order, and a large strip into as many
// images of its own size; false when the small strip is narrower than one image.
bool SetCommandBitmapImages(ui::ImageManager& images, std::span<const unsigned> ids, const QPixmap& small,
                            const QPixmap& large);
// A command's image from a small and a large picture; null ones are left out.
void SetCommandImage(ui::ImageManager& images, unsigned id, const QPixmap& small, const QPixmap& large);

// The proxy's add-on toolbars (0 when the bar cannot be made) on the frame's command bars.
unsigned CreateAppToolBar(ui::CommandBars& bars, const QString& key, const QString& name,
                          unsigned smallBitmap, unsigned largeBitmap, std::span<const unsigned> buttons,
                          bool visible, unsigned dockPosition);
unsigned CreateAppToolBarWithButtons(ui::CommandBars& bars, const QString& key, const QString& name,
                                     std::span<const unsigned> buttons, bool visible);
