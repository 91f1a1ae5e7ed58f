#pragma once
// The palettes of the toolbars: a button whose popup holds a group of commands, torn off into a
// toolbar of its own; and the fixed palettes made by their own ids.

#include <memory>
#include <span>
#include <vector>

namespace ui {
class CommandBar;
class Control;
} // namespace ui

struct PaletteGroup {
    unsigned head = 0; // also the text of the palette's caption
    std::vector<unsigned> members;
};

// Reads a table of groups, each a head, its members and 0; a 1255 where a head should stand is
// skipped.
std::vector<PaletteGroup> ReadPaletteGroups(std::span<const unsigned> table);
// The group a head or member id belongs to, null for other ids.
const PaletteGroup* FindPaletteGroup(unsigned id);

// The spacer button that ends a palette, so that a torn-off palette keeps room.
inline constexpr unsigned kPaletteSpacer = 1202;
// The palette whose torn-off bar is laid out anew.
inline constexpr unsigned kGridPalette = 1341;

// Whether a toolbar makes a palette for the id (so a layout can make it again by its id).
bool IsPaletteId(unsigned id);
// The palette button of that id on a toolbar, null when the id is no palette's.
std::unique_ptr<ui::Control> CreatePalette(ui::CommandBar* toolBar, unsigned id);
// A palette's popup is about to show: the grid palette's widths follow the button size.
void OnPalettePopupOpened(ui::CommandBar& popup);
// A palette became a toolbar: the spacer goes, and the grid palette gets its own buttons.
void OnPaletteTornOff(ui::CommandBar& bar);
