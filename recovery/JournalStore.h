#pragma once
// The journals of one program: their folder, and the one thread that writes
// them, so that no edit waits for the disk. Each document hands its records
// over in memory (DocumentJournal.h); the writer appends them at most
// `flushDelay` after the first of a batch, and syncs what it wrote at most
// `syncEvery` after writing it. No Qt.
//
// Every write is checked; one that fails (a full disk, a cut write) gives the
// document's journal up: its file goes, OnGivenUp says why, the document
// itself is not touched. A journal file is created by the writer for the
// first edit after a document's text was its file's, locked (flock) while it
// is held, and replaced whole by a new file renamed over it when it starts
// again (a compaction), so that a reader finds one version or the other.

#include "Journal.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DocumentJournal;

struct JournalTiming {
    std::chrono::milliseconds flushDelay { 500 };
    std::chrono::milliseconds syncEvery { 2000 };
};

class JournalStore {
public:
    using Timing = JournalTiming;

    // `folder`: where the journals are (recoveryFolder()); every journal is
    // given up at its first write when it is empty or cannot be written.
    explicit JournalStore(std::string folder, Timing timing = {});
    // Writes and syncs what is pending, then ends the writer. Every
    // DocumentJournal of the store goes before it.
    ~JournalStore();
    JournalStore(const JournalStore&) = delete;
    JournalStore& operator=(const JournalStore&) = delete;

    // Returns once every record handed over before it is written and synced.
    void SyncAll();
    // The journals in the folder that no running program holds, oldest first,
    // each now held by the caller; a broken one says so in `broken`. Leftovers
    // of compactions cut short go. Reports the journals read; Cancelled
    // leaves them all as they are, held by none.
    std::vector<FoundJournal> TakeOrphans(Progress& progress = noProgress());
    const std::string& Folder() const { return folder_; }

    // Called on the writer thread when a document's journal was given up; set
    // before the first journal opens. It may not call into the store or wait for the thread that owns the
    // document: the document's journal waits for it to return before it goes.
    std::function<void(DocumentJournal& journal, const std::string& reason)> OnGivenUp;

private:
    friend class DocumentJournal;
    struct Channel;
    struct Work;
    using Clock = std::chrono::steady_clock;

    std::shared_ptr<Channel> open(DocumentJournal& owner);
    void close(Channel& channel);

    void run();
    bool due(const Channel& channel, Clock::time_point now, bool syncing) const;
    Clock::time_point nextDue() const;
    static void removeFile(Channel& channel);
    void carryOut(Channel& channel, Work work, std::unique_lock<std::mutex>& lock);
    void giveUp(Channel& channel, const std::string& reason, std::unique_lock<std::mutex>& lock);

    const std::string folder_;
    const Timing timing_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable synced_;
    std::mutex callbacks_; // held while OnGivenUp runs
    std::vector<std::shared_ptr<Channel>> channels_;
    std::uint64_t syncsAsked_ = 0;
    std::uint64_t syncsDone_ = 0;
    bool stopping_ = false;
    bool woken_ = false;
    std::thread writer_;
};
