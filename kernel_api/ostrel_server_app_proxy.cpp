#include "kernel_api/ostrel_server_app_proxy.h"

#include "platform/core/program_folder.h"

// The kernel's own answers for the operations a program may leave as they are.

QString OstrelServerAppProxy::BuildDate() {
    return QStringLiteral(__DATE__);
}

QString OstrelServerAppProxy::GetProfileFileExtension() {
    return QStringLiteral("env");
}

QString OstrelServerAppProxy::GetWindowsProfileCurrentSectionName() {
    return QStringLiteral("Default");
}

void OstrelServerAppProxy::GetApplicationsIniPath(QString* path) {
    if (path)
        *path = platform::AppendProgramPath(QStringLiteral("Applications.ini"));
}
