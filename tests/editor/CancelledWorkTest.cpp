// Long work reports how far it got, and cancelled at any of its reports it
// leaves the document and the file as they were: the text, the caret, the
// selection, the modified flag and the undo history, the file's bytes, and no
// other file beside it.

#include "AtomicFile.h"
#include "CancelAt.h"
#include "EditorModel.h"
#include "ModelObservation.h"
#include "TempFolder.h"
#include "TextSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Enough lines for several reports, "abc" on every one but the last, which
// holds the only "needle".
constexpr int kLines = 3 * kStepsPerReport + 100;

std::string manyLines()
{
    std::string text;
    for (int i = 0; i < kLines - 1; ++i)
        text += "line " + std::to_string(i) + " abc\r\n";
    return text + "the needle";
}

// Where two observations part, in a few words: the texts are too long to show whole.
std::string firstDifference(const std::vector<std::string>& seen, const std::vector<std::string>& expected)
{
    for (std::size_t i = 0; i < std::min(seen.size(), expected.size()); ++i) {
        const auto [in, out] = std::mismatch(seen[i].begin(), seen[i].end(), expected[i].begin(), expected[i].end());
        if (in != seen[i].end() || out != expected[i].end())
            return "state " + std::to_string(i) + " at byte " + std::to_string(in - seen[i].begin()) + ": \""
                + std::string(in, std::min(in + 40, seen[i].end())) + "\" for \"" + std::string(out, std::min(out + 40, expected[i].end()))
                + "\"";
    }
    return seen.size() == expected.size() ? "" : std::to_string(seen.size()) + " states for " + std::to_string(expected.size());
}

struct Operation {
    const char* name;
    std::function<void(EditorModel&, Progress&)> run;
    std::function<void(EditorModel&)> prepare = [](EditorModel&) {};
};

void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

const Operation kOperations[] = {
    { "FindingForwards", [](EditorModel& m, Progress& p) { m.SearchText("needle", "", 0, p); } },
    { "FindingBackwards", [](EditorModel& m, Progress& p) { m.SearchText("line 0 ", "", soBackwards, p); },
        [](EditorModel& m) { m.SetCaret({ kLines - 1, 0 }); } },
    { "FindingAroundTheEnd", [](EditorModel& m, Progress& p) { m.SearchText("line 1 ", "", soWrapAround, p); } },
    { "FindingARegularExpression", [](EditorModel& m, Progress& p) { m.SearchText("ne+dle", "", soRegex, p); } },
    { "ReplacingTheNextMatch", [](EditorModel& m, Progress& p) { m.SearchText("needle", "pin", soReplace, p); } },
    { "ReplacingAll", [](EditorModel& m, Progress& p) { m.SearchText("abc", "x\ny", soReplaceAll, p); } },
    { "ReplacingAllByGroups", [](EditorModel& m, Progress& p) { m.SearchText("(\\d+) (a)", "$2$1", soReplaceAll | soRegex, p); } },
    { "Loading", [](EditorModel& m, Progress& p) {
         const TempFolder folder;
         writeBytes(folder / "big.txt", std::string(9 << 20, 'q'));
         m.LoadFromFile(folder / "big.txt", p);
     } },
};

class CancelledWork : public ::testing::TestWithParam<Operation> {
protected:
    // A document with a history of two steps, the last undone, a selection,
    // and no changes since it was last saved.
    static void build(EditorModel& model)
    {
        model.SetText(manyLines());
        model.SetCaret({ 1, 0 });
        model.TypeChar('x');
        model.SetCaret({ 3, 0 });
        model.TypeChar('y');
        model.UndoOne();
        model.Select({ 2, 1 }, { 5, 2 });
        model.SetDirtyFlag(false);
        GetParam().prepare(model);
    }
};

TEST_P(CancelledWork, CancelledAtAnyReportLeavesTheDocumentAsItWas)
{
    CancelAt counting(0);
    EditorModel whole;
    build(whole);
    GetParam().run(whole, counting);
    ASSERT_GE(counting.Reports(), 3) << "too few reports to cancel between";
    for (int at = 1; at <= counting.Reports(); ++at) {
        EditorModel cancelled;
        EditorModel untouched;
        build(cancelled);
        build(untouched);
        CancelAt cancelling(at);
        EXPECT_THROW(GetParam().run(cancelled, cancelling), Cancelled) << "report " << at;
        ASSERT_EQ(firstDifference(observe(cancelled), observe(untouched)), "") << "cancelled at report " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, CancelledWork, ::testing::ValuesIn(kOperations), [](const auto& info) { return info.param.name; });

// Saved beside or in place (a file with a second link is rewritten in place,
// its old bytes kept to be put back).
TEST(CancelledSave, CancelledAtAnyReportKeepsTheOldFileAndNothingElse)
{
    for (const bool inPlace : { false, true }) {
        const TempFolder folder;
        const std::string path = folder / "doc.txt";
        const std::string old = "the old content\n";
        writeBytes(path, old);
        if (inPlace)
            std::filesystem::create_hard_link(path, folder / "link.txt");
        const std::vector<std::string> names = namesIn(folder.path());
        EditorModel model;
        model.LoadFromFile(path);
        model.SetText(manyLines());
        CancelAt counting(0);
        {
            const TempFolder elsewhere;
            model.SaveToFile(elsewhere / "doc.txt", counting);
        }
        ASSERT_GE(counting.Reports(), 3);
        const std::optional<FileIdentity> identity = model.DiskIdentity();
        for (int at = 1; at <= counting.Reports(); ++at) {
            CancelAt cancelling(at);
            EXPECT_THROW(model.SaveToFile(path, cancelling), Cancelled) << "report " << at;
            EXPECT_EQ(readWholeFile(path), old) << (inPlace ? "in place" : "beside") << ", report " << at;
            EXPECT_EQ(namesIn(folder.path()), names) << (inPlace ? "in place" : "beside") << ", report " << at;
            EXPECT_EQ(model.DiskIdentity(), identity);
        }
    }
}

// Read with read(2), never mapped: the bytes are the program's own once read.
TEST(ReadFileBytes, ReportsAfterEveryChunkAndCancelledKeepsNothing)
{
    const TempFolder folder;
    const std::string path = folder / "big.txt";
    const std::size_t size = (std::size_t { 10 } << 20) + 17;
    writeBytes(path, std::string(size, 'z'));
    CancelAt counting(0);
    const FileBytes bytes = readFileBytes(path, 1, counting);
    EXPECT_EQ(std::string_view(bytes.data.get(), bytes.size), std::string(size, 'z'));
    EXPECT_GE(counting.Reports(), 3);
    EXPECT_EQ(counting.Last(), std::pair(std::uint64_t { size }, std::uint64_t { size }));
    CancelAt cancelling(2);
    EXPECT_THROW(readFileBytes(path, 1, cancelling), Cancelled);
}

} // namespace
