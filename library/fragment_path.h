#pragma once
// Filling the fragment record that the library browser hands to the main frame.

#include "kernel_api/fragment_path.h"

#include <QString>

class CZRLibrary;

// The record's full path becomes the path; with a library, its reference becomes "<" name ">"
// sub-folder and the path's file name. Without a library the reference is left as it is.
void SetFragmentPath(const QString& fullPath, const CZRLibrary* library, const QString& subFolder,
                     CFragmentPath* record);
