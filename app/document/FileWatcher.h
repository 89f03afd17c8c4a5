#pragma once
// The program's one watch on the file system, shared by every document: on
// Linux each system watcher takes an inotify instance, and a user has few of
// those for all the programs they run. A path stays watched while anyone
// listens to it, and each listener is told of its own paths.

#include "FileIdentity.h"

#include <QFileSystemWatcher>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class FileWatcher : public std::enable_shared_from_this<FileWatcher> {
public:
    using Listener = const void*;

    // The one in use, or a new one; it goes when its last holder lets go.
    static std::shared_ptr<FileWatcher> Shared();

    // Tells `listener`, through `told`, of every change the system sees at
    // `path` (a file or a folder) until it leaves. Listening again keeps the
    // watch on, afresh when another file took the name: the system's watch
    // follows a file, not its name.
    void Listen(const std::string& path, Listener listener, const std::function<void()>& told);
    // Ends every watch of `listener`.
    void Leave(Listener listener);

    // The system's watcher itself, whose signals come to the listeners.
    QFileSystemWatcher& System() { return watcher_; }

private:
    struct Watch {
        std::optional<FileStamp> file; // what the system's watch is on
        std::map<Listener, std::function<void()>> listeners;
    };

    FileWatcher();
    void keepWatching(const std::string& path, Watch& watch);
    bool listed(const QString& name) const;
    void tell(const QString& name);

    QFileSystemWatcher watcher_;
    std::map<QString, Watch> watches_;
};
