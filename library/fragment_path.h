#pragma once
// The fragment-insertion request that the library browser hands to the main frame.

#include "kernel_api/cartula_api.h"

#include <QString>

#include <map>

class CZRLibrary;

class CFragmentPath {
public:
    CartulaHandle m_pdmHandle;
    QString m_fullPath;
    QString m_libraryReference;
    int m_dropX = 0; // screen coordinates of a drop point
    int m_dropY = 0;
    std::map<QString, QString> m_contextVariables;
};

// Fills the record with the file's full path (a relative name is taken from the current folder)
// and, with a library, the reference "<" library name ">" sub-folder and the file's name.
void SetFragmentPath(CFragmentPath& record, const QString& fileName, const CZRLibrary* library,
                     const QString& subFolder);
