// Journals as the store writes them: kept only while a document has unsaved
// changes, batched, held against other programs, compacted, resumed, given up
// on a full disk; and for a large document, only the changes are written.

#include "JournalStore.h"
#include "ChildFaults.h"
#include "DocumentJournal.h"
#include "JournalFormat.h"
#include "JournalTesting.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

constexpr JournalStore::Timing kNever { 1h, 1h }; // nothing is written before it is asked for

JournalFacts factsOf(std::string path, std::uint8_t language = 0)
{
    return { .path = std::move(path), .base = {}, .encoding = Encoding::Utf8, .language = language, .caret = {}, .changedNs = 0 };
}

void type(EditorModel& model, std::u32string_view text)
{
    for (const char32_t c : text)
        c == U'\n' ? model.ExecuteCommand(TEditorCommand::ecLineBreak) : model.TypeChar(c);
}

std::size_t journalCount(const TempFolder& folder) { return filesEndingIn(folder.path(), ".tpjournal").size(); }

// A document as the program has one: a model and its journal.
struct Document {
    // Declared before the journal, which refers to it, and so destroyed after it.
    EditorModel model;
    // Optional so that a test can end the journal with reset() while model and store live on.
    std::optional<DocumentJournal> journal;
    Document(JournalStore& store, const std::string& path = {}, std::uint8_t language = 0)
    {
        if (!path.empty())
            model.LoadFromFile(path);
        // Comes after the load, so the journal starts from the file's text and does not see the
        // loading as a change.
        journal.emplace(store, model, [path, language] { return factsOf(path, language); });
    }
};

TEST(JournalStore, AJournalIsKeptOnlyWhileTheDocumentHasUnsavedChanges)
{
    TempFolder folder;
    const std::string path = folder / "doc.txt";
    writeBytes(path, "hello\n");
    JournalStore store(folder.path());
    Document doc(store, path);
    store.SyncAll();
    EXPECT_EQ(journalCount(folder), 0u);

    doc.model.TypeChar(U'x');
    store.SyncAll();
    ASSERT_EQ(journalCount(folder), 1u);
    struct stat st { };
    ASSERT_EQ(::stat(filesEndingIn(folder.path(), ".tpjournal")[0].c_str(), &st), 0);
    // Readable and writable by the owner alone, since a journal holds the document's text.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    doc.model.UndoOne(); // back to the saved text: the journal still matches, and stays
    store.SyncAll();
    EXPECT_EQ(journalCount(folder), 1u);

    doc.model.TypeChar(U'y');
    doc.model.SaveToFile(path);
    // Saving alone is not enough: Rebase tells the journal that the file now holds the text, and
    // only then is its file expected to go.
    doc.journal->Rebase();
    store.SyncAll();
    EXPECT_EQ(journalCount(folder), 0u);

    doc.model.TypeChar(U'z');
    store.SyncAll();
    EXPECT_EQ(journalCount(folder), 1u);
    // Removes the journal although the z is still unsaved, unlike destroying the DocumentJournal,
    // which leaves the file for recovery.
    doc.journal->Drop();
    store.SyncAll();
    EXPECT_EQ(journalCount(folder), 0u);
}

TEST(JournalStore, AHeldJournalIsNotTakenAndOneLeftBehindIs)
{
    TempFolder folder;
    writeBytes(folder / "cut.tpjournal.new", "a compaction that never finished");
    JournalStore store(folder.path());
    Document doc(store, {}, 2);
    type(doc.model, U"kept");
    store.SyncAll();
    // takeJournals opens a second store on the same folder, which must pass over a journal the
    // first one still holds.
    EXPECT_TRUE(takeJournals(folder.path()).empty());

    doc.journal.reset(); // the document goes with its changes, as at a hot exit
    store.SyncAll();
    std::vector<FoundJournal> found = takeJournals(folder.path());
    EXPECT_FALSE(std::filesystem::exists(folder / "cut.tpjournal.new"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].broken.empty()) << found[0].broken;
    EXPECT_EQ(found[0].facts.language, 2);
    EXPECT_TRUE(takeJournals(folder.path()).empty());              // while `found` holds it
    EXPECT_EQ(fileBytes(recoverJournal(found[0]).text), "kept\n"); // a new document's line ends in the platform's break
}

TEST(JournalStore, RecordsWaitForTheirBatchAndTheStoresEndWritesThem)
{
    TempFolder folder;
    // Reads the file directly instead of taking the journal, so it works while the store holds it.
    // at(0) throws when there is no journal yet.
    const auto recorded = [&] { return readJournal(readWholeFile(filesEndingIn(folder.path(), ".tpjournal").at(0))); };
    {
        // With an hour on both timings, no batch falls due during the test; what gets written is
        // due to SyncAll, the journal's start or the store's end.
        JournalStore store(folder.path(), kNever);
        EditorModel model;
        std::uint8_t language = 5;
        DocumentJournal journal(store, model, [&] { return factsOf({}, language); });
        model.TypeChar(U'a'); // starts the journal: written at once
        store.SyncAll();
        type(model, U"bcd");
        language = 6;
        journal.FactsChanged();
        // The three typed characters and the new language are still waiting, so the file shows the
        // state of the first write.
        EXPECT_EQ(recorded().snapshot, "a\n");
        EXPECT_TRUE(recorded().replaces.empty());
        EXPECT_EQ(recorded().facts.language, 5);
    }
    // No SyncAll came after the later changes. Finding them here shows that the store's destructor
    // wrote them.
    const RecoveredText text = recoverOnly(folder.path());
    EXPECT_EQ(fileBytes(text.text), "abcd\n");
    EXPECT_EQ(text.facts.language, 6);
}

TEST(JournalStore, AnOperationsChangesReachTheFileTogether)
{
    TempFolder folder;
    JournalStore store(folder.path(), kNever);
    Document doc(store);
    doc.model.TypeChar(U'a');
    store.SyncAll();
    const auto replaces = [&] { return readJournal(readWholeFile(filesEndingIn(folder.path(), ".tpjournal").at(0))).replaces.size(); };
    // As the model tells of a paste over a selection: the removal, then the insertion.
    doc.journal->Replaced({ 0, 0 }, { 0, 1 }, "", LineBreak::Lf);
    // Even an explicit sync must not write half an operation: a journal cut there would recover a
    // text the user never had, with the selection gone and nothing in its place.
    store.SyncAll();
    EXPECT_EQ(replaces(), 0u);
    doc.journal->Replaced({ 0, 0 }, { 0, 0 }, "b", LineBreak::Lf);
    // Closes the operation, which releases both changes to the next write.
    doc.journal->Committed();
    store.SyncAll();
    EXPECT_EQ(replaces(), 2u);
}

TEST(JournalStore, AWholeNewTextStartsTheJournalAgain)
{
    TempFolder folder;
    {
        JournalStore store(folder.path());
        Document doc(store);
        type(doc.model, U"old\nlines");
        // Replaces the text as a whole, so the journal has to begin again from "new", with nothing
        // of the old lines left in what is recovered.
        doc.model.SetText("new");
        store.SyncAll();
    }
    EXPECT_EQ(fileBytes(recoverOnly(folder.path()).text), "new\n");
}

TEST(JournalStore, ChangesThatOutgrowTheTextAreCompactedIntoIt)
{
    TempFolder folder;
    std::string model;
    {
        JournalStore store(folder.path());
        Document doc(store);
        MemoryClipboard clipboard;
        clipboard.SetText(std::string(4096, 'p'), false);
        doc.model.SetClipboard(&clipboard);
        doc.model.TypeChar(U'k');
        // Each round leaves the text as it was, so the changes pile up while the text stays at a
        // single k.
        for (int i = 0; i < 80; ++i) { // 640 KiB of changes
            doc.model.PasteText();
            doc.model.UndoOne();
        }
        // Leaves the text at one k and 4096 p's, far smaller than the changes that led to it.
        doc.model.PasteText();
        store.SyncAll();
        model = fileBytes(doc.model);
        // The clipboard is declared after the document and destroyed before it, so the model must
        // let go of it first.
        doc.model.SetClipboard(nullptr);
    }
    ASSERT_EQ(journalCount(folder), 1u);
    EXPECT_TRUE(filesEndingIn(folder.path(), ".new").empty());
    // The slack of 16 KiB covers what is written after the last compaction, as the file need not
    // be at its smallest when the store ends.
    EXPECT_LT(std::filesystem::file_size(filesEndingIn(folder.path(), ".tpjournal")[0]), DocumentJournal::kLeastCompaction + (16u << 10));
    EXPECT_EQ(fileBytes(recoverOnly(folder.path()).text), model);
}

// Takes the one journal in the store's folder over into `doc`, as recovery does.
void recoverTheOrphan(JournalStore& store, Document& doc)
{
    // The ASSERT below leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    std::vector<FoundJournal> found = store.TakeOrphans();
    ASSERT_EQ(found.size(), 1u);
    // The text must be recovered before the journal is moved into Resume, which takes over the
    // hold on its file.
    doc.model.AdoptText(recoverJournal(found[0]).text);
    doc.journal->Resume(std::move(found[0]));
}

TEST(JournalStore, ARecoveredDocumentGoesOnInItsJournalPastATornRecord)
{
    TempFolder folder;
    {
        JournalStore store(folder.path());
        Document doc(store);
        type(doc.model, U"abc");
    }
    const std::string file = filesEndingIn(folder.path(), ".tpjournal").at(0);
    // Thirteen bytes that make no whole record. The length is given because the literal contains
    // zero bytes, at the first of which it would otherwise end.
    writeBytes(file, readWholeFile(file) + std::string("\x30\0\0\0\0\0\0\0\x03torn", 13));
    {
        JournalStore store(folder.path());
        Document doc(store);
        ASSERT_NO_FATAL_FAILURE(recoverTheOrphan(store, doc));
        // Puts the d behind the recovered "abc", so the expected text does not depend on where
        // adopting a text leaves the caret.
        doc.model.SetCaret({ 0, 3 });
        doc.model.TypeChar(U'd');
        store.SyncAll();
        EXPECT_TRUE(takeJournals(folder.path()).empty());
    }
    // The d can only be read back if it was written in place of the torn bytes: a reader stops at
    // the first damaged record and would miss anything behind them.
    EXPECT_EQ(fileBytes(recoverOnly(folder.path()).text), "abcd\n");
    EXPECT_EQ(journalCount(folder), 1u);
}

// Saved before the writer went on in it, a recovered document's journal goes
// all the same. The writer is mostly slower than the two calls: a few rounds
// meet that window.
TEST(JournalStore, AJournalRecoveredAndSavedAtOnceGoes)
{
    TempFolder folder;
    for (int round = 0; round < 20; ++round) {
        {
            JournalStore store(folder.path());
            Document doc(store);
            type(doc.model, U"abc");
        }
        JournalStore store(folder.path());
        Document doc(store);
        ASSERT_NO_FATAL_FAILURE(recoverTheOrphan(store, doc));
        // Called straight after Resume, with no sync between, so that the writer may not yet have
        // taken the journal up again.
        doc.journal->Rebase();
        store.SyncAll();
        // Stops at the first failure, because a journal left over would also upset the next round,
        // which expects exactly one.
        ASSERT_EQ(journalCount(folder), 0u) << "round " << round;
    }
}

// A file larger than the journals' snapshots, of short lines.
void writeLargeFile(const std::string& path)
{
    std::string bytes;
    // Ends one line past the limit, so the file is just too large for a snapshot.
    while (bytes.size() <= DocumentJournal::kSnapshotLimit)
        bytes += "a line of a large file, long enough to count for something\n";
    writeBytes(path, bytes);
}

TEST(JournalStore, ALargeDocumentsJournalHoldsOnlyItsChangesUntilItsFileChanges)
{
    TempFolder folder;
    const std::string path = folder / "large.txt";
    writeLargeFile(path);
    std::string model;
    {
        JournalStore store(folder.path());
        Document doc(store, path);
        doc.model.TypeChar(U'x');
        store.SyncAll();
        // Room for the facts and one change, but nowhere near the document's text.
        EXPECT_LT(std::filesystem::file_size(filesEndingIn(folder.path(), ".tpjournal").at(0)), 1024u);
        model = fileBytes(doc.model);
    }
    // The file is unchanged, so it supplies the text to which the recorded change is applied.
    EXPECT_EQ(fileBytes(recoverOnly(folder.path()).text), model);
    {
        JournalStore store(folder.path());
        std::vector<FoundJournal> found = store.TakeOrphans();
        // Hides the string of the same name, which keeps the expected bytes for the checks after
        // this block.
        EditorModel model;
        DocumentJournal journal(store, model, [&] { return factsOf(path); });
        model.AdoptText(recoverJournal(found.at(0)).text);
        journal.Resume(std::move(found[0]));
        // From here the journal can no longer lean on the file and must carry the text itself,
        // which the overwritten file below puts to the test.
        journal.DetachFromBase(); // as when the file is found changed
        store.SyncAll();
    }
    writeBytes(path, "changed by another program\n");
    const RecoveredText text = recoverOnly(folder.path());
    EXPECT_EQ(fileBytes(text.text), model);
    EXPECT_TRUE(text.fileChangedSince);
}

TEST(JournalStore, AFailedWriteGivesTheJournalUpOnceAndLeavesTheDocument)
{
    constexpr std::size_t kPasted = 64 << 10; // more than a journal file may hold here
    TempFolder folder;
    // The signal setting and the size limit hold for a whole process, so they are confined to a
    // child, which hands its findings back as a string.
    const std::string outcome = inChild([&] {
        // By default this signal ends the process when a file outgrows its limit. Ignored, it lets
        // the write fail with EFBIG, an ordinary error the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        constexpr rlim_t kFileLimit = 16 << 10;
        const rlimit limit { kFileLimit, kFileLimit };
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            throw CannotSetUp { because("setrlimit(RLIMIT_FSIZE)") };
        // `said` and `givenUp` come before the store, whose callback refers to them, so they
        // outlive it.
        std::string said;
        std::atomic<int> givenUp { 0 };
        JournalStore store(folder.path());
        store.OnGivenUp = [&](DocumentJournal&, const std::string& reason) {
            said = reason;
            ++givenUp;
        };
        Document doc(store);
        doc.model.TypeChar(U'a');
        store.SyncAll();
        MemoryClipboard clipboard;
        clipboard.SetText(std::string(kPasted, 'b'), false);
        doc.model.SetClipboard(&clipboard);
        doc.model.PasteText();
        store.SyncAll();
        // A change after the giving up must not report it a second time, so the count below stays
        // 1.
        doc.model.TypeChar(U'c');
        store.SyncAll();
        std::string result = said + "|" + std::to_string(givenUp) + "|" + std::to_string(doc.journal->GivenUp()) + "|"
            + std::to_string(journalCount(folder)) + "|" + std::to_string(fileBytes(doc.model) == "a" + std::string(kPasted, 'b') + "c\n");
        // The text must shrink below the 16 KiB limit first, or the restarted journal would fail
        // like the one before.
        doc.model.ClearWhole();
        doc.journal->Rebase(); // as after a save: journaling starts again
        doc.model.TypeChar(U'd');
        store.SyncAll();
        doc.model.SetClipboard(nullptr);
        return result + "|" + std::to_string(journalCount(folder));
    });
    if (outcome.starts_with("skip: "))
        GTEST_SKIP() << outcome;
    // In order: the reason, one report, the journal given up, no journal file left, the document
    // whole, and one journal file again after Rebase.
    EXPECT_EQ(outcome, "The recovery journal cannot be written: File too large.|1|1|0|1|1");
}

TEST(JournalStore, WithoutAFolderEveryJournalIsGivenUp)
{
    JournalStore store({}); // as when the recovery folder cannot be made
    int givenUp = 0;
    store.OnGivenUp = [&](DocumentJournal&, const std::string&) { ++givenUp; };
    Document doc(store);
    doc.model.TypeChar(U'a');
    store.SyncAll();
    // Having nowhere to write counts as a failure like a full disk: reported once, at the first
    // change, with the document still usable.
    EXPECT_TRUE(doc.journal->GivenUp());
    EXPECT_EQ(givenUp, 1);
}

} // namespace
