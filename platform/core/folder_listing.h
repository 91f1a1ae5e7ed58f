#pragma once
// Listing a folder's files by the start and end of their names.

#include <QDir>
#include <QFileInfoList>
#include <QStringView>

namespace platform {

// The files of `folder` whose names begin with `prefix` and end with `suffix`, letter case aside,
// as QDir's name filter `prefix*suffix` matches them, in the order `sort` gives. A name filter
// compiles a regular expression at each listing; folders listed at every start use this instead.
QFileInfoList FilesNamed(const QDir& folder, QStringView prefix, QStringView suffix,
                         QDir::SortFlags sort = QDir::Name);

} // namespace platform
