#include "TextSearch.h"

#include "ByteTables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Each byte's lower-case partner in Windows-1252, or the byte itself.
constexpr int lowerOf(int c)
{
    if (isUpper(c))
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // 0xD7 is the multiplication sign
        return c + 0x20;
    switch (c) {
    case 0x8A: // S caron
    case 0x8C: // OE
    case 0x8E: // Z caron
        return c + 0x10;
    case 0x9F: // Y diaeresis, whose lower case sits at 0xFF
        return 0xFF;
    default:
        return c;
    }
}

constexpr ByteTable kFoldCase = makeByteTable(lowerOf);
constexpr ByteTable kSameByte = makeByteTable([](int c) { return c; });

static_assert(kFoldCase['Q'] == 'q' && kFoldCase['q'] == 'q' && kFoldCase['@'] == '@' && kFoldCase['['] == '[');
static_assert(kFoldCase[0xC9] == 0xE9 && kFoldCase[0xD7] == 0xD7 && kFoldCase[0xF7] == 0xF7 && kFoldCase[0xDF] == 0xDF);

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// One pattern prepared for searching line after line: Horspool's method on
// folded bytes, in either direction (short patterns with match case aside). The shift tables are indexed by the raw
// text byte, so the inner loop does a single lookup per step.
class Matcher {
public:
    Matcher(std::string_view pattern, int options, const TCharSet& wordChars)
        : matchCase_((options & soMatchCase) != 0)
        , fold_(matchCase_ ? kSameByte : kFoldCase)
        , wholeWord_((options & soWholeWord) != 0)
        , words_(wordChars)
    {
        pattern_.resize(pattern.size());
        for (std::size_t i = 0; i < pattern.size(); ++i)
            pattern_[i] = static_cast<char>(fold_[static_cast<unsigned char>(pattern[i])]);
        const std::size_t m = pattern_.size();
        // Shifts by folded byte, then spread to every byte that folds to it.
        std::array<std::size_t, 256> ahead;
        std::array<std::size_t, 256> back;
        ahead.fill(m);
        back.fill(m);
        for (std::size_t i = 0; i + 1 < m; ++i)
            ahead[byteAt(i)] = m - 1 - i;
        for (std::size_t i = m; i-- > 1;)
            back[byteAt(i)] = i;
        for (int c = 0; c < 256; ++c) {
            aheadShift_[static_cast<std::size_t>(c)] = ahead[fold_[static_cast<std::size_t>(c)]];
            backShift_[static_cast<std::size_t>(c)] = back[fold_[static_cast<std::size_t>(c)]];
        }
    }

    std::size_t Length() const { return pattern_.size(); }

    // The first match in `line` that starts at or after `from`.
    std::size_t Forward(std::string_view line, std::size_t from) const
    {
        const std::size_t m = pattern_.size();
        if (matchCase_ && m <= kShortPattern)
            return forwardByMemchr(line, from);
        const std::size_t last = m - 1;
        const auto* text = reinterpret_cast<const unsigned char*>(line.data());
        const unsigned char lastByte = byteAt(last);
        for (std::size_t pos = from; pos + m <= line.size(); pos += aheadShift_[text[pos + last]]) {
            if (fold_[text[pos + last]] == lastByte && equalAt(text + pos, last) && isWholeWord(line, pos))
                return pos;
        }
        return kNone;
    }

    bool MatchesAt(std::string_view line, std::size_t pos) const
    {
        const auto* text = reinterpret_cast<const unsigned char*>(line.data());
        return pos + pattern_.size() <= line.size() && equalAt(text + pos, pattern_.size()) && isWholeWord(line, pos);
    }

    // The last match in `line` that ends at or before `limit`.
    std::size_t Backward(std::string_view line, std::size_t limit) const
    {
        const std::size_t m = pattern_.size();
        if (m > limit)
            return kNone;
        const auto* text = reinterpret_cast<const unsigned char*>(line.data());
        const unsigned char firstByte = byteAt(0);
        std::size_t pos = limit - m;
        for (;;) {
            if (fold_[text[pos]] == firstByte && equalFrom(text + pos) && isWholeWord(line, pos))
                return pos;
            const std::size_t shift = backShift_[text[pos]];
            if (shift > pos)
                return kNone;
            pos -= shift;
        }
    }

private:
    // Horspool shifts at most by the pattern's length, so for short ones a scan
    // for the first byte, which the C library does many bytes at a time, wins.
    static constexpr std::size_t kShortPattern = 3;

    std::size_t forwardByMemchr(std::string_view line, std::size_t from) const
    {
        const std::size_t m = pattern_.size();
        if (from + m > line.size())
            return kNone;
        const char* at = line.data() + from;
        const char* const stop = line.data() + line.size() - m + 1;
        while ((at = static_cast<const char*>(std::memchr(at, pattern_[0], static_cast<std::size_t>(stop - at)))) != nullptr) {
            const auto pos = static_cast<std::size_t>(at - line.data());
            if (std::memcmp(at + 1, pattern_.data() + 1, m - 1) == 0 && isWholeWord(line, pos))
                return pos;
            ++at;
        }
        return kNone;
    }

    unsigned char byteAt(std::size_t i) const { return static_cast<unsigned char>(pattern_[i]); }

    // The first `count` bytes of the pattern against `text`.
    bool equalAt(const unsigned char* text, std::size_t count) const
    {
        if (matchCase_)
            return std::memcmp(text, pattern_.data(), count) == 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (fold_[text[i]] != byteAt(i))
                return false;
        }
        return true;
    }

    // The pattern but its first byte against `text`.
    bool equalFrom(const unsigned char* text) const
    {
        if (matchCase_)
            return std::memcmp(text + 1, pattern_.data() + 1, pattern_.size() - 1) == 0;
        for (std::size_t i = 1; i < pattern_.size(); ++i) {
            if (fold_[text[i]] != byteAt(i))
                return false;
        }
        return true;
    }

    bool isWholeWord(std::string_view line, std::size_t pos) const
    {
        if (!wholeWord_)
            return true;
        const std::size_t end = pos + pattern_.size();
        if (pos > 0 && words_[static_cast<unsigned char>(line[pos - 1])])
            return false;
        return end >= line.size() || !words_[static_cast<unsigned char>(line[end])];
    }

    bool matchCase_;
    const ByteTable& fold_;
    bool wholeWord_;
    const TCharSet& words_;
    std::string pattern_; // folded
    std::array<std::size_t, 256> aheadShift_;
    std::array<std::size_t, 256> backShift_;
};

// `from` moved into the text: past the last line is the end of the text, past a
// line's end is that end.
TextPos clampToText(const LineBuffer& lines, TextPos from)
{
    if (from.line < 0)
        return {};
    if (from.line >= lines.Count()) {
        const int last = lines.Count() - 1;
        return { last, static_cast<int>(lines.Line(last).size()) };
    }
    const int size = static_cast<int>(lines.Line(from.line).size());
    return { from.line, std::clamp(from.byte, 0, size) };
}

TextRange rangeAt(int line, std::size_t pos, std::size_t length)
{
    return { { line, static_cast<int>(pos) }, { line, static_cast<int>(pos + length) } };
}

} // namespace

std::optional<TextRange> findMatch(const LineBuffer& lines, TextPos from, std::string_view pattern, int options,
    const TCharSet& wordChars)
{
    if (pattern.empty())
        return std::nullopt;
    const Matcher matcher(pattern, options, wordChars);
    const TextPos start = clampToText(lines, from);
    if (options & soBackwards) {
        for (int line = start.line; line >= 0; --line) {
            const std::string_view text = lines.Line(line);
            const std::size_t limit = line == start.line ? static_cast<std::size_t>(start.byte) : text.size();
            if (const std::size_t pos = matcher.Backward(text, limit); pos != kNone)
                return rangeAt(line, pos, matcher.Length());
        }
        return std::nullopt;
    }
    for (int line = start.line; line < lines.Count(); ++line) {
        const std::size_t first = line == start.line ? static_cast<std::size_t>(start.byte) : 0;
        if (const std::size_t pos = matcher.Forward(lines.Line(line), first); pos != kNone)
            return rangeAt(line, pos, matcher.Length());
    }
    return std::nullopt;
}

bool isMatch(const LineBuffer& lines, TextRange range, std::string_view pattern, int options, const TCharSet& wordChars)
{
    const TextPos& start = range.start;
    if (pattern.empty() || start.line != range.end.line || start.line < 0 || start.line >= lines.Count() || start.byte < 0
        || range.end.byte - start.byte != static_cast<int>(pattern.size()))
        return false;
    return Matcher(pattern, options, wordChars).MatchesAt(lines.Line(start.line), static_cast<std::size_t>(start.byte));
}

std::vector<TextRange> findAllFrom(const LineBuffer& lines, TextPos from, std::string_view pattern, int options,
    const TCharSet& wordChars)
{
    std::vector<TextRange> found;
    if (pattern.empty())
        return found;
    const Matcher matcher(pattern, options, wordChars);
    const TextPos start = clampToText(lines, from);
    for (int line = start.line; line < lines.Count(); ++line) {
        const std::string_view text = lines.Line(line);
        std::size_t pos = line == start.line ? static_cast<std::size_t>(start.byte) : 0;
        while ((pos = matcher.Forward(text, pos)) != kNone) {
            found.push_back(rangeAt(line, pos, matcher.Length()));
            pos += matcher.Length();
        }
    }
    return found;
}
