#pragma once
// The record that names one drawing for the kernel when it is opened, inserted as a fragment,
// dropped on a view or selected in a library browser; it travels with wm_ZRCommand. The program
// fills it (SetFragmentPath, library/fragment_path.h); the kernel's drawing views read it.

#include "kernel_api/cartula_api.h"
#include "kernel_api/lite_flag_set.h"

#include <QString>

#include <map>

// Variable values passed with a fragment.
struct CFragmentVariables {
    std::map<QString, double> values;
    bool operator==(const CFragmentVariables&) const = default;
};

class CFragmentPath : public TLiteFlagSet {
public:
    ~CFragmentPath() override = default;
    bool operator==(const CFragmentPath&) const = default;

    CartulaHandle cartulaHandle; // the PDM document, for a PDM insert
    int pointX = 0;              // insertion point in screen coordinates, for a drop on a view
    int pointY = 0;
    QString fullPath;
    // "<" library ">" sub-folder (empty or ending in a separator) file name; empty outside a library.
    QString libraryReference;
    int insertKind = 0; // the PDM message's way of insertion
    std::map<QString, CartulaContextVariableValue> contextVariables;
    CFragmentVariables fragmentVariables;
};

// The room of a path in the record, its terminator included.
inline constexpr qsizetype kMaxFragmentPathLength = 260;

// Request codes of wm_ZRCommand that carry the record.
namespace fragment_request {
inline constexpr unsigned Insert = 1211, Open = 1212, Selected = 1214, InsertSecond = 1216, DropOnView = 1609,
                          DropOther = 1610;
}
