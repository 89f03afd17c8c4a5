/*
 * Ties one document to the shared file watcher. A signal renews the watches and goes on to
 * OnSignal; the file is judged only when a caller asks, against the identity it passes in, and the
 * last result is kept.
 */
#include "DiskWatch.h"

#include "FileWatcher.h"

#include <filesystem>

DiskWatch::DiskWatch(QObject* parent)
    : QObject(parent)
    , watcher_(FileWatcher::Shared())
{
}

DiskWatch::~DiskWatch() { watcher_->Leave(this); }

void DiskWatch::Watch(const std::string& path)
{
    if (path != path_) {
        watcher_->Leave(this);
        path_ = path;
        // The last look was at another file and must not make the new one's state seem already
        // told.
        last_.reset();
    }
    rewatch();
}

// The folder too: it tells when a file that went away comes back.
void DiskWatch::rewatch()
{
    if (path_.empty())
        return;
    for (const std::string& watched : { std::filesystem::path(path_).parent_path().string(), path_ })
        watcher_->Listen(watched, this, [this] { changed(); });
}

void DiskWatch::changed()
{
    rewatch();
    if (OnSignal)
        OnSignal();
}

DiskWatch::Look DiskWatch::look(const std::optional<FileIdentity>& known)
{
    const std::optional<FileStamp> stamp = known ? stampOf(path_) : std::nullopt;
    if (last_ && last_->stamp == stamp && last_->known == known)
        return *last_;
    DiskState state = DiskState::Same;
    if (known && stamp != known->stamp) {
        // The bytes are read and hashed only when the stamp differs, which spares most looks a
        // full read.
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
    // Copied before look() overwrites it. StateNow leaves its result there too, so a state found
    // by it is not news here afterwards.
    const std::optional<Look> before = last_;
    const Look now = look(known);
    if (before && before->stamp == now.stamp && before->known == now.known)
        return std::nullopt;
    return now.state;
}
