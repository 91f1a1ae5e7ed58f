#include "app/instance_channel.h"

#include "platform/core/private_folder.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kSocketName[] = "/instance";
constexpr char kAccepted[] = "ok\n";
constexpr char kRefused[] = "refused\n";
// A sender that connects and then says nothing is dropped after this long.
constexpr int kReadTimeoutMs = 5000;

// A socket descriptor, closed with its owner.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : m_fd(fd) {}
    Socket(Socket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Socket& operator=(Socket&&) = delete;
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// The address of a socket file; false when the path does not fit.
bool AddressOf(const QString& path, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

Socket StreamSocket(int flags = 0) {
    return Socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
}

// A blocking connection to the socket at `path` whose sends and receives each give up after
// `timeoutMs`; an invalid socket when nobody listens there.
Socket ConnectTo(const QString& path, int timeoutMs) {
    sockaddr_un address;
    Socket socket = StreamSocket();
    if (socket.fd() < 0 || !AddressOf(path, address))
        return {};
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    return socket;
}

bool SendAll(int fd, const QByteArray& bytes) {
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// A listening socket at `path`, reachable by this user alone: it is made in a folder of its own and
// moved into place with its mode already set, so nobody else can connect in between.
Socket ListenAt(const QString& path, int backlog) {
    sockaddr_un address;
    if (!AddressOf(path, address)) // senders could not reach it
        return {};
    QTemporaryDir staging(path);
    const QString stagingPath = staging.filePath(QStringLiteral("s"));
    Socket socket = StreamSocket(SOCK_NONBLOCK);
    if (!staging.isValid() || socket.fd() < 0 || !AddressOf(stagingPath, address))
        return {};
    const QByteArray staged = QFile::encodeName(stagingPath);
    if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket.fd(), backlog) != 0 || ::chmod(staged.constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::rename(staged.constData(), QFile::encodeName(path).constData()) != 0)
        return {};
    return socket;
}

// One sender: its line is read as it comes, answered, and the connection closed.
class Connection : public QObject {
public:
    using Answer = std::function<QByteArray(const QByteArray& line)>;

    Connection(Socket socket, Answer answer, QObject* parent)
        : QObject(parent), m_socket(std::move(socket)), m_answer(std::move(answer)),
          m_notifier(m_socket.fd(), QSocketNotifier::Read) {
        connect(&m_notifier, &QSocketNotifier::activated, this, &Connection::Read);
        QTimer::singleShot(kReadTimeoutMs, this, &Connection::Drop);
    }

private:
    void Drop() {
        m_notifier.setEnabled(false);
        deleteLater();
    }

    // Reads what has come; a line longer than the limit is refused, a sender that goes on without
    // a line break past it, or goes away without one, is dropped unanswered.
    void Read() {
        char chunk[4096];
        while (!m_received.contains('\n') && m_received.size() <= kMaxInstanceMessageBytes) {
            const qsizetype room = kMaxInstanceMessageBytes + 1 - m_received.size();
            const ssize_t n =
                ::recv(m_socket.fd(), chunk, size_t(std::min<qsizetype>(room, sizeof chunk)), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0)
                return Drop();
            m_received.append(chunk, n);
        }
        const qsizetype end = m_received.indexOf('\n');
        if (end < 0)
            return Drop();
        const QByteArray answer = m_answer(m_received.left(std::min(end + 1, kMaxInstanceMessageBytes)));
        ::send(m_socket.fd(), answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        Drop();
    }

    Socket m_socket;
    Answer m_answer;
    QSocketNotifier m_notifier;
    QByteArray m_received;
};

} // namespace

QString InstanceSocketPath() {
    const QString folder = platform::PrivateTempFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1String(kSocketName);
}

HandOver HandToRunningInstance(const QString& command, int timeoutMs) {
    const QString path = InstanceSocketPath();
    if (path.isEmpty())
        return HandOver::NoInstance;
    const Socket socket = ConnectTo(path, timeoutMs);
    if (socket.fd() < 0 || !SendAll(socket.fd(), command.toUtf8() + '\n'))
        return HandOver::NoInstance;
    QByteArray answer;
    char chunk[64];
    while (!answer.contains('\n') && answer.size() < 64) {
        const ssize_t n = ::recv(socket.fd(), chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(chunk, n);
    }
    // An instance that took the line but died before answering may or may not have opened it;
    // starting anew is the safer guess.
    if (!answer.contains('\n'))
        return HandOver::NoInstance;
    return answer == kAccepted ? HandOver::Done : HandOver::Refused;
}

InstanceChannel::InstanceChannel(Handler handler) : m_handler(std::move(handler)) {}

InstanceChannel::~InstanceChannel() {
    Close();
}

void InstanceChannel::Close() {
    if (!m_listener)
        return;
    ::close(int(m_listener->socket()));
    m_listener.reset();
    QFile::remove(m_path);
}

bool InstanceChannel::Listen(const QString& path) {
    const QString socketPath = path.isEmpty() ? InstanceSocketPath() : path;
    if (socketPath.isEmpty())
        return false;
    if (ConnectTo(socketPath, 500).fd() >= 0)
        return false; // another instance answers there
    Close();
    QFile::remove(socketPath); // left by an instance that ended
    Socket socket = ListenAt(socketPath, 8);
    if (socket.fd() < 0)
        return false;
    m_path = socketPath;
    m_listener = std::make_unique<QSocketNotifier>(socket.release(), QSocketNotifier::Read);
    connect(m_listener.get(), &QSocketNotifier::activated, this, &InstanceChannel::Accept);
    return true;
}

bool InstanceChannel::IsListening() const {
    return m_listener != nullptr;
}

void InstanceChannel::Accept() {
    for (;;) {
        Socket socket(::accept4(int(m_listener->socket()), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (socket.fd() < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        new Connection(
            std::move(socket), [this](const QByteArray& line) { return Answer(line); }, this);
    }
}

QByteArray InstanceChannel::Answer(const QByteArray& line) {
    QString command;
    if (line.endsWith('\n')) {
        const QByteArray body = line.chopped(1);
        command = QString::fromUtf8(body);
        // Bytes that are not UTF-8 do not come back as they went in: refuse them.
        if (command.toUtf8() != body)
            command.clear();
    }
    const bool accepted = IsWellFormedDdeCommand(command);
    if (accepted)
        QTimer::singleShot(0, this, [this, command] { m_handler(command); });
    return accepted ? kAccepted : kRefused;
}
