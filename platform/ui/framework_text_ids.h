#pragma once
// Numbers of the texts the framework itself shows (resources/texts/framework.txt).

namespace ui::text {
inline constexpr unsigned FailedToLaunchHelp = 61703;
inline constexpr unsigned AskToSave = 61704;     // %1: the document's title
inline constexpr unsigned OpenCaption = 61440;   // caption of the open chooser
inline constexpr unsigned SaveAsCaption = 61445; // caption of the save chooser
} // namespace ui::text
