#pragma once

// Numbers of the translator's own resources: the progress dialog and its two bars.

namespace iges {

inline constexpr int IDD_PROGRESS = 694;
inline constexpr int IDC_PROGRESS_FILE = 3528;
inline constexpr int IDC_PROGRESS_ENTITIES = 3529;

} // namespace iges
