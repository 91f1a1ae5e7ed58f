// A sample text browser: its text is edited in the program's rich-text editor (once the program
// has handed over its call-back), then saved and opened in the desktop's editor for text files,
// started directly, without a shell.
#include "app/text_browser_library.h"
#include "kernel_api/kernel_version.h"
#include "platform/core/file_version.h"
#include "platform/core/private_folder.h"

#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QString>

OSTREL_EXPORT_FILE_VERSION(kernel::kVersionMajor, kernel::kVersionMinor, kernel::kVersionBuild, 0);

namespace {

CreateEnhMetafileCallbackFn g_picture = nullptr;
const TextBrowserRelease* g_release = nullptr;
std::wstring g_text = L"Notes of the sample text browser.";

QString SaveText() {
    const QString folder = platform::PrivateTempFolder();
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("SampleTextBrowser.txt"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QString::fromStdWString(g_text).toUtf8());
    return file.commit() ? path : QString();
}

} // namespace

extern "C" __attribute__((visibility("default"))) void Browse(int) {
    if (g_picture) {
        TextBrowserPicture* picture = g_picture(nullptr, nullptr, &g_text);
        if (!picture)
            return; // the user cancelled
        if (g_release)
            g_release->deletePicture(picture);
    }
    if (const QString path = SaveText(); !path.isEmpty())
        QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

extern "C" __attribute__((visibility("default"))) void
RegistrerCreateEnhMetafileCallback(CreateEnhMetafileCallbackFn callback) {
    g_picture = callback;
}

extern "C" __attribute__((visibility("default"))) void
RegistrerReleaseCallbacks(const TextBrowserRelease* release) {
    g_release = release;
}
