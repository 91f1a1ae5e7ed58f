#pragma once
// The prototype folders: the template folder, the folders its "order.txt" names and its other
// sub-folders; each holds prototype drawings (".grb") from which new drawings start. The
// prototype dialogs and the start page's prototype tabs share these rules.

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// The prototype folders under `root` (a folder with a final separator): the root, the lines of
// its "order.txt" appended to it as they stand, then its sub-folders not listed yet in name order
// (names compared without regard to case).
std::vector<QString> PrototypeFolders(const QString& root);
// A tab's label: the folder's last name without its last extension.
QString PrototypeFolderLabel(const QString& folder);
// The prototypes of a folder: the names of its ".grb" files without the extension, in name
// order; folders named so are not prototypes.
QStringList PrototypeNames(const QString& folder);
// folder + separator + name + ".grb"; the folder is trimmed of white space at both ends.
QString PrototypeFilePath(const QString& folder, const QString& name);
// A name the user typed for a prototype or a folder: a plain file name, so that it cannot lead
// out of the folder it is joined to.
bool IsPlainFileName(const QString& name);
// `folder` lies strictly inside `root`: the root itself, a path that leads out of it (".."), or
// one through a link is not.
bool IsStrictlyInsideFolder(const QString& folder, const QString& root);

// A prototype's picture at that size: its own icon (its first page), else its preview; null
// when it has neither (a damaged file). Reads without windows, so it may run off the window's
// thread.
QImage PrototypeImage(const QString& path, int size);
