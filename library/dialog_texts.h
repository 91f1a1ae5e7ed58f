#pragma once
// Numbers of the texts of the workspace, view-options and libraries dialogs.

namespace dlgtext {
inline constexpr unsigned AllWorkspaces = 2250, FileCount = 2261, GroupInfo = 2262, LibraryNameTaken = 2263,
                          LibraryInGroup = 2264, NoLibraryName = 2265, GroupNameTaken = 2266,
                          ChooseFolder = 2267, NewGroupInfo = 2268, FolderNotMade = 2270, MakeFolder = 2271,
                          Group = 2272, Library = 2273, UnusableName = 2274;
// The display modes' entries: the tree, then the four list views.
inline constexpr unsigned DisplayTree = 12607;
// Titles of the libraries dialog's columns.
inline constexpr unsigned ColumnName = 10459, ColumnWorkspace = 11653, ColumnFolder = 10460,
                          ColumnPath = 11650;

// Titles.
inline constexpr unsigned InsertTypeTitle = 43101, GroupTitle = 43102, LibraryTitle = 43103,
                          WorkspaceTitle = 43104, OptionsTitle = 43105, LibrariesTitle = 43106,
                          ReplaceTitle = 43107;
// Labels.
inline constexpr unsigned Name = 43110, Comment = 43111, Folder = 43112, NewLibrary = 43113, Choose = 43114,
                          Author = 43115, Company = 43116, File = 43117, DrawingExtensions = 43120,
                          PictureExtensions = 43121, DoubleClick = 43122, Preview = 43123, Placement = 43124,
                          HideGroups = 43125, ShowPictures = 43126, FileModeFirst = 43127, Display = 43130,
                          ActionFirst = 43131, PreviewFirst = 43134, PlacementFirst = 43137,
                          Properties = 43140, Replace = 43141, Open = 43142, Find = 43143,
                          ReplaceWith = 43144, FileModes = 43145, Workspaces = 43146;
} // namespace dlgtext
