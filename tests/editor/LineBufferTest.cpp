#include "LineBuffer.h"
#include "ChildFaults.h"
#include "LineScanner.h"
#include "LineTokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

enum class BraceKind : std::uint8_t {
    LineEnd,
    Space,
    Brace,
    Word
};
constexpr std::array<std::string_view, 4> kBraceKindNames = { "LineEnd", "Space", "Brace", "Word" };

// State: how many braces are open. Records every call that concerns states.
class BraceSyn final : public LineScanner<BraceKind, 4> {
public:
    BraceSyn()
        : LineScanner(kBraceKindNames)
    {
        attributeOf_ = { nullptr, addAttribute("Space"), addAttribute("Brace"), addAttribute("Word") };
        InstallChangeHandler();
    }
    std::vector<std::string> calls;

    std::string LanguageName() const override { return "Braces"; }
    void ResetRangeState() override
    {
        calls.push_back("reset");
        range_ = 0;
    }
    void BeginLine(const char* text, int index) override
    {
        calls.push_back("begin " + std::to_string(index) + " " + text + " from " + std::to_string(range_));
        startLine(text);
        NextToken();
    }
    void NextToken() override
    {
        tokenStart_ = pos_;
        const unsigned char c = line_[pos_];
        if (c == 0)
            return scanLineEnd();
        ++pos_;
        if (c == '{' || c == '}') {
            range_ = static_cast<std::uint8_t>(range_ + (c == '{' ? 1 : -1));
            kind_ = BraceKind::Brace;
        } else if (c == ' ') {
            while (line_[pos_] == ' ')
                ++pos_;
            kind_ = BraceKind::Space;
        } else {
            while (line_[pos_] > ' ' && line_[pos_] != '{' && line_[pos_] != '}')
                ++pos_;
            kind_ = BraceKind::Word;
        }
    }
};

std::vector<std::uintptr_t> states(const LineBuffer& b)
{
    std::vector<std::uintptr_t> s;
    for (int i = 0; i < b.Count(); ++i)
        s.push_back(b.StartState(i));
    return s;
}

// Lines that each end in LF.
std::vector<TextLine> lfLines(std::initializer_list<std::string_view> texts)
{
    std::vector<TextLine> lines;
    for (std::string_view text : texts)
        lines.push_back({ text, LineBreak::Lf });
    return lines;
}

struct Span {
    std::size_t offset;
    std::uint32_t length;
};

void adopt(LineBuffer& b, const std::string& bytesWithNuls, std::initializer_list<Span> spans)
{
    auto storage = std::make_unique<char[]>(bytesWithNuls.size());
    std::memcpy(storage.get(), bytesWithNuls.data(), bytesWithNuls.size());
    LineIndex lines(storage.get(), bytesWithNuls.size());
    for (const Span& span : spans)
        lines.push_back({ storage.get() + span.offset, span.length });
    b.Adopt(std::move(storage), std::move(lines));
}

TEST(LineBuffer, StartsWithOneEmptyLine)
{
    LineBuffer b;
    ASSERT_EQ(b.Count(), 1);
    EXPECT_EQ(b.Line(0), "");
    EXPECT_STREQ(b.CStr(0), "");
}

TEST(LineBuffer, ComputesStatesInTheEditorsOrderOfCalls)
{
    using namespace std::string_literals;
    BraceSyn h;
    LineBuffer b;
    adopt(b, "a{\0b\0}c\0"s, { { 0, 2 }, { 3, 1 }, { 5, 2 } });
    b.SetHighlighter(&h);
    EXPECT_EQ(h.calls, std::vector<std::string> {}) << "states are worked out when they are read";
    EXPECT_EQ(states(b), (std::vector<std::uintptr_t> { 0, 1, 1 }));
    EXPECT_EQ(h.calls, (std::vector<std::string> { "reset", "begin 0 a{ from 0", "begin 1 b from 1" }));
}

TEST(LineBuffer, RescansAfterAnEditOnlyUntilAStateRepeats)
{
    BraceSyn h;
    LineBuffer b;
    b.SetHighlighter(&h);
    const std::vector<TextLine> text = lfLines({ "x", "y", "z", "w", "v" });
    b.InsertLines(1, text);
    b.EraseLines(0, 1);
    ASSERT_EQ(b.Count(), 5);
    states(b); // every state known: edits rescan as far as they must

    h.calls.clear();
    b.SetLine(1, { "yy", LineBreak::Lf }); // no brace: line 2 keeps its state, nothing further is scanned
    EXPECT_EQ(h.calls, std::vector<std::string> { "begin 1 yy from 0" });

    h.calls.clear();
    b.SetLine(1, { "{", LineBreak::Lf }); // opens: every later line changes
    EXPECT_EQ(h.calls.size(), 3u);
    EXPECT_EQ(states(b), (std::vector<std::uintptr_t> { 0, 0, 1, 1, 1 }));

    h.calls.clear();
    b.SetLine(3, { "}", LineBreak::Lf }); // closes: line 4 changes, and that is the last
    EXPECT_EQ(h.calls, std::vector<std::string> { "begin 3 } from 1" });
    EXPECT_EQ(states(b), (std::vector<std::uintptr_t> { 0, 0, 1, 1, 0 }));
}

// Only reads scan, and an edit rescans no further than the lines read so far.
TEST(LineBuffer, ScansOnlyWhatReadsNeedAndEditsAboveTheFrontier)
{
    BraceSyn h;
    LineBuffer b;
    const std::vector<TextLine> hundred(100, TextLine { "x", LineBreak::Lf });
    b.InsertLines(0, hundred); // and the empty line after them
    const std::vector<TextLine> three = lfLines({ "a", "b", "c" });
    using namespace std::chrono_literals;
    const struct {
        const char* what;
        std::function<void()> step;
        std::size_t scanned;
    } steps[] = {
        { "a highlighter set", [&] { b.SetHighlighter(&h); }, 0 },
        { "line 10 read", [&] { EXPECT_EQ(b.StartState(10), 0u); }, 10 },
        { "a line above it read", [&] { b.StartState(4); }, 0 },
        { "a line past it changed", [&] { b.SetLine(50, { "{", LineBreak::Lf }); }, 0 },
        { "lines inserted past it", [&] { b.InsertLines(60, three); }, 0 },
        { "a line above it changed, the next state staying", [&] { b.SetLine(3, { "y", LineBreak::Lf }); }, 1 },
        { "a line above it changed, every later state changing", [&] { b.SetLine(3, { "{", LineBreak::Lf }); }, 7 },
        { "the line at the frontier read", [&] { EXPECT_EQ(b.StartState(11), 1u); }, 1 },
        { "the rest in the background", [&] { b.AdvanceStates(std::chrono::steady_clock::time_point::max()); }, 92 },
        { "lines erased at the start, line 0 keeping its state", [&] { b.EraseLines(0, 3); }, 0 },
        { "the last line read", [&] { EXPECT_EQ(b.StartState(b.Count() - 1), 2u); }, 0 }, // two braces open
        { "the text cleared", [&] { b.Clear(); }, 0 },
        { "the lines inserted again", [&] { b.InsertLines(0, hundred); }, 0 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        h.calls.clear();
        step.step();
        EXPECT_EQ(std::count_if(h.calls.begin(), h.calls.end(), [](const std::string& call) { return call.starts_with("begin"); }), step.scanned);
    }
    EXPECT_FALSE(b.StatesKnown());
}

// Typing into a line changes it in its own block once the block has room: a
// long line is copied once, not at every key. States follow as for any edit.
TEST(LineBuffer, SplicingALineGivesItRoomThenChangesItInPlace)
{
    using namespace std::string_literals;
    BraceSyn h;
    LineBuffer b;
    adopt(b, "ab\0c\0"s, { { 0, 2 }, { 3, 1 } });
    b.SetHighlighter(&h);
    const struct {
        std::size_t from, to;
        std::string_view text;
        const char* after;
        std::uintptr_t nextState;
    } steps[] = {
        { 2, 2, "{", "ab{", 1 }, // out of the loaded block into one with room
        { 3, 3, "x", "ab{x", 1 },
        { 0, 1, "", "b{x", 1 },
        { 1, 2, "}}", "b}}x", 254 }, // a byte replaced: two braces fewer than none
        { 0, 4, "q", "q", 0 },
    };
    const char* grown = nullptr;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.after);
        b.SpliceLine(0, step.from, step.to, step.text);
        EXPECT_EQ(b.Line(0), step.after);
        EXPECT_EQ(b.CStr(0)[b.Line(0).size()], '\0');
        EXPECT_EQ(b.StartState(1), step.nextState);
        EXPECT_EQ(b.Line(1), "c");
        if (grown) {
            EXPECT_EQ(b.CStr(0), grown) << "copied again";
        }
        grown = b.CStr(0);
    }
}

TEST(LineBuffer, InsertedAndErasedLinesGetTheirStatesAtOnce)
{
    BraceSyn h;
    LineBuffer b;
    b.SetHighlighter(&h);
    const std::vector<TextLine> text = lfLines({ "{", "a", "b" });
    b.InsertLines(1, text);
    EXPECT_EQ(states(b), (std::vector<std::uintptr_t> { 0, 0, 1, 1 }));
    // An inserted line whose end state equals the stored state of the next old line
    // must still get its own state.
    const std::vector<TextLine> more = lfLines({ "{", "c" });
    b.InsertLines(2, more);
    EXPECT_EQ(states(b), (std::vector<std::uintptr_t> { 0, 0, 1, 2, 2, 2 }));
    b.EraseLines(1, 2);
    EXPECT_EQ(b.Line(1), "c");
    EXPECT_EQ(states(b), (std::vector<std::uintptr_t> { 0, 0, 0, 0 }));
    // The first inserted line starts as the old line there did, and the next ones still change.
    b.InsertLines(1, more);
    EXPECT_EQ(states(b), (std::vector<std::uintptr_t> { 0, 0, 1, 1, 1, 1 }));
    b.EraseLines(0, b.Count());
    EXPECT_EQ(b.Count(), 1);
    EXPECT_EQ(b.Line(0), "");
}

TEST(LineTokens, ExpandsTabsAndPaintsWhatFollowsANulPlain)
{
    using namespace std::string_literals;
    BraceSyn h;
    LineBuffer b;
    b.SetHighlighter(&h);
    b.SetLine(0, { "a\t{\0z\tq"s, LineBreak::None });
    LineTokens t;
    const TextCodec& codec = codecOf(Encoding::Windows1252);
    t.Scan(b, 0, 4, codec);
    std::u32string shown;
    for (const ShownChar& c : t.Chars())
        shown += c.code;
    EXPECT_EQ(shown, U"a   {\0z q"s);
    ASSERT_EQ(t.Tokens().size(), 4u);
    const int columns[] = { 0, 1, 4, 5 };
    const int lengths[] = { 1, 3, 1, 4 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.Tokens()[i].column, columns[i]) << i;
        EXPECT_EQ(t.Tokens()[i].length, lengths[i]) << i;
    }
    EXPECT_EQ(t.Tokens()[3].attribute, nullptr);
    EXPECT_NE(t.Tokens()[2].attribute, nullptr);

    b.SetHighlighter(nullptr);
    t.Scan(b, 0, 8, codec);
    ASSERT_EQ(t.Tokens().size(), 1u);
    EXPECT_EQ(t.Tokens()[0].attribute, nullptr);
    EXPECT_EQ(t.Tokens()[0].length, static_cast<int>(t.Chars().size()));
}

// A buffer of `count` empty lines whose array has no room to spare, as a load leaves it.
void adoptEmptyLines(LineBuffer& b, std::size_t count)
{
    auto storage = std::make_unique<char[]>(count);
    LineIndex lines(storage.get(), count);
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back({ .text = storage.get() + i });
    b.Adopt(std::move(storage), std::move(lines));
}

// Inserts `texts` before line 1 with `headroom` bytes of address space left,
// in a child, and tells what the buffer holds then.
std::string insertWithHeadroom(std::size_t lineCount, const std::vector<std::string>& texts, std::size_t headroom)
{
    return inChild([&] {
        LineBuffer b;
        adoptEmptyLines(b, lineCount);
        std::vector<TextLine> lines;
        for (const std::string& text : texts)
            lines.push_back({ text, LineBreak::Lf });
        limitAddressSpace(headroom);
        std::string outcome = "inserted";
        try {
            b.InsertLines(1, lines);
        } catch (const std::bad_alloc&) {
            outcome = "out of memory";
        }
        return outcome + ": " + std::to_string(b.Count()) + " lines, line 1 of " + std::to_string(b.Line(1).size()) + " bytes";
    });
}

TEST(LineBuffer, AnInsertThatRunsOutOfMemoryLeavesTheLinesAsTheyWere)
{
    constexpr std::size_t kMB = 1'000'000;
    constexpr std::size_t kLines = 4'000'000; // 64 MB of lines
    const std::string big(16 * kMB, 'b');
    const struct {
        const char* name;
        std::size_t lines;
        std::vector<std::string> inserted;
        std::size_t headroom;
        std::string outcome;
    } cases[] = {
        // A line more fits where the array grows in place; half as many again do not.
        { "no room for the longer array", kLines, std::vector<std::string>(kLines / 2, "new"), 8 * kMB, "out of memory: 4000000 lines, line 1 of 0 bytes" },
        { "room for the array just long enough", kLines, { "new" }, 80 * kMB, "inserted: 4000001 lines, line 1 of 3 bytes" },
        { "the third line does not fit", 2, { big, big, big }, 40 * kMB, "out of memory: 2 lines, line 1 of 0 bytes" },
    };
    for (const auto& c : cases) {
        const std::string found = insertWithHeadroom(c.lines, c.inserted, c.headroom);
        if (found.starts_with("skip: "))
            GTEST_SKIP() << found.substr(6);
        EXPECT_EQ(found, c.outcome) << c.name;
    }
}

} // namespace
