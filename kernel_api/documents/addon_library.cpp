/*
 * Turns a library name into one definite path and loads the file there after comparing the version
 * it carries with the kernel's. Both steps return an empty result on failure and put the reason in
 * `error`, which may be null and is left untouched on success.
 */
#include "kernel_api/documents/addon_library.h"

#include "kernel_api/kernel_version.h"
#include "platform/core/program_folder.h"

#include <QDir>
#include <QFileInfo>

QString AddOnFolder() {
    return platform::AppendProgramPath(QStringLiteral("AddOns"));
}

QString LibraryPathOf(const QString& name, const QString& bareFolder, QString* error) {
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    // "." and ".." hold no slash but name folders, so they are refused by name; "sub/a.so" fails
    // on its slash.
    if (!name.isEmpty() && !name.contains('/') && name != QLatin1String(".") && name != QLatin1String(".."))
        return QDir(bareFolder).filePath(name);
    if (error)
        *error = QStringLiteral("\"%1\" is not a full path: a library is named by its full path, or by its "
                                "file name alone for one in \"%2\".")
                     .arg(name, bareFolder);
    return {};
}

namespace {

QString VersionText(const platform::FileVersion& v) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(v.ms >> 16)
        .arg(v.ms & 0xFFFF)
        .arg(v.ls >> 16)
        .arg(v.ls & 0xFFFF);
}

bool IsKernelVersion(const platform::FileVersion& v) {
    return (v.ms >> 16) == kernel::kVersionMajor && (v.ls >> 16) == kernel::kVersionBuild;
}

} // namespace

platform::SharedLibrary LoadVersionedLibrary(const QString& path, QString* error) {
    QString reason;
    // The checks come before the load because loading already runs the library's initialisers.
    if (!QFileInfo(path).isFile()) {
        reason = QStringLiteral("The library \"%1\" is not there.").arg(path);
    } else if (const auto version = platform::ReadFileVersion(path); !version) {
        reason = QStringLiteral("\"%1\" is not a library of this program: it carries no version.").arg(path);
    } else if (!IsKernelVersion(*version)) {
        reason = QStringLiteral("\"%1\" has version %2; this program needs %3.%4.%5.")
                     .arg(path, VersionText(*version))
                     .arg(kernel::kVersionMajor)
                     .arg(kernel::kVersionMinor)
                     .arg(kernel::kVersionBuild);
    } else {
        QString loadError;
        platform::SharedLibrary library = platform::SharedLibrary::Load(path, &loadError);
        if (library.IsLoaded())
            return library;
        reason = QStringLiteral("\"%1\" does not load: %2").arg(path, loadError);
    }
    if (error)
        *error = reason;
    return {};
}
