#pragma once
// Reading and writing the ".kws" workspace file (KWS_FORMAT.md).

#include "kernel_api/workspace/ws_model.h"

#include <QByteArray>

inline constexpr char kKwsMagic[] = "OSTREL-KWS";
inline constexpr int kKwsVersion = 1;
inline constexpr qint64 kMaxKwsFileSize = 16 * 1024 * 1024;

QByteArray SerializeWorkspace(const CWorkSpace& workspace);
// Fills an empty workspace from the text; false with the line at fault.
bool ParseWorkspace(const QByteArray& text, CWorkSpace& workspace, KwsError& error);
// Reads only whether the file is a workspace this program can read (and so may replace).
bool IsReadableWorkspaceFile(const QString& path, QString* name = nullptr);
