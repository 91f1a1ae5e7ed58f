#pragma once
// Indices of the kernel's integer options (ZROptions) that the program reads and writes.

namespace opt {
inline constexpr int PdmMode = 142;         // 0 off, 2 the PDM integration layer
inline constexpr int PdmVersion = 144;      // the PDM product's version
inline constexpr int PdmPanesShown = 145;   // non-zero once PDM mode was on and showed its panes
inline constexpr int PanelToggle149 = 149;  // a panel switch of the kernel's, toggled by command 1965
inline constexpr int LinkUpdateFirst = 251; // 251 and 252: 0 while callers update links themselves
inline constexpr int LinkUpdateSecond = 252;
inline constexpr int ConstructionBaseMode = 267; // cleared when the construction-base mode goes off
inline constexpr int WorkplaneSketchSet = 306;   // which of the two workplane sets the main bar shows
inline constexpr int FirstSnap = 160;            // the fourteen object snaps, 160 to 173, 1 on
inline constexpr int LastSnap = 173;
inline constexpr int AutoSaveOn = 205;      // non-zero: autosave runs
inline constexpr int AutoSaveMinutes = 206; // autosave interval
inline constexpr int DynamicToolbar = 284;  // the floating object toolbar shows for a selected object
inline constexpr int DynamicToolbarTransparency = 285; // it fades as the pointer moves away
inline constexpr int ShowStartPage = 289;              // the start page at a plain start
inline constexpr int RecentFileCount = 291;            // size of the recent-file list
inline constexpr int HalftonePictures = 296;           // non-zero: zoomed pictures are drawn smoothed
inline constexpr int ReopenDocuments = 294; // non-zero: the drawings open at the close open at the next start
inline constexpr int AnnotationPrototypeText = 154; // the prototype of annotation drawings
// Text options (ZROptions::GetText).
inline constexpr int UserNameText = 138;        // the user's name
inline constexpr int OrganizationText = 139;    // the user's organisation
inline constexpr int SupportFormFileText = 141; // the support request's form, empty: the shipped one
inline constexpr int TemplateFolderText = 150;  // 150 the first prototype folder, 151 the second
inline constexpr int PrototypeNameText = 152;   // 152 the prototype of kind 0, 153 of kind 1
} // namespace opt
