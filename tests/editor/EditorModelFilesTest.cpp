// Loading and saving through the editor model: files come back byte for byte,
// and edits give every line the break the editing rules give it, undo included.

#include "AtomicFile.h"
#include "ChildFaults.h"
#include "EditorModel.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <sys/resource.h>
#include <unistd.h>

using namespace std::string_view_literals;

namespace {

using enum TEditorCommand;

// What saving `model` writes.
std::string savedBytes(EditorModel& model, const TempFolder& folder)
{
    const std::string path = folder / "saved.txt";
    model.SaveToFile(path);
    return readWholeFile(path);
}

void load(EditorModel& model, const TempFolder& folder, std::string_view bytes)
{
    const std::string path = folder / "loaded.txt";
    writeBytes(path, bytes);
    model.LoadFromFile(path);
}

TEST(EditorModelFiles, NewLinesTakeTheFirstBreakAndTheLastKeepsItsOwn)
{
    TempFolder folder;
    const struct {
        const char* bytes;
        const char* saved; // with a line "x" added at the end
    } cases[] = {
        { "a\r\nb\n", "a\r\nb\r\nx\n" }, // the first break decides
        { "a\nb\r\n", "a\nb\nx\r\n" },
        { "a\rb", "a\rb\rx" },
        { "a", "a\nx" }, // none: the platform's
    };
    for (const auto& c : cases) {
        EditorModel model;
        load(model, folder, c.bytes);
        EXPECT_FALSE(model.DirtyFlag());
        const int last = model.Lines().Count() - 1;
        const TextPos end { last, static_cast<int>(model.Lines().Line(last).size()) };
        model.ReplaceRange(end, end, "\nx");
        EXPECT_EQ(savedBytes(model, folder), c.saved) << c.bytes;
    }
}

// Each edit on "one\r\ntwo\nthree" (first break CR LF, none at the end), what
// it saves, and that undo gives back the file's bytes and redo the edit's.
TEST(EditorModelFiles, EditsGiveEachLineItsBreakAndUndoGivesThemBack)
{
    const std::string original = "one\r\ntwo\nthree";
    // clang-format off
    const struct {
        const char* name;
        void (*edit)(EditorModel&);
        std::string saved;
    } cases[] = {
        { "Enter in a line: the first part takes the new break",
            [](EditorModel& m) { m.SetCaret({ 1, 1 }); m.ExecuteCommand(ecLineBreak); }, "one\r\nt\r\nwo\nthree" },
        { "Enter at the end of the last line", [](EditorModel& m) { m.SetCaret({ 2, 5 }); m.ExecuteCommand(ecLineBreak); },
            "one\r\ntwo\nthree\r\n" },
        { "typing at the end keeps no final break", [](EditorModel& m) { m.SetCaret({ 2, 5 }); m.TypeChar('!'); },
            "one\r\ntwo\nthree!" },
        { "Delete at a line's end joins with the next one's break",
            [](EditorModel& m) { m.SetCaret({ 0, 3 }); m.ExecuteCommand(ecDeleteChar); }, "onetwo\nthree" },
        { "Backspace at the last line's start", [](EditorModel& m) { m.SetCaret({ 2, 0 }); m.ExecuteCommand(ecDeleteLastChar); },
            "one\r\ntwothree" },
        { "deleting a middle line", [](EditorModel& m) { m.SetCaret({ 1, 0 }); m.ExecuteCommand(ecDeleteLine); }, "one\r\nthree" },
        { "deleting the last line", [](EditorModel& m) { m.SetCaret({ 2, 0 }); m.ExecuteCommand(ecDeleteLine); }, "one\r\ntwo" },
        { "deleting lines 1 to 2 as a line selection",
            [](EditorModel& m) { m.SetSelectionMode(SelectionMode::Line); m.Select({ 1, 0 }, { 2, 1 }); m.CutSelected(); }, "one" },
        { "pasting lines into a line", [](EditorModel& m) {
             m.Select({ 0, 0 }, { 1, 1 }); // "one\nt"
             m.CopySelected();
             m.SetCaret({ 1, 2 });
             m.PasteText();
         }, "one\r\ntwone\r\nto\nthree" },
        { "a column block past the last line", [](EditorModel& m) {
             m.SetSelectionMode(SelectionMode::Column);
             m.Select({ 0, 0 }, { 1, 1 });
             m.CopySelected();
             m.SetCaret({ 2, 0 });
             m.PasteText();
         }, "one\r\ntwo\nothree\r\nt" },
        { "replacing everything", [](EditorModel& m) { m.SelectWhole(); m.TypeChar('z'); }, "z" },
    };
    // clang-format on
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel model;
        load(model, folder, original);
        c.edit(model);
        EXPECT_EQ(savedBytes(model, folder), c.saved);
        while (model.UndoAvailable())
            model.UndoOne();
        EXPECT_EQ(savedBytes(model, folder), original);
        while (model.RedoAvailable())
            model.RedoOne();
        EXPECT_EQ(savedBytes(model, folder), c.saved);
    }
}

// A lone CR followed by an empty line's lone LF would read back as one CR LF:
// such an empty line ends in CR LF, so that the saved file reads back as the
// lines on screen, and undo still gives every break back.
TEST(EditorModelFiles, AnEmptyLineAfterALoneCrReadsBackAsItStands)
{
    // clang-format off
    const struct {
        const char* name;
        std::string original;
        void (*edit)(EditorModel&);
        std::string saved;
    } cases[] = {
        { "Enter at the start of the line after an empty CR line", "\n\ry",
            [](EditorModel& m) { m.SetCaret({ 2, 0 }); m.ExecuteCommand(ecLineBreak); }, "\n\r\r\ny" },
        { "emptying a line between a CR and an LF", "x\ra\nb",
            [](EditorModel& m) { m.Select({ 1, 0 }, { 1, 1 }); m.ExecuteCommand(ecDeleteChar); }, "x\r\r\nb" },
        { "then replacing everything", "\n\ry",
            [](EditorModel& m) {
                m.SetCaret({ 2, 0 });
                m.ExecuteCommand(ecLineBreak);
                m.SelectWhole();
                m.TypeChar('z');
            }, "z" },
    };
    // clang-format on
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel model;
        load(model, folder, c.original);
        c.edit(model);
        EXPECT_EQ(savedBytes(model, folder), c.saved);
        EditorModel reread;
        load(reread, folder, c.saved);
        EXPECT_EQ(reread.Lines().Count(), model.Lines().Count());
        while (model.UndoAvailable())
            model.UndoOne();
        EXPECT_EQ(savedBytes(model, folder), c.original);
        while (model.RedoAvailable())
            model.RedoOne();
        EXPECT_EQ(savedBytes(model, folder), c.saved);
    }
}

// Bytes that a file may hold, breaks and NUL weighted up.
std::string randomBytes(std::mt19937& random)
{
    static constexpr std::string_view kPieces[] = { "\r", "\n", "\r\n", "\n\r", "\0"sv, "a", "bc", " ", "\xff", "\r\r\n" };
    std::string bytes;
    const std::size_t pieces = random() % 12;
    for (std::size_t i = 0; i < pieces; ++i)
        bytes += kPieces[random() % std::size(kPieces)];
    return bytes;
}

TEST(EditorModelFiles, AnyFileSavedWithoutAnEditKeepsItsBytes)
{
    TempFolder folder;
    std::mt19937 random(9);
    for (int i = 0; i < 1000; ++i) {
        const std::string bytes = randomBytes(random);
        EditorModel model;
        load(model, folder, bytes);
        ASSERT_EQ(savedBytes(model, folder), bytes) << testing::PrintToString(bytes);
    }
}

// Every kind of file the encoding is told from: opened and saved without an
// edit it keeps its bytes; typing at its end writes the typed characters in
// the encoding it was read in (before the last line's break), after a
// byte-order mark kept in front.
struct EncodedFileCase {
    const char* name;
    std::string bytes;
    Encoding encoding;
    std::string afterTyping; // "é€日" typed at the end; 日 has no Windows-1252 byte
};

TEST(EditorModelFiles, EveryEncodingKeepsItsBytesAndTypesInItsOwn)
{
    const std::string typedUtf8 = "\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5";
    const EncodedFileCase cases[] = {
        { "Empty", "", Encoding::Utf8, typedUtf8 },
        { "Ascii", "ab\r\ncd\r\n", Encoding::Utf8, "ab\r\ncd" + typedUtf8 + "\r\n" },
        { "Utf8", "caf\xC3\xA9 \xE4\xB8\xAD\n", Encoding::Utf8, "caf\xC3\xA9 \xE4\xB8\xAD" + typedUtf8 + "\n" },
        { "Utf8WithMark", "\xEF\xBB\xBFx\n", Encoding::Utf8, "\xEF\xBB\xBFx" + typedUtf8 + "\n" },
        { "OnlyTheMark", "\xEF\xBB\xBF", Encoding::Utf8, "\xEF\xBB\xBF" + typedUtf8 },
        { "MarkBeforeInvalidBytes", "\xEF\xBB\xBF\xFF\n", Encoding::Utf8, "\xEF\xBB\xBF\xFF" + typedUtf8 + "\n" },
        { "Windows1252", "caf\xE9\n", Encoding::Windows1252, "caf\xE9\xE9\x80\n" },
        { "StrayContinuation", "a\x80\n", Encoding::Windows1252, "a\x80\xE9\x80\n" },
        { "CutSequence", "a\xE2\x82", Encoding::Windows1252, "a\xE2\x82\xE9\x80" },
        { "Overlong", "\xC0\xAF\n", Encoding::Windows1252, "\xC0\xAF\xE9\x80\n" },
        { "Surrogate", "\xED\xA0\x80\n", Encoding::Windows1252, "\xED\xA0\x80\xE9\x80\n" },
    };
    TempFolder folder;
    for (const EncodedFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel model;
        load(model, folder, c.bytes);
        EXPECT_EQ(model.EncodingNow(), c.encoding);
        EXPECT_EQ(savedBytes(model, folder), c.bytes);
        model.ExecuteCommand(ecEditorBottom);
        model.ExecuteCommand(ecLineEnd);
        for (const char32_t typed : U"\u00E9\u20AC\u65E5"sv)
            model.TypeChar(typed);
        EXPECT_EQ(savedBytes(model, folder), c.afterTyping);
    }
}

// Set TINTPAD_CORPUS_DIR to the folder scripts/make-corpus made (and optionally
// TINTPAD_CORPUS_BYTES to check only the start of each file).
TEST(EditorModelFiles, EveryCorpusFileSavedWithoutAnEditKeepsItsBytes)
{
    const char* dir = std::getenv("TINTPAD_CORPUS_DIR");
    if (!dir)
        GTEST_SKIP() << "TINTPAD_CORPUS_DIR is not set";
    const char* limit = std::getenv("TINTPAD_CORPUS_BYTES");
    TempFolder folder;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::string bytes = readWholeFile(entry.path());
        if (limit)
            bytes.resize(std::min<std::size_t>(bytes.size(), std::strtoull(limit, nullptr, 10)));
        EditorModel model;
        load(model, folder, bytes);
        EXPECT_TRUE(savedBytes(model, folder) == bytes) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0) << "no files in " << dir;
}

TEST(EditorModelFiles, AFailedLoadOrSaveKeepsTheTextAndReportsTheFile)
{
    TempFolder folder;
    EditorModel model;
    model.SetText("kept");
    model.TypeChar('!');
    const std::string missing = folder / "missing.pl";
    try {
        model.LoadFromFile(missing);
        ADD_FAILURE() << "loading a missing file succeeded";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing + ". No such file or directory");
    }
    EXPECT_EQ(model.Text(), "!kept");
    EXPECT_TRUE(model.DirtyFlag());

    const std::string intoFolder = folder / "sub";
    std::filesystem::create_directory(intoFolder);
    EXPECT_THROW(model.SaveToFile(intoFolder), FileError);
    EXPECT_EQ(model.Text(), "!kept");
    EXPECT_TRUE(model.DirtyFlag());
}

// Memory for loading: the file's bytes and a NUL, and 8 bytes a line.
constexpr std::size_t kMB = 1'000'000;

void writeRepeated(const std::string& path, std::string_view line, std::size_t count)
{
    std::string bytes;
    bytes.reserve(line.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        bytes += line;
    writeBytes(path, bytes);
}

// The text of a small model, its line count and its caret.
std::string describe(const EditorModel& model)
{
    const int last = model.Lines().Count() - 1;
    return std::to_string(model.Lines().Count()) + " lines, caret " + std::to_string(model.Caret().line) + ":" + std::to_string(model.Caret().byte)
        + ", last line \"" + std::string(model.Lines().Line(last)) + "\"";
}

// A model holding "keep\r\nme", the caret in its last line, then `body` in a child.
std::string withKeptModel(const TempFolder& folder, const std::function<std::string(EditorModel&)>& body)
{
    return inChild([&] {
        EditorModel model;
        load(model, folder, "keep\r\nme");
        model.SetCaret({ 1, 1 });
        return body(model);
    });
}

// After a failed load, the old text takes Ctrl+End and typing.
std::string loadThenEdit(EditorModel& model, const std::string& path)
{
    std::string outcome = "loaded";
    try {
        model.LoadFromFile(path);
    } catch (const FileError& e) {
        outcome = e.what();
    }
    outcome += "; " + describe(model);
    model.ExecuteCommand(ecEditorBottom);
    model.TypeChar('x');
    return outcome + "; then " + describe(model);
}

TEST(EditorModelFilesLowMemory, ManyShortLinesTakeTheFileAndEightBytesALine)
{
    TempFolder folder;
    const std::string path = folder / "breaks.txt";
    constexpr std::size_t kLines = 4'000'000;
    writeRepeated(path, "\r\n", kLines);
    const std::string found = inChild([&] {
        EditorModel model;
        limitAddressSpace(13 * (2 * kLines) / 10 + 8 * kLines + 4 * kMB);
        model.LoadFromFile(path);
        return std::to_string(model.Lines().Count()) + " lines";
    });
    if (found.starts_with("skip: "))
        GTEST_SKIP() << found.substr(6);
    EXPECT_EQ(found, std::to_string(kLines) + " lines");
}

TEST(EditorModelFilesLowMemory, AFileLargerThanTheMemoryAllowedIsRefusedBeforeReading)
{
    TempFolder folder;
    const std::string path = folder / "huge.txt";
    writeBytes(path, "");
    std::filesystem::resize_file(path, 1'500'000'000); // sparse: it takes no room
    const struct {
        const char* name;
        std::function<void()> limit;
    } cases[] = {
        { "address space", [] { limitAddressSpace(256 * kMB); } },
        { "data", [] {
             const rlimit data { 256 * kMB, RLIM_INFINITY };
             if (::setrlimit(RLIMIT_DATA, &data) != 0)
                 throw CannotSetUp { because("setrlimit(RLIMIT_DATA)") };
         } },
    };
    for (const auto& c : cases) {
        const std::string found = withKeptModel(folder, [&](EditorModel& model) {
            c.limit();
            if (memoryLimit() >= 1'500'000'000)
                throw CannotSetUp { "the limit leaves 1.5 GB" };
            return loadThenEdit(model, path);
        });
        if (found.starts_with("skip: "))
            GTEST_SKIP() << c.name << ": " << found.substr(6);
        EXPECT_EQ(found, "Not enough memory to open " + path + " (1.5 GB); 2 lines, caret 1:1, last line \"me\"; then 2 lines, caret 1:3, last line \"mex\"")
            << c.name;
    }
}

// Wherever memory runs out, the load is whole or not at all.
TEST(EditorModelFilesLowMemory, ALoadThatRunsOutOfMemoryLeavesTheOldText)
{
    TempFolder folder;
    const std::string path = folder / "breaks.txt";
    constexpr std::size_t kLines = 4'000'000; // 4 MB of bytes, 64 MB of lines
    writeRepeated(path, "\n", kLines);
    const std::string failed = "Not enough memory to open " + path + " (4.0 MB); 2 lines, caret 1:1, last line \"me\"; then 2 lines, caret 1:3, last line \"mex\"";
    const std::string loaded = "loaded; 4000000 lines, caret 0:0, last line \"\"; then 4000000 lines, caret 3999999:1, last line \"x\"";
    // clang-format off
    const struct {
        std::size_t headroom;
        const std::string& outcome;
    } cases[] = {
        { 1 * kMB, failed }, // reading
        { 32 * kMB, failed }, // splitting into lines
        { 100 * kMB, loaded }, // room for one array of lines, not for two
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string found = withKeptModel(folder, [&](EditorModel& model) {
            limitAddressSpace(c.headroom);
            return loadThenEdit(model, path);
        });
        if (found.starts_with("skip: "))
            GTEST_SKIP() << found.substr(6);
        EXPECT_EQ(found, c.outcome) << c.headroom / kMB << " MB";
    }
}

} // namespace
