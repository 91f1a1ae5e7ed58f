#pragma once
// The library browser's order of items (numbered names by their numbers: Part2 before Part10)
// and the small file helpers its windows share.

#include "platform/ui/tree_ctrl.h"
#include "platform/ui/wait_cursor.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class CWSGItemData;

// Negative: a first, 0 equal, positive: b first. Names without a number suffix that are equal
// compare "first" both ways; sorts take an order only where both ways agree.
int CompareItemNames(const QString& a, const QString& b);
// Groups and workspaces, then libraries, then drawings and other files, then pictures;
// reverse inverts it.
int CompareLibraryItems(const CWSGItemData* a, const CWSGItemData* b, bool reverse = false);
// In the order of CompareLibraryItems; items that order does not tell apart keep their order.
void SortLibraryItems(std::vector<CWSGItemData*>& records);
// The first sibling after `previous` (the parent's first child without one) of that text; the
// comparison ignores case unless asked not to.
ui::TreeItem FindChildByText(const ui::TreeCtrl& tree, ui::TreeItem parent, ui::TreeItem previous,
                             const QString& text, bool caseSensitive);
// The names of the ".ico" files among a folder's files: a drawing's own icon lies beside it, and
// one listing tells for all the folder's drawings what a look-up per drawing would.
QSet<QString> IconFileNames(const QFileInfoList& files);
// The folder's "icon.ico" or "library.ico"; looked for in the PDM repository too when neither is
// there. Null when none is found.
QIcon LoadFolderIcon(const QString& folder, int size);
// A name for a copy that no file has yet: "a.grb" gives "a1.grb", "part7.grb" gives "part8.grb".
// None for a path without a folder or an extension.
std::optional<QString> MakeFreeFileName(const QString& path);

using ui::WaitCursor;
