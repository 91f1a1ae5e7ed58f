#pragma once
// Numbers of the Customize sheet's own texts (resources/texts/frame.txt).

namespace customizetext {

// Page titles.
inline constexpr unsigned ToolbarsPage = 43700, CommandsPage = 43701, KeyboardPage = 43702,
                          OptionsPage = 43703;
// The modes page's buttons and boxes.
inline constexpr unsigned NewMode = 43710, RenameMode = 43711, DeleteMode = 43712, MakeToolbar = 43713,
                          MoveUp = 43714, MoveDown = 43715, AssignShortcut = 43716, RemoveShortcut = 43717,
                          ShowPrompts = 43718, StandardFont = 43719;
// The toolbars page.
inline constexpr unsigned NewToolbar = 43720, RenameToolbar = 43721, DeleteToolbar = 43722,
                          ResetToolbar = 43723, ToolbarName = 43724, DefaultToolbarName = 43725,
                          ResetQuestion = 43726;
// The commands and keyboard pages.
inline constexpr unsigned Categories = 43730, Commands = 43731, DragHint = 43732, CurrentKeys = 43733,
                          NewKey = 43734, Assign = 43735, Remove = 43736, ResetAll = 43737, KeyTaken = 43738,
                          NewMenu = 43739;
// The options page.
inline constexpr unsigned FullMenus = 43740, LargeIcons = 43741, ScreenTips = 43742, TipsWithKeys = 43743,
                          ResetUsage = 43744;
// Button images.
inline constexpr unsigned ImageFiles = 43745, ImageUnreadable = 43746;
} // namespace customizetext
