#pragma once

// Numbers of the translator's own resources: the progress dialog and its two bars.

namespace iges {

inline constexpr int IDD_PROGRESS = 694;
inline constexpr int IDC_PROGRESS_FILE = 3528;
inline constexpr int IDC_PROGRESS_ENTITIES = 3529;

} // namespace iges

namespace iges {

// Shown when an import converted nothing and nothing failed.
inline constexpr int IDS_NOTHING_CONVERTED = 40534;

} // namespace iges
