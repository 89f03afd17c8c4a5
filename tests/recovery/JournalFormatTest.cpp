// Journals read back exactly to their last intact record: cut at any byte or
// garbled anywhere, they give the text of the records before the damage, or
// say they are broken, never more and never garbage. And a journal that
// builds on its file checks that the file is still the one it began from.

#include "JournalFormat.h"
#include "JournalTesting.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The vectors run in parallel, one entry per record: index i holds what a reader must make of the
// journal once record i has been read and nothing after it.
struct Written {
    std::string bytes;
    std::vector<std::size_t> ends;  // of each record, the header being the first
    std::vector<std::string> texts; // after each; empty: nothing to recover yet
    std::vector<std::uint8_t> languages;
    std::vector<TextPos> carets;
};

// Records one after the other, with what a reader must make of the journal up to each.
Written smallJournal()
{
    // Index 0 stands for the header alone, seeded with no text, language 0 and a default caret, so
    // record numbers match vector indexes from the start.
    Written w { std::string(kJournalHeader), { kJournalHeader.size() }, { "" }, { 0 }, { {} } };
    // The append must run before the size is taken, as that size is the record's end. Text,
    // language and caret are written out by hand at each call, so the tests compare recovery with
    // fixed answers and not with another replay.
    const auto add = [&](auto append, std::string text, std::uint8_t language, TextPos caret) {
        append(w.bytes);
        w.ends.push_back(w.bytes.size());
        w.texts.push_back(std::move(text));
        w.languages.push_back(language);
        w.carets.push_back(caret);
    };
    JournalFacts facts { .path = {}, .base = {}, .encoding = Encoding::Utf8, .language = 1, .caret = { 0, 1 }, .changedNs = 7 };
    // Record 1 carries facts only. There is still no text to build on, so a journal ending here
    // counts as broken.
    add([&](std::string& out) { appendFacts(out, facts); }, "", 1, { 0, 1 });
    LoadedText start = splitText("ab\r\ncd");
    LineBuffer lines;
    lines.Adopt(std::move(start.bytes), std::move(start.lines));
    // Record 2, the snapshot, is the first point from which a text can be recovered.
    add([&](std::string& out) { appendSnapshot(out, lines, false, LineBreak::CrLf); }, "ab\r\ncd", 1, { 0, 1 });
    add([](std::string& out) { appendReplace(out, { 0, 1 }, { 0, 2 }, "X", LineBreak::CrLf, 8); }, "aX\r\ncd", 1, { 0, 2 });
    // Removes from the end of "aX" to after the c of the next line, line break included, so "aX"
    // and "d" join into one line.
    add([](std::string& out) { appendReplace(out, { 0, 2 }, { 1, 1 }, "", LineBreak::None, 9); }, "aXd", 1, { 0, 2 });
    facts.language = 3;
    facts.caret = { 0, 2 };
    // A second facts record leaves the text alone but replaces language and caret, so the later
    // facts must win over the earlier ones.
    add([&](std::string& out) { appendFacts(out, facts); }, "aXd", 3, { 0, 2 });
    // Inserted text with a break moves the caret to the new line: after "\nend" it stands at { 1,
    // 3 }.
    add([](std::string& out) { appendReplace(out, { 0, 3 }, { 0, 3 }, "\nend", LineBreak::None, 10); }, "aXd\nend", 3, { 1, 3 });
    return w;
}

// The last record wholly before `end`.
std::size_t lastRecordBefore(const Written& w, std::size_t end)
{
    // Also 0 when `end` lies inside the header. That does no harm, since records 0 and 1 both lead
    // to "broken".
    std::size_t last = 0;
    // An `end` equal to a record's end still counts that record as whole.
    while (last + 1 < w.ends.size() && w.ends[last + 1] <= end)
        ++last;
    return last;
}

// What recovering `bytes` gives: the text and its facts, or "broken".
std::string recovered(const TempFolder& folder, std::string_view bytes, std::uint8_t* language = nullptr, TextPos* caret = nullptr)
{
    // One name for every call, so that the folder holds the single journal recoverOnly insists on,
    // even in the loops below.
    writeBytes(folder / "a.tpjournal", bytes);
    try {
        RecoveredText text = recoverOnly(folder.path());
        if (language)
            *language = text.facts.language;
        if (caret)
            *caret = text.facts.caret;
        return fileBytes(text.text);
    } catch (const JournalBroken&) {
        // `language` and `caret` are left as the caller set them, so they mean something only when
        // a text came back.
        return "broken";
    }
}

std::string expected(const Written& w, std::size_t record) { return record < 2 ? "broken" : w.texts[record]; }

TEST(JournalFormat, ACutJournalGivesTheTextOfItsLastWholeRecord)
{
    TempFolder folder;
    const Written w = smallJournal();
    // Runs from an empty file to the uncut journal, both included.
    for (std::size_t cut = 0; cut <= w.bytes.size(); ++cut) {
        const std::size_t last = lastRecordBefore(w, cut);
        std::uint8_t language = 0;
        TextPos caret;
        ASSERT_EQ(recovered(folder, std::string_view(w.bytes).substr(0, cut), &language, &caret), expected(w, last)) << "cut at " << cut;
        if (last >= 2) {
            EXPECT_EQ(language, w.languages[last]) << "cut at " << cut;
            EXPECT_EQ(caret, w.carets[last]) << "cut at " << cut;
        }
    }
}

TEST(JournalFormat, AGarbledRecordEndsTheJournalBeforeIt)
{
    TempFolder folder;
    const Written w = smallJournal();
    for (std::size_t at = 0; at < w.bytes.size(); ++at) {
        std::string bytes = w.bytes;
        // Flips a single bit, a different one from byte to byte: byte 10 has its bit 2 flipped.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (at % 8)));
        // Byte ends[k] is the first of record k + 1, so damage there leaves records 0 to k. A byte
        // within the header gives 1 as well, and expected(w, 0) is "broken" all the same.
        const std::size_t garbled = lastRecordBefore(w, at) + 1; // the header is record 0
        ASSERT_EQ(recovered(folder, bytes), expected(w, garbled - 1)) << "bit " << at % 8 << " of byte " << at;
    }
}

TEST(JournalFormat, AChangeOutsideTheTextBreaksTheJournal)
{
    TempFolder folder;
    const Written w = smallJournal();
    for (const auto& [from, to] : { std::pair<TextPos, TextPos> { { 0, 4 }, { 0, 4 } }, { { 2, 0 }, { 2, 0 } }, { { 0, 0 }, { 1, 4 } } }) {
        std::string bytes = w.bytes;
        appendReplace(bytes, from, to, "y", LineBreak::None, 11);
        EXPECT_EQ(recovered(folder, bytes), "broken") << from.line << ":" << from.byte << " to " << to.line << ":" << to.byte;
    }
}

enum class FileFate {
    Kept,
    Touched,
    Rewritten,
    Removed
};

void befall(const std::string& path, FileFate fate)
{
    switch (fate) {
    case FileFate::Kept: break;
    case FileFate::Touched: {
        // Access time becomes now and modification time 12345 seconds after the epoch, while the
        // bytes stay. The table below expects such a file to be accepted still.
        const timespec times[2] = { { 0, UTIME_NOW }, { 12345, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        break;
    }
    // Same length as the "one\ntwo\n" it replaces, so the file's size alone cannot give the change
    // away.
    case FileFate::Rewritten: writeBytes(path, "one\nTWO\n"); break;
    case FileFate::Removed: std::filesystem::remove(path); break;
    }
}

TEST(JournalFormat, TheBaseFileMustBeTheOneTheJournalBeganFrom)
{
    // Without a snapshot the text can only come from the base file, so a rewritten or removed file
    // leaves nothing to recover. With one the text survives, and the loss is reported through
    // fileChangedSince instead.
    const struct {
        FileFate fate;
        bool snapshot;
        const char* text; // or "broken"
        bool changedSince;
    } cases[] = {
        { FileFate::Kept, false, "one\n2\n", false },
        { FileFate::Touched, false, "one\n2\n", false },
        { FileFate::Rewritten, false, "broken", false },
        { FileFate::Removed, false, "broken", false },
        { FileFate::Kept, true, "one\n2\n", false },
        { FileFate::Touched, true, "one\n2\n", false },
        { FileFate::Rewritten, true, "one\n2\n", true },
        { FileFate::Removed, true, "one\n2\n", true },
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder / "base.txt";
        writeBytes(path, "one\ntwo\n");
        // The identity has to be taken before befall changes the file, as it is what the file is
        // later held against.
        const JournalFacts facts { .path = path, .base = identityOf(path), .encoding = Encoding::Utf8, .language = 0, .caret = {}, .changedNs = 0 };
        std::string bytes(kJournalHeader);
        appendFacts(bytes, facts);
        if (c.snapshot) {
            LoadedText start = splitText("one\ntwo\n");
            LineBuffer lines;
            lines.Adopt(std::move(start.bytes), std::move(start.lines));
            appendSnapshot(bytes, lines, false, LineBreak::Lf);
        }
        appendReplace(bytes, { 1, 0 }, { 1, 3 }, "2", LineBreak::Lf, 1);
        befall(path, c.fate);
        writeBytes(folder / "a.tpjournal", bytes);
        const auto what = testing::Message() << "fate " << static_cast<int>(c.fate) << (c.snapshot ? " with a snapshot" : "");
        try {
            const RecoveredText text = recoverOnly(folder.path());
            EXPECT_EQ(fileBytes(text.text), c.text) << what;
            EXPECT_EQ(text.fileChangedSince, c.changedSince) << what;
            // The recovered text keeps the identity the journal began with, even when the file has
            // since been rewritten or removed.
            EXPECT_EQ(text.text.identity, facts.base) << what;
        } catch (const JournalBroken& e) {
            // Reached by a wrongly broken case too, which then fails here because its text is not
            // "broken".
            EXPECT_STREQ(c.text, "broken") << what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

} // namespace
