// A session bus daemon of a test's own, so that the program under test and its callers meet there
// and nothing of the machine's own session is touched.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <csignal>

// Ended by its process id.
class SessionBus {
public:
    SessionBus() {
        m_daemon.setProgram(QStandardPaths::findExecutable("dbus-daemon"));
        m_daemon.setArguments({"--session", "--nofork", "--print-address"});
        if (m_daemon.program().isEmpty())
            return;
        m_daemon.start();
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~SessionBus() {
        if (m_daemon.processId() > 0)
            ::kill(pid_t(m_daemon.processId()), SIGTERM);
        m_daemon.waitForFinished(5000);
    }
    // Empty when no daemon could be started.
    const QString& Address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
