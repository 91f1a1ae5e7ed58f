#pragma once
// Parts of a path as the program and its libraries cut them. Both separators count, so that a
// path written on either system is cut the same way; a drive prefix ("C:") is kept apart.

#include <QString>

// The text after the last backslash; without one, after the last slash; without either, after a
// colon at index 1; otherwise the whole text.
QString GetPathFileName(const QString& path);
// The text after the last "." of the file name, empty when it has none.
QString GetPathFileExtension(const QString& path);
// The path up to and including its last separator (or the drive prefix); empty for a bare name.
QString GetPathFolder(const QString& path);
// The file name without its extension; a name whose only "." is its first character stays whole.
QString GetPathBaseName(const QString& path);
// The folder with a final separator: the one it already uses, "/" when it uses none.
QString AddLastBackslashToDir(const QString& folder);
// `name` in the program folder (mode 0) or in the user's data folder of the program (mode 1); an
// empty name gives the folder itself.
QString ZRAppendProgramPath(const QString& name, int mode);
// True when the path lies below `folder` or is the folder, ignoring case, by whole folder names.
bool IsPathInFolder(const QString& path, const QString& folder);
// True when the path lies in the program folder: the folder itself or below it, ignoring case.
bool IsPathInProgramFolder(const QString& path);
