#pragma once
// A bar's controls kept in a property exchange as the user shaped them: each control's kind, id,
// class, caption, group mark, style, image, visibility and tab category, and the controls of a
// popup at any depth; with the images the user brought, so they come back under the same ids.

#include "platform/ui/command_bars.h"
#include "platform/ui/prop_exchange.h"

#include <set>

namespace ui {

// Stores the bar's controls into the section.
void storeControls(const CommandBar& bar, PropExchange& section);
// Replaces the bar's controls by the section's, made by the bars' control factory; false, with
// the bar unchanged, when the section holds no control list.
bool loadControls(CommandBar& bar, PropExchange& section);
// Whether the section holds a control list.
bool hasControls(PropExchange& section);

// The image ids of the bars' controls that the user brought (not a command's own image).
std::set<unsigned> userIconIds(const std::vector<const CommandBar*>& bars);
// Each image of the ids as a PNG; a stored image that does not read is left out.
void storeUserIcons(const ImageManager& images, const std::set<unsigned>& ids, PropExchange& section);
void loadUserIcons(ImageManager& images, PropExchange& section);

} // namespace ui
