#pragma once
// Numbers of the texts of user commands and the user tools dialogs.

namespace usertext {

// The kinds: the lines of Add's menu (41694 is also the macro kind's text in the list).
inline constexpr unsigned AddMacro = 41694, AddProgram = 41695, AddDocument = 41696, AddFolder = 41697,
                          AddLibrary = 41698;
inline constexpr unsigned NewCommandPrompt = 41699;
inline constexpr unsigned CommandsFilter = 41700, IconsFilter = 40728, DrawingsFilter = 10815,
                          ProgramFilter = 10830;
inline constexpr unsigned UserCommandsCategory = 41693;
// Formatted with the program's path.
inline constexpr unsigned ProgramNotExecutable = 10238, ProgramNotStarted = 10234;

// The dialogs' own texts.
inline constexpr unsigned ToolsTitle = 43200, ProgramTitle = 43201, LibraryTitle = 43202;
inline constexpr unsigned PromptLabel = 43203, TooltipLabel = 43204, IconLabel = 43205, ProgramLabel = 43206,
                          ArgumentsLabel = 43207, WaitForProgram = 43208, LibraryLabel = 43209,
                          ModeLabel = 43210, Browse = 43211;
inline constexpr unsigned AddButton = 43212, EditButton = 43213, DeleteButton = 43214, RunButton = 43215,
                          ExportButton = 43216, ImportButton = 43217;
// %1: the file, %2: why.
inline constexpr unsigned ImportFailed = 43218, ExportFailed = 43219;
inline constexpr unsigned LibraryModes[] = {43220};

} // namespace usertext
