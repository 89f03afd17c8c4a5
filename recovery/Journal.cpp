// Recovering a journal's text: its last snapshot or its base file, replayed on a line buffer.

#include "Journal.h"

#include "JournalFormat.h"
#include "LineBuffer.h"
#include "TextEdit.h"

#include <cstring>

#include <unistd.h>

namespace {

constexpr const char* kBaseChanged = " was changed since the unsaved changes to it were kept, and they cannot be applied to it any more.";
constexpr const char* kBaseUnreadable = "The unsaved changes cannot be applied to their file: ";
constexpr const char* kChangeOutside = "A kept change lies outside the text it was made in.";
constexpr const char* kNoText = "It keeps no text.";

// An equal stamp settles it at once; otherwise the hash decides, so a file that was only touched
// still counts as unchanged. A file whose identity cannot be had counts as changed.
bool fileChangedFrom(const std::string& path, const FileIdentity& base)
{
    if (stampOf(path) == base.stamp)
        return false;
    const std::optional<FileIdentity> now = identityOf(path);
    return !now || now->hash != base.hash;
}

LoadedText baseText(const JournalFacts& facts, Progress& progress)
{
    // Reached only without a snapshot: an Untitled document then has nothing its changes could be
    // replayed on.
    if (facts.path.empty() || !facts.base)
        throw JournalBroken(kNoText);
    LoadedText text;
    try {
        text = loadTextFile(facts.path, progress);
    } catch (const Cancelled&) {
        // Passed on as it is, so that a cancel is not reported as a broken journal.
        throw;
    } catch (const std::exception& e) {
        throw JournalBroken(kBaseUnreadable + std::string(e.what()));
    }
    // Only contents and size count here. A copy with the same bytes but another inode or time
    // still serves, since the recorded positions fit it.
    if (!text.identity || text.identity->hash != facts.base->hash || text.identity->stamp.size != facts.base->stamp.size)
        throw JournalBroken(facts.path + kBaseChanged);
    return text;
}

// Checks upper bounds only, as the decoder has refused negative numbers. The end of a line is a
// valid position: in "abc" byte 3 passes and byte 4 does not.
bool within(const LineBuffer& lines, TextPos pos)
{
    return pos.line < lines.Count() && static_cast<std::size_t>(pos.byte) <= lines.Line(pos.line).size();
}

// The lines as a loaded text: one block, each line followed by a NUL.
LoadedText asLoaded(const LineBuffer& lines, Progress& progress)
{
    std::size_t size = 0;
    for (int i = 0; i < lines.Count(); ++i)
        size += lines.Line(i).size() + 1;
    LoadedText text;
    // Allocated once at its full size, because the index entries made below point into the block.
    // Lines "ab" and "" take 3 + 1 = 4 bytes.
    text.bytes = std::make_unique_for_overwrite<char[]>(size);
    text.size = size;
    text.lines = LineIndex(text.bytes.get(), size);
    text.lines.reserve(static_cast<std::size_t>(lines.Count()));
    char* at = text.bytes.get();
    for (int i = 0; i < lines.Count(); ++i) {
        if (i % kStepsPerReport == 0)
            progress.Report(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(lines.Count()));
        const std::string_view line = lines.Line(i);
        std::memcpy(at, line.data(), line.size());
        at[line.size()] = '\0';
        text.lines.push_back({ at, static_cast<std::uint32_t>(line.size()), lines.BreakAfter(i) });
        at += line.size() + 1;
    }
    return text;
}

// The stages of a recovery, in equal parts of its progress.
enum RecoveryStage : unsigned {
    kReadingJournal,
    kReadingBase,
    kReplaying,
    kGathering,
    kStages
};

} // namespace

RecoveredText recoverJournal(const FoundJournal& found, Progress& progress)
{
    if (!found.broken.empty())
        throw JournalBroken(found.broken);
    ProgressStage readingJournal(progress, kReadingJournal, kReadingBase, kStages);
    // Has to outlive `contents`, whose snapshot and replacement texts are views into it.
    const std::string bytes = readAll(found.lock, readingJournal);
    const JournalContents contents = readJournal(bytes);
    RecoveredText recovered;
    recovered.facts = contents.facts;
    ProgressStage readingBase(progress, kReadingBase, kReplaying, kStages);
    LoadedText start = contents.snapshot ? splitText(*contents.snapshot) : baseText(contents.facts, readingBase);
    // The record keeps the break for new lines apart from the text, so it overrides whatever
    // splitText set.
    if (contents.snapshot)
        start.lineBreak = contents.newLines;
    // Asked only when a snapshot was used: without one, baseText has already thrown if the file's
    // contents differ from the base.
    if (contents.snapshot && contents.facts.base && !contents.facts.path.empty())
        recovered.fileChangedSince = fileChangedFrom(contents.facts.path, *contents.facts.base);

    LineBuffer lines;
    // Only the block and its index are handed over; the line break and byte-order mark in `start`
    // are still read at the end.
    lines.Adopt(std::move(start.bytes), std::move(start.lines));
    ProgressStage replaying(progress, kReplaying, kGathering, kStages);
    const std::size_t changes = contents.replaces.size();
    for (std::size_t i = 0; i < changes; ++i) {
        if (i % kStepsPerReport == 0)
            replaying.Report(i, changes);
        const JournalReplace& change = contents.replaces[i];
        if (!within(lines, change.from) || !within(lines, change.to))
            throw JournalBroken(kChangeOutside);
        replaceText(lines, change.from, change.to, change.exact, change.lastBreak);
    }
    ProgressStage gathering(progress, kGathering, kStages, kStages);
    recovered.text = asLoaded(lines, gathering);
    recovered.text.lineBreak = start.lineBreak;
    recovered.text.byteOrderMark = start.byteOrderMark;
    recovered.text.encoding = contents.facts.encoding;
    recovered.text.identity = contents.facts.base;
    return recovered;
}

// Takes the journal by value, so the lock is held until the name is gone and is let go with
// `found`.
void discardJournal(FoundJournal found) { ::unlink(found.file.c_str()); }

// An earlier FILE.broken of the same name is replaced, as rename does.
void setJournalAside(FoundJournal found) { ::rename(found.file.c_str(), (found.file + ".broken").c_str()); }
