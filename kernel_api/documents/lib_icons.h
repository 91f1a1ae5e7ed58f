#pragma once
// The library browser's standard icons and a drawing's own icon.

#include <QIcon>
#include <QString>

#include <vector>

// Appends the standard library icons, in their fixed order (0 workspace ... 14 active PDM workspace).
void LoadStandardLibIcons(std::vector<QIcon>& images);
// The icon stored in a drawing; null, since our drawings store none.
QIcon VekLoadDocIcon(const QString& path, int size);
