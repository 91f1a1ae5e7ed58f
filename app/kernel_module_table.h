#pragma once

#include "platform/core/file_version.h"

#include <QString>
#include <QStringList>

#include <array>

// One kernel module library: its base name and the editions that load it.
struct KernelModuleDesc {
    wchar_t name[32];
    unsigned editionMask;
};

inline constexpr std::size_t kKernelModuleCount = 9;
extern const std::array<KernelModuleDesc, kKernelModuleCount> KernelModuleTable;

// Library files in the program folder: the base name and this ending.
inline constexpr char kLibrarySuffix[] = ".so";
inline constexpr char kKernelLibrary[] = "zrkernel";

// The version rule for the kernel and its modules: 12.0.57.0, where only the high 16 bits of
// each word and the low 8 bits of its lower half are compared.
bool IsExpectedModuleVersion(const platform::FileVersion& version);

// True when the library file of that base name in `folder` exports a version that passes the rule.
bool CheckModuleVersion(const QString& baseName, const QString& folder);

// The names of the rows the edition loads, in table order.
QStringList ModulesOfEdition(unsigned editionCode);

struct ModuleLoadResult {
    bool succeeded = true;
    QStringList loaded;
};

// Loads the edition's modules from `folder`. Each failure is reported in a message box with
// `caption`; it ends the loading unless the edition is the fallback or the row is optional.
ModuleLoadResult LoadKernelModules(unsigned editionCode, const QString& caption, const QString& folder);
