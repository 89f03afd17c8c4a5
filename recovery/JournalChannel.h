#pragma once
// What passes between a document's journal and the store's writer. Private
// to the two.

#include "JournalStore.h"
#include "LockedFile.h"

#include <atomic>
#include <optional>
#include <string>

// In the order the writer carries them out.
struct JournalStore::Work {
    std::string failure;                 // give the journal up, for this reason
    std::optional<FoundJournal> resumed; // the file to go on in, in place of any file before
    bool remove = false;                 // the file goes
    std::optional<std::string> rewrite;  // the records of a new file, renamed over the old
    std::string pending;                 // records to append
};

struct JournalStore::Channel {
    DocumentJournal* owner; // nullptr once the document's journal went
    std::string path;       // of the journal file: the document's to set, under the store's lock
    Work work;              // handed over under the store's lock
    std::optional<Clock::time_point> pendingSince;
    std::atomic<bool> givenUp { false };
    // The writer's own.
    LockedFile file;
    std::string filePath;
    std::optional<Clock::time_point> unsyncedSince;

    // Work the writer does at once, rather than at the batch's time.
    bool HasUrgentWork() const { return !work.failure.empty() || work.remove || work.resumed || work.rewrite; }
    bool HasWork() const { return HasUrgentWork() || !work.pending.empty(); }
};
