#include "app/instance_channel.h"

#include "platform/core/private_folder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

constexpr char kSocketName[] = "/instance";
constexpr char kAccepted[] = "ok\n";
constexpr char kRefused[] = "refused\n";
// A sender that connects and then says nothing is dropped after this long.
constexpr int kReadTimeoutMs = 5000;

} // namespace

QString InstanceSocketPath() {
    const QString folder = platform::PrivateTempFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1String(kSocketName);
}

HandOver HandToRunningInstance(const QString& command, int timeoutMs) {
    const QString path = InstanceSocketPath();
    if (path.isEmpty())
        return HandOver::NoInstance;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return HandOver::NoInstance;
    socket.write(command.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return HandOver::NoInstance;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 64 && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    // An instance that took the line but died before answering may or may not have opened it;
    // starting anew is the safer guess.
    if (!answer.contains('\n'))
        return HandOver::NoInstance;
    return answer == kAccepted ? HandOver::Done : HandOver::Refused;
}

InstanceChannel::InstanceChannel(Handler handler) : m_handler(std::move(handler)) {}

InstanceChannel::~InstanceChannel() {
    if (m_server)
        m_server->close();
}

bool InstanceChannel::Listen(const QString& path) {
    const QString socketPath = path.isEmpty() ? InstanceSocketPath() : path;
    if (socketPath.isEmpty())
        return false;
    {
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(500))
            return false; // another instance answers there
    }
    QLocalServer::removeServer(socketPath);
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(8);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::Accept);
    if (m_server->listen(socketPath))
        return true;
    delete m_server;
    m_server = nullptr;
    return false;
}

bool InstanceChannel::IsListening() const {
    return m_server && m_server->isListening();
}

void InstanceChannel::Accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setReadBufferSize(kMaxInstanceMessageBytes + 1);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        QTimer::singleShot(kReadTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            Read(socket);
    }
}

void InstanceChannel::Read(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxInstanceMessageBytes)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxInstanceMessageBytes + 1);
    QString command;
    if (line.endsWith('\n')) {
        const QByteArray body = line.chopped(1);
        command = QString::fromUtf8(body);
        // Bytes that are not UTF-8 do not come back as they went in: refuse them.
        if (command.toUtf8() != body)
            command.clear();
    }
    const bool accepted = IsWellFormedDdeCommand(command);
    socket->write(accepted ? kAccepted : kRefused);
    socket->flush();
    socket->disconnectFromServer();
    if (accepted)
        QTimer::singleShot(0, this, [this, command] { m_handler(command); });
}
