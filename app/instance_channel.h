#pragma once

#include "app/dde_command.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

// How a program started with a file hands it to the instance already running: a local socket in
// the user's private folder, one shell command per connection, a line each way. Plain POSIX
// sockets: a network library would cost every start its memory for this one socket.

// The socket's path; empty when the private folder cannot be had.
QString InstanceSocketPath();

// A command line longer than this (a path of the longest length, four bytes a character, and
// the verb) is cut off unread.
inline constexpr qint64 kMaxInstanceMessageBytes = 4 * kMaxDdePathLength + 64;

enum class HandOver {
    NoInstance, // nobody listens: this start goes on by itself
    Done,       // the running instance took the command
    Refused,    // it answered, but refused the command
};

// Sends `command` to the running instance and waits up to `timeoutMs` for its answer.
HandOver HandToRunningInstance(const QString& command, int timeoutMs = 3000);

// The running instance's side: takes well-formed shell commands and hands each to the handler
// from the event loop, after the sender has had its answer.
class InstanceChannel : public QObject {
public:
    using Handler = std::function<void(const QString& command)>;

    explicit InstanceChannel(Handler handler);
    ~InstanceChannel() override;

    // Listens at `path` (default InstanceSocketPath()); a socket left by an instance that ended
    // is replaced, one that still answers is not. False when it cannot listen.
    bool Listen(const QString& path = {});
    bool IsListening() const;

private:
    void Accept();
    // The answer to a sender's line ("ok" or "refused"); a taken command goes to the handler from
    // the event loop.
    QByteArray Answer(const QByteArray& line);
    void Close();

    Handler m_handler;
    QString m_path;
    std::unique_ptr<QSocketNotifier> m_listener; // over the listening socket
};
