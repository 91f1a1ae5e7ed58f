#pragma once
// Numbers of the library browser and the PDM panes.

namespace res {
inline constexpr unsigned IDS_PDM_DESKTOP = 42154, IDS_PDM_STORAGE = 42155, IDS_PDM_FAVOURITES = 42156;
inline constexpr unsigned IDS_PDM_ASSEMBLY = 42153;
} // namespace res

namespace libraryid {
inline constexpr unsigned MsgPdmFolderClosed = 3393; // kernel message: the PDM folder's pane title
inline constexpr unsigned ToolWindowIcon = 4151;
} // namespace libraryid
