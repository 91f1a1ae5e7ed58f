#pragma once
// A drawing's annotation index: the list of its annotation drawings, kept beside the drawing as
// "<drawing name>.gri" (an INI file in UTF-8), and kept in step with the PDM repository when the
// drawing is a working copy.

#include "kernel_api/cartula_api.h"

#include <QString>

#include <optional>

// The index file of a drawing: its last extension replaced by ".gri", or ".gri" appended; empty
// for an empty path.
QString AnnotationIndexPath(const QString& drawingPath);

// The full path of an annotation file as an index names it, when it is a ".grn" file inside the
// drawing's folder (no "..", absolute path or symbolic link leading out); none otherwise.
std::optional<QString> AnnotationFileInFolder(const QString& file, const QString& drawingFolder);

enum class AnnotationIndexRead {
    Missing, // no index file: an empty list
    Read,
    Refused, // it names a file outside the drawing's folder: an empty list, and it is never written over
};
// The list an index file holds, without the PDM layer and without a word to the user.
AnnotationIndexRead ReadAnnotationIndexFile(const QString& indexPath, ZRAnnotationList& list);

// The kernel's road (application proxy 126): fills the list from the drawing's index, after the
// PDM layer brought its working copy up to date. A refused index is said once.
AnnotationIndexRead ReadAnnotationIndex(ZRAnnotationList& list, const QString& drawingPath);

// Writes the list into the drawing's index whole (after checking it out of the PDM repository,
// before adding a new one there), or removes the index for an empty list. False (after saying
// why) when nothing was written or removed.
bool WriteAnnotationIndex(const QString& drawingPath, const ZRAnnotationList& list);

// Whether the index may be used outside the PDM layer: true for a drawing outside the
// repository.
bool CanOpenAnnotationIndex(const QString& drawingPath);
