#include "DiskWatch.h"

#include <QFile>
#include <QFileSystemWatcher>

#include <filesystem>

namespace {

QString watchedName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// Makes sure `path` is watched; `renewed` watches it afresh, as when another
// file took its name (the system's watch follows a file, not its name).
void keepWatching(QFileSystemWatcher& watcher, const QString& path, bool renewed)
{
    const bool listed = watcher.files().contains(path) || watcher.directories().contains(path);
    if (listed && !renewed)
        return;
    if (listed)
        watcher.removePath(path);
    watcher.addPath(path);
}

} // namespace

DiskWatch::DiskWatch(QObject* parent)
    : QObject(parent)
    , watcher_(new QFileSystemWatcher(this))
{
    // The folder too: it tells when a file that went away comes back.
    const auto changed = [this] {
        rewatch();
        if (OnSignal)
            OnSignal();
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
}

void DiskWatch::Watch(const std::string& path)
{
    if (path != path_) {
        if (const QStringList watched = watcher_->files() + watcher_->directories(); !watched.isEmpty())
            watcher_->removePaths(watched);
        path_ = path;
        watchedFile_.reset();
        last_.reset();
    }
    rewatch();
}

void DiskWatch::rewatch()
{
    if (path_.empty())
        return;
    keepWatching(*watcher_, watchedName(std::filesystem::path(path_).parent_path().string()), false);
    const std::optional<FileStamp> stamp = stampOf(path_);
    if (!stamp)
        return;
    const bool other = !watchedFile_ || watchedFile_->device != stamp->device || watchedFile_->inode != stamp->inode;
    keepWatching(*watcher_, watchedName(path_), other);
    watchedFile_ = stamp;
}

DiskWatch::Look DiskWatch::look(const std::optional<FileIdentity>& known)
{
    const std::optional<FileStamp> stamp = known ? stampOf(path_) : std::nullopt;
    if (last_ && last_->stamp == stamp && last_->known == known)
        return *last_;
    DiskState state = DiskState::Same;
    if (known && stamp != known->stamp) {
        const std::optional<FileIdentity> now = stamp ? identityOf(path_) : std::nullopt;
        if (!now)
            state = DiskState::Missing;
        else if (now->hash != known->hash)
            state = DiskState::Changed;
    }
    last_ = Look { stamp, known, state };
    return *last_;
}

DiskState DiskWatch::StateNow(const std::optional<FileIdentity>& known) { return look(known).state; }

std::optional<DiskState> DiskWatch::NewState(const std::optional<FileIdentity>& known)
{
    const std::optional<Look> before = last_;
    const Look now = look(known);
    if (before && before->stamp == now.stamp && before->known == now.known)
        return std::nullopt;
    return now.state;
}
