// Finding journals and reading their text back report how far they got, and
// cancelled at any of their reports they leave every journal as it was: its
// bytes unchanged, held by nobody, not set aside, and read back whole after.

#include "AtomicFile.h"
#include "CancelAt.h"
#include "DocumentJournal.h"
#include "JournalStore.h"
#include "JournalTesting.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

JournalFacts factsOf(std::string path) { return { .path = std::move(path), .base = {}, .encoding = Encoding::Utf8, .language = 0, .caret = {}, .changedNs = 0 }; }

// Two documents left with unsaved changes, as at a hot exit: a large one on
// its file, whose journal holds only the changes, and an Untitled one, whose
// journal holds its text. Each has enough bytes, lines and changes for
// several reports in every stage of reading it back.
class CancelledRecovery : public testing::Test {
protected:
    CancelledRecovery()
    {
        std::string bytes;
        while (bytes.size() <= DocumentJournal::kSnapshotLimit + (1u << 20))
            bytes += "a line of a large file, long enough to count for something\n";
        writeBytes(base, bytes);
        JournalStore store(folder.path());
        EditorModel onFile;
        onFile.LoadFromFile(base);
        DocumentJournal onFileJournal(store, onFile, [this] { return factsOf(base); });
        EditorModel untitled;
        DocumentJournal untitledJournal(store, untitled, [] { return factsOf({}); });
        for (int i = 0; i < kStepsPerReport + 100; ++i) {
            onFile.TypeChar(U'x');
            untitled.TypeChar(U'y');
            untitled.ExecuteCommand(TEditorCommand::ecLineBreak);
        }
        store.SyncAll();
        texts = { fileBytes(onFile), fileBytes(untitled) };
        std::sort(texts.begin(), texts.end());
    }

    std::map<std::string, std::string> journalBytes() const
    {
        std::map<std::string, std::string> bytes;
        for (const std::string& journal : filesEndingIn(folder.path(), ".tpjournal"))
            bytes[journal] = readWholeFile(journal);
        return bytes;
    }

    // Runs `work` cancelled at its first report, then at its second, and so
    // on until it runs to its end; checks the journals after each cancel.
    template <class Work>
    void cancelAtEveryReport(Work work)
    {
        const std::map<std::string, std::string> before = journalBytes();
        for (int at = 1;; ++at) {
            SCOPED_TRACE("report " + std::to_string(at));
            CancelAt cancel(at);
            try {
                work(cancel);
                EXPECT_GT(at, 2) << "the work reports more than once";
                return;
            } catch (const Cancelled&) {
            }
            EXPECT_EQ(journalBytes(), before);
            EXPECT_TRUE(filesEndingIn(folder.path(), ".broken").empty());
            const std::vector<FoundJournal> found = takeJournals(folder.path());
            ASSERT_EQ(found.size(), 2u) << "held by nobody";
            for (const FoundJournal& journal : found)
                EXPECT_EQ(journal.broken, "");
        }
    }

    std::vector<std::string> recoveredTexts(const std::vector<FoundJournal>& found) const
    {
        std::vector<std::string> recovered;
        for (const FoundJournal& journal : found)
            recovered.push_back(fileBytes(recoverJournal(journal).text));
        std::sort(recovered.begin(), recovered.end());
        return recovered;
    }

    TempFolder folder;
    const std::string base = folder / "large.txt";
    std::vector<std::string> texts; // sorted, as recoveredTexts gives them
};

TEST_F(CancelledRecovery, FindingTheJournals)
{
    cancelAtEveryReport([&](Progress& progress) {
        JournalStore store(folder.path());
        EXPECT_EQ(recoveredTexts(store.TakeOrphans(progress)), texts);
    });
}

TEST_F(CancelledRecovery, ReadingEachTextBack)
{
    std::vector<std::string> recovered;
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("journal " + std::to_string(i));
        cancelAtEveryReport([&](Progress& progress) {
            const std::vector<FoundJournal> found = takeJournals(folder.path());
            recovered.push_back(fileBytes(recoverJournal(found.at(i), progress).text));
        });
    }
    std::sort(recovered.begin(), recovered.end());
    EXPECT_EQ(recovered, texts);
}

} // namespace
