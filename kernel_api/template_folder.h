#pragma once
// The prototype folder as the user's own: a shipped one in the program folder is copied to the
// user's data folder before the user adds to it.

#include <QString>

// Copies the first prototype folder into the user's data folder and points both prototype folder
// options at the copy. A prototype the user already has there is kept, not overwritten. False,
// with the options unchanged and nothing left of the copy, when any of it cannot be copied.
bool CopyTemplateFolderToUser();

// The path with its leading folder `from` replaced by `to`; unchanged when it does not lie in `from`.
QString MovePathToFolder(const QString& path, const QString& from, const QString& to);
