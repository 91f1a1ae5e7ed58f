#pragma once

#include "kernel_api/drawing/drawing_content.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// The ".grb" drawing file: a versioned text format (see GRB_FORMAT.md). Reading is strict:
// anything but a whole, sound drawing of a version we know gives an error and no content.
// Writing is whole or not at all.

inline constexpr char kGrbMagic[] = "OSTREL-GRB";
inline constexpr int kGrbVersion = 5;
// Drawings that need nothing of the later versions are still written in the earliest one that
// holds them, so their text stays what that version wrote: without summary information and
// tables version 1, with summary information but no tables version 2.
inline constexpr int kGrbVersionWithoutSummary = 1;
inline constexpr int kGrbVersionWithoutTables = 2;
// Version 4 adds element names; a drawing without named elements is written in version 3 or below.
inline constexpr int kGrbVersionWithoutNames = 3;
// Version 5 adds named views and element groups.
inline constexpr int kGrbVersionWithoutViews = 4;
// Larger files are refused before they are read into memory.
inline constexpr qint64 kMaxGrbFileSize = 64 * 1024 * 1024;

enum class GrbError {
    None,
    CannotOpen,
    TooLarge,
    NotADrawing,
    NewerVersion,
    Damaged,
    Truncated,
    CannotWrite,
    InvalidContent,
};

struct GrbStatus {
    GrbError error = GrbError::None;
    int line = 0;    // the line at fault, 1-based; 0 when none
    QString message; // a sentence for the user
    bool ok() const { return error == GrbError::None; }
};

struct GrbReadResult {
    std::optional<DrawingContent> content; // set only when status is ok
    GrbStatus status;
};

QByteArray serializeGrb(const DrawingContent& content);
GrbReadResult parseGrb(QByteArrayView data);

GrbReadResult readGrbFile(const QString& path);
// beforeCommit runs once the new text is written, before it replaces the old file;
// returning false abandons the save and leaves the old file as it was.
GrbStatus writeGrbFile(const DrawingContent& content, const QString& path,
                       const std::function<bool()>& beforeCommit = {});

// A drawing file we cannot save back: the file, or its folder (the save writes a new file
// beside it), is not writable for us.
bool isGrbFileReadOnly(const QString& path);
