#pragma once
// The journal of one document: observes its model's text and hands records of
// each operation's changes to the store's writer, in memory only, so that a
// keystroke costs an append to a buffer. While the text is its file's there is no
// journal file; the first change after that starts one with the facts and,
// for a text of up to kSnapshotLimit bytes or one that is not its file's (an
// Untitled one), a snapshot of the text, so that the changes survive a change
// of the file while the program is not running; a larger text relies on its
// file, identified by the facts' base. When the records of changes outgrow
// the text, the journal starts again with a snapshot (this thread copies the
// text, the writer writes it). No Qt.

#include "EditorModel.h"
#include "Journal.h"
#include "JournalStore.h"
#include "TextObserver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DocumentJournal final : public TextObserver {
public:
    static constexpr std::uint64_t kSnapshotLimit = 4 << 20;
    // A journal starts again with a snapshot only once its changes take more
    // than this, so that a small text's journal does not every few keystrokes.
    static constexpr std::uint64_t kLeastCompaction = 256 << 10;

    // `facts` gives the path, the encoding and the language; the journal
    // keeps the base, the caret and the time itself. Observes `model` until it
    // goes; its text is taken to be its DiskIdentity() file's (or Untitled).
    DocumentJournal(JournalStore& store, EditorModel& model, std::function<JournalFacts()> facts);
    // Stops observing; the file stays with every record handed over (hot exit keeps it).
    ~DocumentJournal();
    DocumentJournal(const DocumentJournal&) = delete;
    DocumentJournal& operator=(const DocumentJournal&) = delete;

    // The text is its file's now (loaded or saved): the journal file goes.
    void Rebase();
    // The changes were discarded: the journal file goes.
    void Drop();
    // A recovered document goes on in the journal it came from; call it once
    // the model holds the recovered text.
    void Resume(FoundJournal found);
    // The path, the language or the encoding changed: recorded with the next batch.
    void FactsChanged();
    // The file changed on disk: the journal keeps the whole text, so that it
    // needs the file no more.
    void DetachFromBase();
    // A write failed (or memory ran out): nothing is journaled until Rebase or Drop.
    bool GivenUp() const;

    void Replaced(TextPos from, TextPos to, std::string_view exact, LineBreak lastBreak) noexcept override;
    void Committed() noexcept override;
    void Reset() noexcept override;

private:
    // Starts a new journal file of the facts and, when `withSnapshot`, the text.
    void startOver(bool withSnapshot);
    void compactWhenOutgrown();
    // Memory ran out: the writer gives the journal up.
    void failed() noexcept;
    void end(bool textIsFile);
    std::string factsRecord() const;
    // Hands `change(work)` to the writer under the store's lock.
    template <class Change>
    void hand(Change change) noexcept;

    JournalStore& store_;
    EditorModel& model_;
    std::function<JournalFacts()> facts_;
    std::shared_ptr<JournalStore::Channel> channel_;
    bool active_ = false;       // a journal file is kept (or on its way)
    bool textIsFile_ = true;    // the text is the model's DiskIdentity() file's
    bool snapshotKept_ = false; // the journal holds the whole text: it needs no base
    // The open operation started a journal; true: one with a snapshot.
    std::optional<bool> startsWithSnapshot_;
    std::string open_; // the records of the open operation
    std::optional<FileIdentity> base_;
    TextPos caret_;
    std::int64_t changedNs_ = 0;
    std::uint64_t logBytes_ = 0;  // of the changes since the journal started
    std::uint64_t compactAt_ = 0; // the text's size when last looked at
};
