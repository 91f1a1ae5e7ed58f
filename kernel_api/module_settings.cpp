/*
 * Names the settings file after the /proc/self/exe target, so a renamed program uses another file.
 */
#include "kernel_api/module_settings.h"

#include "platform/core/program_folder.h"

#include <QFileInfo>

QString GetModuleSettingsFilePath() {
    const QString program = QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).completeBaseName();
    return platform::AppendProgramPath(program + ".ini");
}
