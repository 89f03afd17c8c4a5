#pragma once
// One program for all the windows of a user on a display: a start hands its
// files to the program already running there, which opens them, and ends.

#include "FileToOpen.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

// Where the running program of this user and display listens: a socket in a
// folder of the user's alone ($XDG_RUNTIME_DIR/tintpad, else /tmp/tintpad-UID,
// made 0700 where missing), named after $WAYLAND_DISPLAY or $DISPLAY. Empty
// when that folder is not the user's own or is open to others.
std::string instanceSocketPath();

// Takes the files that later starts hand over, from this user's programs only.
class InstanceServer {
public:
    using Receiver = std::function<void(const std::vector<FileToOpen>& files)>;

    explicit InstanceServer(std::unique_ptr<QLocalServer> listening);
    ~InstanceServer();

    // Files handed over go to `receiver` (with absolute paths in the system's
    // bytes), those that came before it first.
    void SetReceiver(Receiver receiver);

private:
    void accept();
    void read(QLocalSocket& client, std::string& received);
    void deliver(std::vector<FileToOpen> files);

    std::unique_ptr<QLocalServer> server_;
    Receiver receiver_;
    std::vector<std::vector<FileToOpen>> waiting_;
};

// How long a start waits for the running program to take its files.
constexpr std::chrono::milliseconds kAnswerWait { 2000 };

struct JoinedProgram {
    bool handedOver = false;                // the running program took the files: this start ends
    std::unique_ptr<InstanceServer> server; // else the one this program takes files with, when it may
};

// Hands `files` (made absolute here) to the program listening at `socketPath`.
// When none listens there, a socket left by one that ended is replaced and this
// program listens in its place; when the one there does not take the files
// within `wait`, this program goes on without listening. An empty `socketPath`
// hands nothing over.
JoinedProgram joinRunningProgram(const std::string& socketPath, const std::vector<FileToOpen>& files,
    std::chrono::milliseconds wait = kAnswerWait);
