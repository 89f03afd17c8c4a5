#include "DocumentJournal.h"

#include "JournalChannel.h"
#include "JournalFormat.h"
#include "TextEdit.h"

#include <chrono>
#include <utility>

namespace {

constexpr const char* kNoMemory = "The recovery journal ran out of memory.";

std::int64_t wallClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The size of the text as a file, counted up to a little beyond `enough`.
std::uint64_t textBytes(const LineBuffer& lines, std::uint64_t enough)
{
    std::uint64_t bytes = 0;
    for (int i = 0; i < lines.Count() && bytes <= enough; ++i)
        bytes += lines.Line(i).size() + lineBreakBytes(lines.BreakAfter(i)).size();
    return bytes;
}

} // namespace

DocumentJournal::DocumentJournal(JournalStore& store, EditorModel& model, std::function<JournalFacts()> facts)
    : store_(store)
    , model_(model)
    , facts_(std::move(facts))
    , channel_(store.open(*this))
{
    model_.AddTextObserver(*this);
}

DocumentJournal::~DocumentJournal()
{
    model_.RemoveTextObserver(*this);
    store_.close(*channel_);
}

template <class Change>
void DocumentJournal::hand(Change change) noexcept
{
    bool wake = false;
    {
        const std::lock_guard lock(store_.mutex_);
        JournalStore::Channel& channel = *channel_;
        const bool hadWork = channel.HasWork();
        const bool hadUrgentWork = channel.HasUrgentWork();
        try {
            change(channel);
        } catch (...) {
            channel.work = {};
            channel.work.failure = kNoMemory;
        }
        if (!channel.work.pending.empty() && !channel.pendingSince)
            channel.pendingSince = JournalStore::Clock::now();
        // Of a batch, the writer needs to hear only of the first record: it
        // then waits for the batch's time.
        wake = (!hadWork && channel.HasWork()) || (!hadUrgentWork && channel.HasUrgentWork());
        if (wake)
            store_.woken_ = true;
    }
    if (wake)
        store_.wake_.notify_one();
}

bool DocumentJournal::GivenUp() const { return channel_->givenUp; }

std::string DocumentJournal::factsRecord() const
{
    JournalFacts facts = facts_();
    facts.base = base_;
    facts.caret = caret_;
    facts.changedNs = changedNs_;
    std::string record;
    appendFacts(record, facts);
    return record;
}

void DocumentJournal::startOver(bool withSnapshot)
{
    std::string records = factsRecord();
    if (withSnapshot)
        appendSnapshot(records, model_.Lines(), model_.HasByteOrderMark(), model_.LineBreakKind());
    open_.clear(); // what the snapshot holds, or what came before the new journal
    snapshotKept_ = withSnapshot;
    logBytes_ = 0;
    compactAt_ = std::max(kLeastCompaction, withSnapshot ? records.size() : textBytes(model_.Lines(), kLeastCompaction));
    active_ = true;
    hand([&](JournalStore::Channel& channel) {
        channel.work.pending.clear();
        channel.work.rewrite = std::move(records);
    });
}

void DocumentJournal::failed() noexcept
{
    open_.clear();
    hand([](JournalStore::Channel& channel) { channel.work.failure = kNoMemory; });
}

void DocumentJournal::Replaced(TextPos from, TextPos to, std::string_view exact, LineBreak lastBreak) noexcept
{
    if (GivenUp())
        return;
    caret_ = endOf(from, exact);
    changedNs_ = wallClockNs();
    if (!active_ && !startsWithSnapshot_) {
        base_ = model_.DiskIdentity();
        startsWithSnapshot_ = !textIsFile_ || !base_ || textBytes(model_.Lines(), kSnapshotLimit) <= kSnapshotLimit;
    }
    if (startsWithSnapshot_ == true)
        return; // taken once the operation is over, with this change in it
    try {
        appendReplace(open_, from, to, exact, lastBreak, changedNs_);
    } catch (...) {
        failed();
    }
}

// The records of an operation reach the writer together, so that a journal
// never ends half-way through one.
void DocumentJournal::Committed() noexcept
{
    if (GivenUp())
        return;
    try {
        if (startsWithSnapshot_) {
            const bool snapshot = *std::exchange(startsWithSnapshot_, std::nullopt);
            std::string changes = std::move(open_);
            startOver(snapshot);
            if (!snapshot)
                open_ = std::move(changes);
        }
    } catch (...) {
        failed();
        return;
    }
    if (open_.empty())
        return;
    hand([&](JournalStore::Channel& channel) { channel.work.pending += open_; });
    logBytes_ += open_.size();
    open_.clear();
    if (logBytes_ > compactAt_)
        compactWhenOutgrown();
}

void DocumentJournal::compactWhenOutgrown()
{
    // Counted up to twice the changes, so that the next look comes only after
    // they have grown by as much as this one walked.
    const std::uint64_t text = textBytes(model_.Lines(), 2 * logBytes_);
    if (logBytes_ <= text) {
        compactAt_ = std::min(text, 2 * logBytes_);
        return;
    }
    try {
        startOver(true);
    } catch (...) {
        failed();
    }
}

void DocumentJournal::Reset() noexcept
{
    textIsFile_ = false;
    if (!active_ || GivenUp())
        return;
    try {
        startOver(true);
    } catch (...) {
        failed();
    }
}

void DocumentJournal::end(bool textIsFile)
{
    textIsFile_ = textIsFile;
    active_ = false;
    snapshotKept_ = false;
    startsWithSnapshot_.reset();
    open_.clear();
    hand([](JournalStore::Channel& channel) {
        // A journal taken over that the writer has not gone on in yet is this
        // document's file all the same: it is taken over, then goes.
        std::optional<FoundJournal> resumed = std::move(channel.work.resumed);
        channel.work = {};
        channel.work.resumed = std::move(resumed);
        channel.work.remove = true;
        channel.givenUp = false;
    });
}

void DocumentJournal::Rebase() { end(true); }

void DocumentJournal::Drop() { end(false); }

void DocumentJournal::Resume(FoundJournal found)
{
    base_ = found.facts.base;
    caret_ = found.facts.caret;
    changedNs_ = found.facts.changedNs;
    logBytes_ = found.intactBytes;
    compactAt_ = std::max(kLeastCompaction, textBytes(model_.Lines(), logBytes_));
    snapshotKept_ = false; // not known: DetachFromBase writes one
    textIsFile_ = false;
    active_ = true;
    startsWithSnapshot_.reset();
    open_.clear();
    hand([&](JournalStore::Channel& channel) {
        channel.work = {};
        channel.givenUp = false;
        channel.path = found.file;
        channel.work.resumed = std::move(found);
    });
}

void DocumentJournal::FactsChanged()
{
    if (!active_ || GivenUp())
        return;
    try {
        std::string record = factsRecord();
        hand([&](JournalStore::Channel& channel) { channel.work.pending += record; });
    } catch (...) {
        failed();
    }
}

void DocumentJournal::DetachFromBase()
{
    textIsFile_ = false;
    if (!active_ || snapshotKept_ || GivenUp())
        return;
    try {
        startOver(true);
    } catch (...) {
        failed();
    }
}
