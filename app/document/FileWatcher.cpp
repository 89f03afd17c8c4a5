/*
 * Keeps one system watcher and, for each path in Qt's spelling, the listeners on it. Listen adds a
 * listener and sees that the system's watch is on; a signal reaches tell, which calls the
 * listeners of that name; Leave takes a listener off every path and drops the paths left without
 * one.
 */
#include "FileWatcher.h"

#include <QFile>

#include <vector>

namespace {

QString watchedName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// A write in place keeps device and inode, so the watch can stay; a file renamed over the name
// brings another inode. Two missing files count as the same.
bool sameFile(const std::optional<FileStamp>& a, const std::optional<FileStamp>& b)
{
    return a.has_value() == b.has_value() && (!a || (a->device == b->device && a->inode == b->inode));
}

} // namespace

std::shared_ptr<FileWatcher> FileWatcher::Shared()
{
    static std::weak_ptr<FileWatcher> inUse;
    std::shared_ptr<FileWatcher> watcher = inUse.lock();
    if (!watcher) {
        // The constructor is private, out of reach for make_shared.
        watcher.reset(new FileWatcher);
        inUse = watcher;
    }
    return watcher;
}

FileWatcher::FileWatcher()
{
    const auto changed = [this](const QString& name) { tell(name); };
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, &watcher_, changed);
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &watcher_, changed);
}

void FileWatcher::Listen(const std::string& path, Listener listener, const std::function<void()>& told)
{
    Watch& watch = watches_[watchedName(path)];
    // A listener already on this path keeps its first callback; the new one is ignored.
    watch.listeners.try_emplace(listener, told);
    keepWatching(path, watch);
}

void FileWatcher::Leave(Listener listener)
{
    for (auto it = watches_.begin(); it != watches_.end();) {
        it->second.listeners.erase(listener);
        if (!it->second.listeners.empty()) {
            ++it;
            continue;
        }
        if (listed(it->first))
            watcher_.removePath(it->first);
        it = watches_.erase(it);
    }
}

void FileWatcher::keepWatching(const std::string& path, Watch& watch)
{
    const QString name = watchedName(path);
    const std::optional<FileStamp> now = stampOf(path);
    const bool watched = listed(name);
    if (watched && sameFile(watch.file, now))
        return;
    // Qt refuses to add a path it still lists, so the old watch has to go first.
    if (watched)
        watcher_.removePath(name);
    // For a missing file this fails and the name stays unlisted, so the next Listen tries again.
    if (watcher_.addPath(name))
        watch.file = now;
}

bool FileWatcher::listed(const QString& name) const
{
    return watcher_.files().contains(name) || watcher_.directories().contains(name);
}

void FileWatcher::tell(const QString& name)
{
    const std::shared_ptr<FileWatcher> keep = shared_from_this(); // a listener may let the last hold go
    const auto watch = watches_.find(name);
    if (watch == watches_.end())
        return;
    std::vector<Listener> listeners;
    for (const auto& [listener, told] : watch->second.listeners)
        listeners.push_back(listener);
    // Each call may end any listener's watch, this one's too.
    for (const Listener listener : listeners) {
        const auto now = watches_.find(name);
        if (now == watches_.end())
            return;
        const auto found = now->second.listeners.find(listener);
        if (found == now->second.listeners.end())
            continue;
        // A copy, because the call may erase the entry that holds the function while it runs.
        const std::function<void()> told = found->second;
        told();
    }
}
