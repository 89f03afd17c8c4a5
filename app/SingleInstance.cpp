/*
 * Lets a later start pass its files to the program already running for the same user and display.
 * joinRunningProgram tries to connect to the socket: where a program answers, it sends one message
 * and waits for a one-byte reply; where nobody is there, it listens itself and returns the
 * InstanceServer. That server gathers each connection's bytes until they decode, replies, and
 * hands the files to the receiver from the event loop. Files that come before SetReceiver wait in
 * waiting_.
 */
#include "SingleInstance.h"

#include "HandOverMessage.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The user's private folder for the socket; empty when it is not safe to use.
std::string privateFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative variable leads to the folder in /tmp, which has the user's id in
    // its name to keep users apart.
    const std::string folder = runtime && *runtime == '/' ? std::string(runtime) + "/tintpad"
                                                          : "/tmp/tintpad-" + std::to_string(::geteuid());
    // The umask may have taken bits away that the owner needs.
    if (::mkdir(folder.c_str(), 0700) == 0)
        ::chmod(folder.c_str(), 0700);
    struct stat made { };
    // A failed mkdir is not looked at, as the folder may exist already; this test decides. lstat
    // does not follow a symbolic link, so a link in the folder's place is refused.
    const bool own = ::lstat(folder.c_str(), &made) == 0 && S_ISDIR(made.st_mode) && made.st_uid == ::geteuid()
        && (made.st_mode & 0777) == 0700;
    return own ? folder : std::string();
}

// The first variable that is set and not empty counts, Wayland's before X11's; with neither, the
// name is empty.
std::string displayName()
{
    for (const char* variable : { "WAYLAND_DISPLAY", "DISPLAY" })
        if (const char* name = std::getenv(variable); name && *name)
            return name;
    return {};
}

// A file name that keeps displays apart: letters, digits, '.', '-' and '_' as
// they are, every other byte as %XX.
std::string fileNameFor(const std::string& display)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name = "display-";
    for (const char c : display) {
        // A plain char may be negative, and the shift would then give an index outside kHex. ":0"
        // comes out as "display-%3A0", and a '/' cannot get into the name.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (plain)
            name += c;
        else
            name += { '%', kHex[byte >> 4], kHex[byte & 0xF] };
    }
    return name;
}

// Never negative, since Qt's waiting functions take -1 as no time limit.
int millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Keeps two programs that start at once from both taking the socket: held,
// when it could be had before the deadline, until released or destroyed.
class StartLock {
public:
    StartLock(const std::string& path, Clock::time_point deadline)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        // The lock is asked for without blocking and tried again every 10 ms, because a blocking
        // flock would not keep to the deadline. Where the file could not be opened, the loop is
        // skipped and the start goes on without the lock.
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || Clock::now() >= deadline) {
                Release();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~StartLock() { Release(); }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

    // Closing the descriptor gives up the lock. The -1 makes a second call harmless, as when the
    // destructor follows an early release.
    void Release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The kernel supplies the user id of the other end, so it does not depend on what the client
// sends.
bool fromThisUser(qintptr descriptor)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::geteuid();
}

std::vector<FileToOpen> absolutePaths(std::vector<FileToOpen> files)
{
    // Relative names are resolved here because the running program may have another current
    // folder.
    for (FileToOpen& file : files) {
        std::error_code failed;
        const std::filesystem::path full = std::filesystem::absolute(file.path, failed);
        // A path that stays relative is refused by the running program.
        if (!failed)
            file.path = full.string();
    }
    return files;
}

// Whether the program at the other end of `socket` took `message` before the deadline.
bool handOver(QLocalSocket& socket, const std::string& message, Clock::time_point deadline)
{
    socket.write(message.data(), static_cast<qint64>(message.size()));
    // Each wait gets just what is left of the one deadline, however many rounds it takes.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(millisecondsLeft(deadline)))
            return false;
    while (socket.bytesAvailable() == 0)
        if (!socket.waitForReadyRead(millisecondsLeft(deadline)))
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == kHandOverTaken;
}

// Listens at `path` in place of whatever is there; none when that fails.
std::unique_ptr<InstanceServer> listenInstead(const QString& path)
{
    // A socket file left by a program that has ended would make listen fail.
    QLocalServer::removeServer(path);
    auto server = std::make_unique<QLocalServer>();
    if (!server->listen(path))
        return nullptr;
    return std::make_unique<InstanceServer>(std::move(server));
}

} // namespace

std::string instanceSocketPath()
{
    const std::string folder = privateFolder();
    return folder.empty() ? std::string() : folder + "/" + fileNameFor(displayName());
}

InstanceServer::InstanceServer(std::unique_ptr<QLocalServer> listening)
    : server_(std::move(listening))
{
    // With the server as context, the connection ends when server_ is destroyed.
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { accept(); });
}

InstanceServer::~InstanceServer() = default;

void InstanceServer::SetReceiver(Receiver receiver)
{
    receiver_ = std::move(receiver);
    // The list is emptied before the receiver runs, so files delivered during a call go into a
    // fresh waiting_ and not into the one being walked.
    for (std::vector<FileToOpen>& files : std::exchange(waiting_, {}))
        receiver_(files);
}

void InstanceServer::accept()
{
    // One signal may stand for several connections, so all that are pending are taken.
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        if (!fromThisUser(client->socketDescriptor())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        // Each connection has its own buffer, kept alive by the lambda that holds it.
        auto received = std::make_shared<std::string>();
        QObject::connect(client, &QLocalSocket::readyRead, client, [this, client, received] { read(*client, *received); });
    }
}

void InstanceServer::read(QLocalSocket& client, std::string& received)
{
    received += client.readAll().toStdString();
    // A message may come in pieces, so everything received so far is decoded anew each time.
    DecodedHandOver decoded = decodeHandOver(received);
    switch (decoded.state) {
    case DecodedHandOver::State::Incomplete: return;
    case DecodedHandOver::State::Malformed:
        client.abort();
        client.deleteLater();
        return;
    case DecodedHandOver::State::Complete: break;
    }
    // Further bytes must not decode again and deliver the files twice.
    QObject::disconnect(&client, &QLocalSocket::readyRead, nullptr, nullptr);
    client.write(&kHandOverTaken, 1);
    // The socket closes once the reply is written; its disconnected signal then deletes it.
    client.disconnectFromServer();
    // Opening may show a dialog: the answer goes out first.
    QMetaObject::invokeMethod(
        server_.get(), [this, files = std::move(decoded.files)]() mutable { deliver(std::move(files)); }, Qt::QueuedConnection);
}

void InstanceServer::deliver(std::vector<FileToOpen> files)
{
    if (receiver_)
        receiver_(files);
    else
        waiting_.push_back(std::move(files));
}

JoinedProgram joinRunningProgram(const std::string& socketPath, const std::vector<FileToOpen>& files,
    std::chrono::milliseconds wait)
{
    // Without a usable folder there is neither a hand-over nor a server.
    if (socketPath.empty())
        return {};
    // One deadline covers the lock, the connection and the hand-over together.
    const Clock::time_point deadline = Clock::now() + wait;
    StartLock lock(socketPath + ".lock", deadline);
    const QString path = QFile::decodeName(QByteArray::fromStdString(socketPath));
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(millisecondsLeft(deadline))) {
        // Just these two errors show that nobody listens. After a timeout, say, a program may
        // still be there, so its socket is left alone and no server is returned. The lock is held
        // until listenInstead is done, so that another start then finds the new socket.
        const bool nobodyThere = socket.error() == QLocalSocket::ServerNotFoundError
            || socket.error() == QLocalSocket::ConnectionRefusedError;
        return { false, nobodyThere ? listenInstead(path) : nullptr };
    }
    // A running program was found, so other starts need not wait for this hand-over.
    lock.Release();
    return { handOver(socket, encodeHandOver(absolutePaths(files)), deadline), nullptr };
}
