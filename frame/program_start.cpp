/*
 * Starts an external program, either detached or with a wait that keeps the interface alive. A
 * waiting start launches the process first, then disables the main window and runs a local event
 * loop until the process finishes, fails or the application quits.
 */
#include "frame/program_start.h"

#include "platform/ui/window.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

QStringList SplitProgramArguments(const QString& arguments) {
    return QProcess::splitCommand(arguments);
}

namespace {

// The main window stays disabled only while the wait lasts, whichever way it ends.
class DisabledMainWindow {
public:
    // Without a main window the guard does nothing.
    DisabledMainWindow() : m_window(ui::mainWindow() ? ui::mainWindow()->widget() : nullptr) {
        if (m_window)
            m_window->setEnabled(false);
    }
    ~DisabledMainWindow() {
        if (m_window)
            m_window->setEnabled(true);
    }
    DisabledMainWindow(const DisabledMainWindow&) = delete;
    DisabledMainWindow& operator=(const DisabledMainWindow&) = delete;

private:
    QWidget* m_window;
};

} // namespace

ProgramStart StartProgram(const QString& program, const QStringList& arguments, bool wait) {
    const QFileInfo file(program);
    // A directory can carry the executable bit too, hence the test for a file. A bare name is
    // looked up in the current directory, not along the search path.
    if (!file.isFile() || !file.isExecutable())
        return ProgramStart::NotExecutable;
    if (!wait)
        return QProcess::startDetached(file.absoluteFilePath(), arguments) ? ProgramStart::Started
                                                                           : ProgramStart::FailedToStart;
    // Not parented and not deleted while it runs: a program the user started outlives a quit.
    auto* process = new QProcess;
    process->setProgram(file.absoluteFilePath());
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // A program that reads its standard input meets the end of it at once instead of waiting for
    // text.
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    // -1 means no time limit.
    if (!process->waitForStarted(-1)) {
        delete process;
        return ProgramStart::FailedToStart;
    }
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    {
        DisabledMainWindow disabled;
        // The program may have ended before the signals were connected; the loop would then have
        // nothing to end it.
        if (process->state() != QProcess::NotRunning)
            loop.exec();
    }
    if (process->state() != QProcess::NotRunning) {
        // The application quits: the loop ended before the program did.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return ProgramStart::Quitting;
    }
    // The exit code is not looked at: a program that ran and reported an error still gives
    // Started.
    delete process;
    return ProgramStart::Started;
}
