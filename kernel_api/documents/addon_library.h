#pragma once
// What an add-on library is to the kernel, and how it is found and loaded. The form of the
// description files, of the applications INI file and of the library's entry points is in
// ADDON_FORMAT.md beside this file.
//
// An add-on library exports, with C names:
//   ostrel_file_version (OSTREL_EXPORT_FILE_VERSION): read from the file before any of its code
//     runs; it must be the kernel's major version and build;
//   bool OstrelAddOnStart(const QString& key, QString& error): required; false (with a reason in
//     `error`) when the add-on does not start;
//   void OstrelAddOnCreateTools(const QString& key): optional; its toolbars and menu commands,
//     once the main window exists;
//   void OstrelAddOnRunCommand(int number), int OstrelAddOnCommandState(int number): optional;
//     a managed add-on's commands (state bit 0 enabled, bit 1 checked).

#include "platform/core/shared_library.h"

#include <QString>

using AddOnStartEntry = bool (*)(const QString& key, QString& error);
using AddOnCreateToolsEntry = void (*)(const QString& key);
using AddOnRunCommandEntry = void (*)(int number);
using AddOnCommandStateEntry = int (*)(int number);

inline constexpr char kAddOnStartEntry[] = "OstrelAddOnStart";
inline constexpr char kAddOnCreateToolsEntry[] = "OstrelAddOnCreateTools";
inline constexpr char kAddOnRunCommandEntry[] = "OstrelAddOnRunCommand";
inline constexpr char kAddOnCommandStateEntry[] = "OstrelAddOnCommandState";

// Where bare add-on library names are looked for: "AddOns" in the program folder.
QString AddOnFolder();

// The file a library name means: a full path as it stands, a bare file name in `bareFolder`.
// Anything else (a relative path) is refused: empty, with the reason in `error`. No search path
// and never the current folder.
QString LibraryPathOf(const QString& name, const QString& bareFolder, QString* error);

// Loads the library at `path` once its file shows the kernel's version; not loaded, with the
// reason in `error`, when the file is missing, is no versioned shared object, has another version
// or does not load.
platform::SharedLibrary LoadVersionedLibrary(const QString& path, QString* error);
