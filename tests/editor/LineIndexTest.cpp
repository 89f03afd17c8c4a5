// The packed line index against a plain split of the same text: texts around
// the edges of its segments and of the lines it packs, each line's bytes,
// break and state, at the load and after edits.

#include "LineBuffer.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Small segments, so that short texts cross many of them and fill the table.
constexpr std::size_t kSegment = 16;
constexpr std::size_t kLong = LineIndex::kLongLine;

struct RefLine {
    std::string text;
    LineBreak lineBreak;
    friend bool operator==(const RefLine&, const RefLine&) = default;
    friend void PrintTo(const RefLine& line, std::ostream* out)
    {
        *out << '"' << line.text << "\" "
             << "clr-"[static_cast<int>(line.lineBreak)];
    }
};

// The split written the simple way: at CR LF, lone CR and lone LF; a final
// break starts no line; empty text is one empty line.
std::vector<RefLine> plainSplit(const std::string& text)
{
    std::vector<RefLine> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        const bool crLf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        LineBreak lineBreak = LineBreak::Lf;
        if (c == '\r')
            lineBreak = crLf ? LineBreak::CrLf : LineBreak::Cr;
        lines.push_back({ line, lineBreak });
        line.clear();
        i += crLf ? 1 : 0;
    }
    if (!line.empty() || lines.empty())
        lines.push_back({ line, LineBreak::None });
    return lines;
}

std::vector<RefLine> linesOf(const LineBuffer& b)
{
    std::vector<RefLine> lines;
    for (int i = 0; i < b.Count(); ++i) {
        EXPECT_EQ(b.CStr(i)[b.Line(i).size()], '\0') << "line " << i;
        lines.push_back({ std::string(b.Line(i)), b.BreakAfter(i) });
    }
    return lines;
}

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// clang-format off
const struct {
    const char* name;
    std::string text;
} kTexts[] = {
    { "empty", "" },
    { "one line, no final break", "abc" },
    { "a final break", "abc\n" },
    { "CR, LF and CR LF mixed", "a\r\nb\rc\nd\r\n\r\r\n\n\re" },
    { "a line of exactly one segment", std::string(kSegment - 1, 's') + "\n" + "next\n" },
    { "a line starting at a segment's end", std::string(kSegment - 2, 's') + "\r\n" + "at the edge" },
    { "a line longer than a segment", std::string(3 * kSegment + 5, 'l') + "\nshort\n" + std::string(kSegment, 'm') },
    { "one line over many segments", std::string(40 * kSegment, 'o') },
    { "lines just short of, at and past the packed length",
      std::string(kLong - 1, 'a') + "\n" + std::string(kLong, 'b') + "\r\n" + std::string(kLong + 1, 'c') + "\rend" },
    { "a NUL in a line", "a\0b\nc\0"s },
    { "more lines than the segment table covers", repeated("ab\n", 30000) + "last" },
};
// clang-format on

TEST(LineIndex, HoldsEveryLineAsAPlainSplitDoes)
{
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.name);
        const std::vector<RefLine> expected = plainSplit(c.text);
        LoadedText loaded = splitText(c.text, kSegment);
        ASSERT_EQ(loaded.lines.size(), expected.size());
        EXPECT_EQ(loaded.lines.capacity(), loaded.lines.size()) << "the index is made once, at its size";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const LineSpan line = loaded.lines[i];
            ASSERT_EQ(std::string(line.text, line.length), expected[i].text) << "line " << i;
            ASSERT_EQ(line.lineBreak, expected[i].lineBreak) << "line " << i;
            ASSERT_EQ(line.text[line.length], '\0') << "line " << i;
        }
        // Every state a byte can be, beside every kind of line: none touches another field.
        for (std::size_t i = 0; i < expected.size(); ++i)
            loaded.lines.SetState(i, static_cast<std::uint8_t>(i * 37 + 255));
        LineBuffer b; // plain text: the states read are the ones held
        b.Adopt(std::move(loaded.bytes), std::move(loaded.lines));
        ASSERT_EQ(linesOf(b), expected);
        for (int i = 0; i < b.Count(); ++i)
            ASSERT_EQ(b.StartState(i), static_cast<std::uint8_t>(i * 37 + 255)) << "line " << i;
    }
}

// Edits at the start, in the middle and at the end, each checked against the
// same edit of the plain lines.
TEST(LineIndex, KeepsEveryLineThroughEdits)
{
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.name);
        std::vector<RefLine> expected = plainSplit(c.text);
        LoadedText loaded = splitText(c.text, kSegment);
        LineBuffer b;
        b.Adopt(std::move(loaded.bytes), std::move(loaded.lines));
        const auto middle = [&] { return b.Count() / 2; };

        b.SpliceLine(middle(), 0, 0, "typed");
        expected[static_cast<std::size_t>(middle())].text.insert(0, "typed");
        ASSERT_EQ(linesOf(b), expected) << "typed into the middle line";

        const std::string longer(kSegment + 3, 'n');
        const TextLine two[] = { { longer, LineBreak::Lf }, { "second", LineBreak::CrLf } };
        b.InsertLines(1, two);
        expected.insert(expected.begin() + 1, { { longer, LineBreak::Lf }, { "second", LineBreak::CrLf } });
        ASSERT_EQ(linesOf(b), expected) << "lines inserted after the first";

        b.EraseLines(0, 1);
        expected.erase(expected.begin());
        ASSERT_EQ(linesOf(b), expected) << "the first line erased";

        const std::string pasted = "p1\n" + std::string(3 * kSegment, 'p') + "\rp3";
        const std::string_view pieces[] = { pasted };
        const int last = b.Count() - 1;
        const LineBreak lastBreak = b.BreakAfter(last);
        b.ReplaceLines(last, 1, pieces, lastBreak);
        expected.pop_back();
        expected.insert(expected.end(), { { "p1", LineBreak::Lf }, { std::string(3 * kSegment, 'p'), LineBreak::Cr }, { "p3", lastBreak } });
        ASSERT_EQ(linesOf(b), expected) << "the last line replaced by a pasted block";

        b.SetLine(middle(), { "set", LineBreak::Lf });
        expected[static_cast<std::size_t>(middle())] = { "set", LineBreak::Lf };
        ASSERT_EQ(linesOf(b), expected) << "the middle line set";
    }
}

} // namespace
