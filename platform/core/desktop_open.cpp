/*
 * Starts the opener as a child process and leaves the rest to two signal handlers, which share one
 * failure callback through a shared pointer. Whichever handler ends the attempt also deletes the
 * process object.
 */
#include "platform/core/desktop_open.h"

#include <QCoreApplication>
#include <QProcess>

namespace platform {

void OpenWithDesktop(const QString& target, std::function<void()> failed) {
    // The opener may stay until the program it starts ends; it is never waited for.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({target});
    opener->setStandardInputFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void()>>(std::move(failed));
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, report](QProcess::ProcessError error) {
                         // A crash also emits finished, so only a failed start, after which
                         // finished never comes, is handled here.
                         if (error != QProcess::FailedToStart)
                             return;
                         // The exchange empties the shared callback before running it, so it runs
                         // at most once.
                         if (*report)
                             std::exchange(*report, {})();
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, report](int code, QProcess::ExitStatus status) {
                         if ((code != 0 || status != QProcess::NormalExit) && *report)
                             std::exchange(*report, {})();
                         opener->deleteLater();
                     });
    opener->start();
}

} // namespace platform
