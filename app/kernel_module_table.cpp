/*
 * Decides which kernel modules an edition needs, checks their versions and loads them.
 * LoadKernelModules walks the table in order, picks rows by edition mask, and loads a library only
 * after CheckModuleVersion has accepted its file.
 */
#include "app/kernel_module_table.h"

#include "app/edition.h"
#include "platform/core/shared_library.h"
#include "platform/core/user_interaction.h"

namespace {

constexpr unsigned kModuleMajor = 12;
constexpr unsigned kModuleBuild = 57;

constexpr char kIncorrectVersion[] = "Incorrect Version of %1.dll";
constexpr char kCannotLoad[] = "Cannot load module %1.dll";

QString LibraryPath(const QString& baseName, const QString& folder) {
    return folder + '/' + baseName + kLibrarySuffix;
}

void ReportModuleFailure(const char* format, const QString& name, const QString& caption) {
    platform::ShowMessageBox(QString(format).arg(name), caption, platform::MessageButtons::Ok,
                             platform::MessageIcon::Error);
}

} // namespace

// A row applies when its mask shares a bit with the edition code: 0x728 lacks kEdC (4), so that
// edition skips ZR3DEdit but loads ZR3DObjects, whose mask 0x72C has the bit.
const std::array<KernelModuleDesc, kKernelModuleCount> KernelModuleTable = {{
    {L"ZR3DObjects", 0x72C},
    {L"ZR2DAnnotate", 0x77F},
    {L"ZRTEXT", 0x77F},
    {L"ZR2DLT", 0x77F},
    {L"ZR2DEdit", 0x77E},
    {L"ZRBOM", 0x77E},
    {L"ZR3DSE", 0x72C},
    {L"ZR3DEdit", 0x728},
    {L"OstrelDocumentConverter", 0x7FE},
}};

bool IsExpectedModuleVersion(const platform::FileVersion& version) {
    return (version.ms >> 16) == kModuleMajor && (version.ms & 0xFF) == 0 &&
           (version.ls >> 16) == kModuleBuild && (version.ls & 0xFF) == 0;
}

// A file whose version cannot be read fails too, so LoadKernelModules reports it as an incorrect
// version, not as a failed load.
bool CheckModuleVersion(const QString& baseName, const QString& folder) {
    const auto version = platform::ReadFileVersion(LibraryPath(baseName, folder));
    return version && IsExpectedModuleVersion(*version);
}

QStringList ModulesOfEdition(unsigned editionCode) {
    QStringList names;
    for (const KernelModuleDesc& row : KernelModuleTable)
        if (row.editionMask & editionCode)
            names << QString::fromWCharArray(row.name);
    return names;
}

ModuleLoadResult LoadKernelModules(unsigned editionCode, const QString& caption, const QString& folder) {
    ModuleLoadResult result;
    for (const KernelModuleDesc& row : KernelModuleTable) {
        if (!(row.editionMask & editionCode))
            continue;
        const QString name = QString::fromWCharArray(row.name);
        if (!CheckModuleVersion(name, folder)) {
            ReportModuleFailure(kIncorrectVersion, name, caption);
        } else if (!platform::SharedLibrary::Load(LibraryPath(name, folder)).IsLoaded()) {
            ReportModuleFailure(kCannotLoad, name, caption);
        } else {
            result.loaded << name;
            continue;
        }
        // Reached only after a failure. A tolerated one leaves succeeded true, so only the loaded
        // list shows what is absent; a fatal one keeps the names loaded before it.
        if (editionCode != edition::kFallback && !(row.editionMask & edition::kOptional)) {
            result.succeeded = false;
            return result;
        }
    }
    return result;
}
