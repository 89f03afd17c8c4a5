/*
 * Writes the journals on one thread, so that mutex_ guards only the handing over of work. run()
 * goes over the channels in passes: due() says whose work must go now, carryOut() does it, a sync
 * follows when its time has come, and a channel with neither owner nor work is dropped. Disk calls
 * are made with mutex_ let go, so that it stays free meanwhile. A failed step ends in giveUp(),
 * which removes the file and tells the owner. TakeOrphans() works apart from this, on its caller's
 * thread.
 */
#include "JournalStore.h"

#include "JournalChannel.h"
#include "JournalFormat.h"
#include "PosixFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::string_view kJournalSuffix = ".tpjournal";
constexpr std::string_view kNewSuffix = ".new"; // a compaction's file until it is renamed into place

std::string cannotWrite(int error) { return std::string("The recovery journal cannot be written: ") + std::strerror(error) + "."; }

int syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

// A new file of the header and `records`, synced, locked, and renamed to `path`.
int writeNewFile(const std::string& path, std::string_view records, LockedFile& made)
{
    const std::string temporary = path + std::string(kNewSuffix);
    // Locked before it gets its final name, so that the new version never stands there unlocked;
    // the lock belongs to the open file and outlasts the rename.
    LockedFile file = createLocked(temporary);
    int error = file ? 0 : errno;
    if (!error)
        error = writeAll(file.Fd(), kJournalHeader);
    if (!error)
        error = writeAll(file.Fd(), records);
    // Synced before the rename: otherwise a crash could leave `path` naming a file whose bytes
    // never reached the disk, with the old version gone.
    if (!error && ::fsync(file.Fd()) != 0)
        error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    made = std::move(file);
    return syncFolder(folderOf(path));
}

int goOnIn(FoundJournal& found)
{
    // Cuts off a torn tail and moves to the end: of 1000 bytes with 940 intact, the next record
    // starts at 940. The seek is needed because readAll() uses pread, which leaves the position at
    // 0.
    if (::ftruncate(found.lock.Fd(), static_cast<off_t>(found.intactBytes)) != 0 || ::lseek(found.lock.Fd(), 0, SEEK_END) < 0)
        return errno;
    return 0;
}

} // namespace

// writer_ is the last member declared, so run() starts when every field it uses is built.
JournalStore::JournalStore(std::string folder, Timing timing)
    : folder_(std::move(folder))
    , timing_(timing)
    , writer_([this] { run(); })
{
}

JournalStore::~JournalStore()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

void JournalStore::SyncAll()
{
    std::unique_lock lock(mutex_);
    // The number is a ticket. If the writer began its pass at 4 and this call makes it 5, that
    // pass ends with syncsDone_ at 4 and the call waits on for the next one.
    const std::uint64_t asked = ++syncsAsked_;
    wake_.notify_all();
    synced_.wait(lock, [&] { return syncsDone_ >= asked; });
}

std::shared_ptr<JournalStore::Channel> JournalStore::open(DocumentJournal& owner)
{
    static std::atomic<unsigned> made { 0 };
    auto channel = std::make_shared<Channel>();
    channel->owner = &owner;
    // The time comes first in the name, so that sorting by name in TakeOrphans() gives the oldest
    // first; process id and counter keep apart journals opened in the same instant.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    if (!folder_.empty()) // else none: the first write fails
        channel->path = folder_ + "/" + std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + "-"
            + std::to_string(::getpid()) + "-" + std::to_string(made++) + std::string(kJournalSuffix);
    const std::lock_guard lock(mutex_);
    channels_.push_back(channel);
    return channel;
}

void JournalStore::close(Channel& channel)
{
    {
        // Waits for a running OnGivenUp, so the owner is not destroyed under it. giveUp() takes
        // the two mutexes in this same order; reversing one of them could deadlock.
        const std::lock_guard callbacks(callbacks_);
        const std::lock_guard lock(mutex_);
        channel.owner = nullptr;
    }
    wake_.notify_all();
}

std::vector<FoundJournal> JournalStore::TakeOrphans(Progress& progress)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string path = entry.path().string();
        if (path.ends_with(std::string(kJournalSuffix) + std::string(kNewSuffix))) {
            if (lockExisting(path))
                ::unlink(path.c_str());
        } else if (path.ends_with(kJournalSuffix)) {
            names.push_back(path);
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<FoundJournal> found;
    for (std::size_t i = 0; i < names.size(); ++i) {
        LockedFile lock = lockExisting(names[i]);
        if (!lock)
            continue;
        FoundJournal journal { names[i], {}, {}, 0, std::move(lock) };
        try {
            ProgressStage reading(progress, static_cast<unsigned>(i), static_cast<unsigned>(i + 1), static_cast<unsigned>(names.size()));
            const std::string bytes = readAll(journal.lock, reading);
            const JournalContents contents = readJournal(bytes);
            journal.facts = contents.facts;
            journal.intactBytes = contents.intactBytes;
        } catch (const Cancelled&) {
            // Unwinding destroys `found`, which lets go of every lock taken so far.
            throw;
        } catch (const std::exception& e) {
            journal.broken = e.what();
        }
        found.push_back(std::move(journal));
    }
    return found;
}

// Plain records wait for flushDelay, counted from the first of the batch: handed over at 1000 ms,
// they are due at 1500 ms. A sync or a missing owner ends the wait. pendingSince must be set
// whenever an owned channel has pending records, as it is read unchecked here.
bool JournalStore::due(const Channel& channel, Clock::time_point now, bool syncing) const
{
    if (channel.HasUrgentWork())
        return true;
    return !channel.work.pending.empty() && (syncing || !channel.owner || *channel.pendingSince + timing_.flushDelay <= now);
}

JournalStore::Clock::time_point JournalStore::nextDue() const
{
    auto next = Clock::time_point::max();
    for (const auto& channel : channels_) {
        if (channel->pendingSince)
            next = std::min(next, *channel->pendingSince + timing_.flushDelay);
        if (channel->unsyncedSince)
            next = std::min(next, *channel->unsyncedSince + timing_.syncEvery);
    }
    return next;
}

void JournalStore::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        const std::uint64_t asked = syncsAsked_;
        const bool stopping = stopping_;
        const bool syncing = stopping || asked > syncsDone_;
        // Cleared before the pass, not after it: a wake that comes while the lock is let go below
        // then still counts at the wait.
        woken_ = false;
        for (std::size_t i = 0; i < channels_.size();) {
            // open() may add a channel while the lock is let go and so move the vector's storage;
            // an index and a shared_ptr of our own outlast that, a reference would not.
            const std::shared_ptr<Channel> channel = channels_[i];
            if (due(*channel, Clock::now(), syncing)) {
                Work work = std::exchange(channel->work, {});
                channel->pendingSince.reset();
                carryOut(*channel, std::move(work), lock);
            }
            const bool closing = !channel->owner && !channel->HasWork();
            if (channel->unsyncedSince && (syncing || closing || *channel->unsyncedSince + timing_.syncEvery <= Clock::now())) {
                lock.unlock();
                const int error = ::fsync(channel->file.Fd()) == 0 ? 0 : errno;
                lock.lock();
                channel->unsyncedSince.reset();
                if (error)
                    giveUp(*channel, cannotWrite(error), lock);
            }
            if (closing) {
                channel->file.Close();
                channels_.erase(channels_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
        // The number read at the start, not syncsAsked_: a request made during the pass may cover
        // records of a channel already passed. Journals given up count as done, so a failing disk
        // does not hold SyncAll() up.
        syncsDone_ = asked;
        synced_.notify_all();
        if (stopping)
            return;
        const auto wanted = [&] { return woken_ || stopping_ || syncsAsked_ > syncsDone_; };
        const auto next = nextDue();
        if (next == Clock::time_point::max())
            wake_.wait(lock, wanted);
        else
            wake_.wait_until(lock, next, wanted);
    }
}

// The writer's own work, without the store's lock.
void JournalStore::removeFile(Channel& channel)
{
    if (!channel.file)
        return;
    ::unlink(channel.filePath.c_str());
    channel.file.Close();
    channel.unsyncedSince.reset();
}

// Called and returning with `lock` held; lets go of it for the file's work.
void JournalStore::carryOut(Channel& channel, Work work, std::unique_lock<std::mutex>& lock)
{
    if (!work.failure.empty()) {
        giveUp(channel, work.failure, lock);
        return;
    }
    const std::string path = channel.path;
    lock.unlock();
    int error = 0;
    // The order matters: a journal taken over replaces the one held, a removal ends that, a
    // rewrite starts a new one, and pending records go last, into whatever file is then open.
    if (work.resumed) {
        removeFile(channel);
        error = goOnIn(*work.resumed);
        channel.file = std::move(work.resumed->lock);
        channel.filePath = work.resumed->file;
    }
    if (work.remove)
        removeFile(channel);
    if (!error && work.rewrite) {
        error = path.empty() ? ENOENT : writeNewFile(path, *work.rewrite, channel.file);
        channel.filePath = path;
    }
    if (!error && !work.pending.empty() && channel.file) {
        error = writeAll(channel.file.Fd(), work.pending);
        // Keeps the time of the oldest unsynced write: after writes at 0, 500 and 1000 ms the sync
        // is due at 2000 ms, not 3000. A rewrite sets nothing, as writeNewFile() syncs by itself.
        if (!channel.unsyncedSince)
            channel.unsyncedSince = Clock::now();
    }
    lock.lock();
    if (error)
        giveUp(channel, cannotWrite(error), lock);
}

// Called and returning with `lock` held.
void JournalStore::giveUp(Channel& channel, const std::string& reason, std::unique_lock<std::mutex>& lock)
{
    channel.work = {};
    channel.pendingSince.reset();
    channel.givenUp = true;
    lock.unlock();
    if (channel.file) {
        ::unlink(channel.filePath.c_str());
        channel.file.Close();
    }
    channel.unsyncedSince.reset();
    {
        // Held from reading the owner until the callback returns, so that close() cannot finish in
        // between. mutex_ had to be let go first, because close() takes it after callbacks_.
        const std::lock_guard callbacks(callbacks_);
        DocumentJournal* owner = nullptr;
        {
            const std::lock_guard ownerLock(mutex_);
            owner = channel.owner;
        }
        if (owner && OnGivenUp)
            OnGivenUp(*owner, reason);
    }
    lock.lock();
}
