#include "TextSearch.h"

#include "ByteTables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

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
constexpr ByteTable kFoldAscii = makeByteTable([](int c) { return isUpper(c) ? c + 0x20 : c; });
constexpr ByteTable kSameByte = makeByteTable([](int c) { return c; });

static_assert(kFoldCase['Q'] == 'q' && kFoldCase['q'] == 'q' && kFoldCase['@'] == '@' && kFoldCase['['] == '[');
static_assert(kFoldCase[0xC9] == 0xE9 && kFoldCase[0xD7] == 0xD7 && kFoldCase[0xF7] == 0xF7 && kFoldCase[0xDF] == 0xDF);
static_assert(kFoldAscii['Q'] == 'q' && kFoldAscii[0xC9] == 0xC9);

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Unicode's simple case folding, but for the two characters beyond ASCII that
// fold into it (the Kelvin sign to "k", the long s to "s"), which keep their
// own: so ASCII text matches only ASCII, byte for byte, at full speed.
char32_t searchFold(char32_t code)
{
    const char32_t folded = foldCase(code);
    return code >= 0x80 && folded < 0x80 ? code : folded;
}

// Where a match lies in its line, from `start` up to, not including, `end`;
// `start` is kNone for none.
struct Found {
    std::size_t start = kNone;
    std::size_t end = kNone;
};

// Eight bytes at a time, the last eight overlapping the ones before: lines
// are short, and this is asked of every line.
bool isAscii(std::string_view text)
{
    const auto wordAt = [&](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        return word;
    };
    std::uint64_t bits = 0;
    if (text.size() >= 8) {
        for (std::size_t at = 0; at + 8 < text.size(); at += 8)
            bits |= wordAt(at);
        bits |= wordAt(text.size() - 8);
    } else {
        for (const char c : text)
            bits |= static_cast<unsigned char>(c);
    }
    return (bits & 0x8080808080808080U) == 0;
}

// Whether the characters on either side of a match belong to words.
class WordRule {
public:
    WordRule(const TCharSet& words, const TextCodec& codec)
        : words_(words)
        , codec_(codec)
    {
    }

    bool StandsAlone(std::string_view line, std::size_t start, std::size_t end) const
    {
        return (start == 0 || !isWordAt(line, codec_.PreviousStart(line, start))) && (end >= line.size() || !isWordAt(line, end));
    }

private:
    // Word characters are bytes for a highlighter, so a character of one byte
    // counts by them, and a longer one when it is a letter or a digit.
    bool isWordAt(std::string_view line, std::size_t at) const
    {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte < 0x80 || codec_.OneCellPerByte())
            return words_[byte];
        const DecodedChar c = codec_.Decode(line, at);
        return c.length == 1 ? words_[byte] : isLetterOrDigit(c.code);
    }

    const TCharSet& words_;
    const TextCodec& codec_;
};

// One pattern prepared for searching line after line byte for byte: Horspool's
// method on bytes folded by a table, in either direction (short patterns with
// match case aside). The shift tables are indexed by the raw text byte, so the
// inner loop does a single lookup per step. A match is as long as the pattern.
class ByteMatcher {
public:
    // `words` is null when a match may touch words.
    ByteMatcher(std::string_view pattern, const ByteTable& fold, const WordRule* words)
        : matchCase_(&fold == &kSameByte)
        , fold_(fold)
        , words_(words)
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

    // A pattern of bytes is never empty, so it has no use for `emptyToo`.
    Found First(std::string_view line, std::size_t from, bool /*emptyToo*/ = true) const { return foundAt(Forward(line, from)); }
    Found Last(std::string_view line, std::size_t limit, bool /*emptyToo*/ = true) const { return foundAt(Backward(line, limit)); }

    // The first match in `line` that starts at or after `from`.
    std::size_t Forward(std::string_view line, std::size_t from) const
    {
        for (std::size_t pos = from; (pos = nextEqual(line, pos)) != kNone; ++pos) {
            if (isWholeWord(line, pos))
                return pos;
        }
        return kNone;
    }

    // Where the pattern's bytes first occur in `bytes` at or after `from`,
    // words aside: `bytes` may hold many lines.
    std::size_t NextBytes(std::string_view bytes, std::size_t from) const { return nextEqual(bytes, from); }

    // Whether a place in `line` where the pattern's bytes occur is a match.
    bool MatchesInLine(std::string_view line, std::size_t pos) const
    {
        return pos + pattern_.size() <= line.size() && isWholeWord(line, pos);
    }

    bool MatchesAt(std::string_view line, std::size_t pos) const
    {
        const auto* text = reinterpret_cast<const unsigned char*>(line.data());
        return pos + pattern_.size() <= line.size() && equalAt(text + pos, pattern_.size()) && isWholeWord(line, pos);
    }

    // The last match in `line` that ends at or before `limit`.
    std::size_t Backward(std::string_view line, std::size_t limit) const
    {
        for (std::size_t end = limit;;) {
            const std::size_t pos = previousEqual(line, end);
            if (pos == kNone || isWholeWord(line, pos))
                return pos;
            if (pos == 0)
                return kNone;
            end = pos + pattern_.size() - 1;
        }
    }

private:
    // Horspool shifts at most by the pattern's length, so for short ones a scan
    // for the first byte, which the C library does many bytes at a time, wins.
    static constexpr std::size_t kShortPattern = 3;

    // The scans below leave words aside, which keeps their loops small enough
    // for the compiler to hold all they use in registers.

    // Where the pattern's bytes first occur at or after `from`.
    std::size_t nextEqual(std::string_view line, std::size_t from) const
    {
        const std::size_t m = pattern_.size();
        if (matchCase_ && m <= kShortPattern)
            return nextEqualByMemchr(line, from);
        const std::size_t last = m - 1;
        const auto* text = reinterpret_cast<const unsigned char*>(line.data());
        const unsigned char lastByte = byteAt(last);
        for (std::size_t pos = from; pos + m <= line.size(); pos += aheadShift_[text[pos + last]]) {
            if (fold_[text[pos + last]] == lastByte && equalAt(text + pos, last))
                return pos;
        }
        return kNone;
    }

    std::size_t nextEqualByMemchr(std::string_view line, std::size_t from) const
    {
        const std::size_t m = pattern_.size();
        if (from + m > line.size())
            return kNone;
        const char* at = line.data() + from;
        const char* const stop = line.data() + line.size() - m + 1;
        while ((at = static_cast<const char*>(std::memchr(at, pattern_[0], static_cast<std::size_t>(stop - at)))) != nullptr) {
            if (std::memcmp(at + 1, pattern_.data() + 1, m - 1) == 0)
                return static_cast<std::size_t>(at - line.data());
            ++at;
        }
        return kNone;
    }

    // Where the pattern's bytes last occur ending at or before `limit`.
    std::size_t previousEqual(std::string_view line, std::size_t limit) const
    {
        const std::size_t m = pattern_.size();
        if (m > limit)
            return kNone;
        const auto* text = reinterpret_cast<const unsigned char*>(line.data());
        const unsigned char firstByte = byteAt(0);
        std::size_t pos = limit - m;
        for (;;) {
            if (fold_[text[pos]] == firstByte && equalFrom(text + pos))
                return pos;
            const std::size_t shift = backShift_[text[pos]];
            if (shift > pos)
                return kNone;
            pos -= shift;
        }
    }

    Found foundAt(std::size_t start) const { return start == kNone ? Found {} : Found { start, start + pattern_.size() }; }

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
        return !words_ || words_->StandsAlone(line, pos, pos + pattern_.size());
    }

    bool matchCase_;
    const ByteTable& fold_;
    const WordRule* words_;
    std::string pattern_; // folded
    std::array<std::size_t, 256> aheadShift_;
    std::array<std::size_t, 256> backShift_;
};

// A regular expression searched for line by line. Whole word passes over a
// match that touches a word character and looks again from the character
// after its start.
class RegexLines {
public:
    RegexLines(std::string_view pattern, int options, const WordRule* words, const TextCodec& codec)
        : regex_(pattern, (options & soMatchCase) != 0, !codec.OneCellPerByte())
        , words_(words)
        , codec_(codec)
    {
    }

    const RegexMatcher& Regex() const { return regex_; }

    // The first match that starts at or after `from`; an empty one at `from`
    // only when `emptyToo`.
    Found First(std::string_view line, std::size_t from, bool emptyToo = true) const
    {
        for (std::size_t at = from; at <= line.size();) {
            const std::optional<LineMatch> match = regex_.Next(line, at, emptyToo || at != from);
            if (!match)
                break;
            if (!words_ || words_->StandsAlone(line, match->start, match->end))
                return { match->start, match->end };
            if (match->start >= line.size())
                break;
            at = match->start + static_cast<std::size_t>(codec_.Decode(line, match->start).length);
        }
        return {};
    }

    // The last match that ends at or before `limit` of those a walk through
    // the line from its start finds; an empty one at `limit` only when `emptyToo`.
    Found Last(std::string_view line, std::size_t limit, bool emptyToo = true) const
    {
        Found last;
        bool emptyHere = true;
        for (std::size_t at = 0;; at = last.end) {
            const Found match = First(line, at, emptyHere);
            if (match.start == kNone || match.end > limit || (!emptyToo && match.start == limit && match.end == limit))
                return last;
            last = match;
            emptyHere = match.end != match.start;
        }
    }

    // Where the match that starts at `pos` ends, or kNone.
    std::size_t EndAt(std::string_view line, std::size_t pos) const
    {
        const std::optional<LineMatch> match = regex_.At(line, pos);
        return match && (!words_ || words_->StandsAlone(line, match->start, match->end)) ? match->end : kNone;
    }

private:
    RegexMatcher regex_;
    const WordRule* words_;
    const TextCodec& codec_;
};

// A pattern prepared for the options and the document's encoding. Matching
// case, in a one-byte encoding, and for a pattern of ASCII letters, a line is
// matched byte for byte. Else (a UTF-8 document ignoring case, a pattern with
// characters beyond ASCII) a line is compared on folded code points: only where
// the longest ASCII run of the pattern (the anchor) occurs, or, with none,
// everywhere but in ASCII lines, which cannot hold such a match.
class Matcher {
public:
    Matcher(std::string_view pattern, int options, const TCharSet& wordChars, const TextCodec& codec)
        : codec_(codec)
        , words_(wordChars, codec)
        , wordRule_((options & soWholeWord) ? &words_ : nullptr)
    {
        if (options & soRegex) {
            regex_.emplace(pattern, options, wordRule_, codec);
            return;
        }
        if ((options & soMatchCase) || codec.OneCellPerByte()) {
            bytes_.emplace(pattern, (options & soMatchCase) ? kSameByte : kFoldCase, wordRule_);
            return;
        }
        for (std::size_t at = 0; at < pattern.size();) {
            const DecodedChar c = codec.Decode(pattern, at);
            folded_.push_back(searchFold(c.code));
            at += static_cast<std::size_t>(c.length);
        }
        if (std::all_of(folded_.begin(), folded_.end(), [](char32_t c) { return c < 0x80; })) {
            bytes_.emplace(pattern, kFoldAscii, wordRule_);
            return;
        }
        findAnchor();
    }

    // The byte matcher, when every line is matched byte for byte.
    const ByteMatcher* ForEveryLine() const { return bytes_ ? &*bytes_ : nullptr; }

    // The regular expression, when the pattern is one.
    const RegexMatcher* Regex() const { return regex_ ? &regex_->Regex() : nullptr; }

    // The first match in `line` that starts at or after `from`; an empty one
    // (of a regular expression) at `from` only when `emptyToo`.
    Found First(std::string_view line, std::size_t from, bool emptyToo = true) const
    {
        switch (wayFor(line)) {
        case Way::Regex:
            return regex_->First(line, from, emptyToo);
        case Way::Bytes:
            return bytes_->First(line, from);
        case Way::Anchored:
            return anchoredForward(line, from);
        case Way::ByCharacter:
            return characterForward(line, from);
        case Way::None:
            break;
        }
        return {};
    }

    // The last match in `line` that ends at or before `limit`; an empty one at
    // `limit` only when `emptyToo`.
    Found Last(std::string_view line, std::size_t limit, bool emptyToo = true) const
    {
        switch (wayFor(line)) {
        case Way::Regex:
            return regex_->Last(line, limit, emptyToo);
        case Way::Bytes:
            return bytes_->Last(line, limit);
        case Way::Anchored:
            return anchoredBackward(line, limit);
        case Way::ByCharacter:
            return characterBackward(line, limit);
        case Way::None:
            break;
        }
        return {};
    }

    // Where a match that starts at `pos` ends, or kNone.
    std::size_t EndAt(std::string_view line, std::size_t pos) const
    {
        switch (wayFor(line)) {
        case Way::Regex:
            return regex_->EndAt(line, pos);
        case Way::Bytes:
            return bytes_->MatchesAt(line, pos) ? pos + bytes_->Length() : kNone;
        case Way::Anchored:
        case Way::ByCharacter:
            return foldedEnd(line, pos);
        case Way::None:
            break;
        }
        return kNone;
    }

private:
    enum class Way {
        Regex,
        Bytes,
        Anchored,
        ByCharacter,
        None
    };

    Way wayFor(std::string_view line) const
    {
        if (regex_)
            return Way::Regex;
        if (bytes_)
            return Way::Bytes;
        if (anchor_)
            return Way::Anchored;
        return isAscii(line) ? Way::None : Way::ByCharacter;
    }

    // The anchor's characters are ASCII and match only ASCII bytes, so each
    // match holds it as the bytes the ASCII folding finds.
    struct Anchor {
        std::size_t charsBefore; // of the pattern, before the run
        ByteMatcher bytes;
    };

    void findAnchor()
    {
        std::size_t best = 0;
        std::size_t bestLength = 0;
        for (std::size_t i = 0; i < folded_.size();) {
            std::size_t end = i;
            while (end < folded_.size() && folded_[end] < 0x80)
                ++end;
            if (end - i > bestLength) {
                best = i;
                bestLength = end - i;
            }
            i = std::max(end, i + 1);
        }
        if (bestLength > 0) {
            const auto run = folded_.begin() + static_cast<std::ptrdiff_t>(best);
            anchor_.emplace(Anchor { best, ByteMatcher(std::string(run, run + static_cast<std::ptrdiff_t>(bestLength)), kFoldAscii, nullptr) });
        }
    }

    // Each place the anchor occurs gives the one start a match around it can have.
    Found anchoredForward(std::string_view line, std::size_t from) const
    {
        for (std::size_t at = from + anchor_->charsBefore; (at = anchor_->bytes.Forward(line, at)) != kNone; ++at) {
            const std::size_t start = charsBack(line, at, anchor_->charsBefore);
            if (start == kNone || start < from)
                continue;
            if (const std::size_t end = foldedEnd(line, start); end != kNone)
                return { start, end };
        }
        return {};
    }

    Found anchoredBackward(std::string_view line, std::size_t limit) const
    {
        const ByteMatcher& anchor = anchor_->bytes;
        for (std::size_t before = limit; before >= anchor.Length();) {
            const std::size_t at = anchor.Backward(line, before);
            if (at == kNone)
                break;
            const std::size_t start = charsBack(line, at, anchor_->charsBefore);
            if (start != kNone) {
                if (const std::size_t end = foldedEnd(line, start); end != kNone && end <= limit)
                    return { start, end };
            }
            before = at + anchor.Length() - 1;
        }
        return {};
    }

    Found characterForward(std::string_view line, std::size_t from) const
    {
        for (std::size_t pos = from; pos < line.size(); pos += static_cast<std::size_t>(charAt(line, pos).length)) {
            if (const std::size_t end = foldedEnd(line, pos); end != kNone)
                return { pos, end };
        }
        return {};
    }

    Found characterBackward(std::string_view line, std::size_t limit) const
    {
        for (std::size_t pos = limit; pos > 0;) {
            pos = codec_.PreviousStart(line, pos);
            if (const std::size_t end = foldedEnd(line, pos); end != kNone && end <= limit)
                return { pos, end };
        }
        return {};
    }

    // Where the character `count` characters before byte `at` starts, or kNone.
    std::size_t charsBack(std::string_view line, std::size_t at, std::size_t count) const
    {
        for (; count > 0; --count) {
            if (at == 0)
                return kNone;
            at = codec_.PreviousStart(line, at);
        }
        return at;
    }

    DecodedChar charAt(std::string_view line, std::size_t at) const
    {
        const auto byte = static_cast<unsigned char>(line[at]);
        return byte < 0x80 ? DecodedChar { byte, 1 } : codec_.Decode(line, at);
    }

    // The end of the characters from `pos` that fold to the pattern's, when
    // they stand as a word asks; an invalid byte (U+FFFD of one byte) is no
    // character and matches nothing.
    std::size_t foldedEnd(std::string_view line, std::size_t pos) const
    {
        std::size_t at = pos;
        for (const char32_t wanted : folded_) {
            if (at >= line.size())
                return kNone;
            const DecodedChar c = charAt(line, at);
            if (searchFold(c.code) != wanted || (c.code == kReplacementCharacter && c.length == 1))
                return kNone;
            at += static_cast<std::size_t>(c.length);
        }
        return !wordRule_ || wordRule_->StandsAlone(line, pos, at) ? at : kNone;
    }

    const TextCodec& codec_;
    WordRule words_;
    const WordRule* wordRule_;         // null without whole word
    std::u32string folded_;            // by character only
    std::optional<ByteMatcher> bytes_; // byte for byte only
    std::optional<Anchor> anchor_;     // by character, when the pattern has ASCII
    std::optional<RegexLines> regex_;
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

TextRange rangeAt(int line, Found found)
{
    return { { line, static_cast<int>(found.start) }, { line, static_cast<int>(found.end) } };
}

// The lines a search has gone through, of all it may go through.
struct LinesGone {
    Progress& progress;
    std::uint64_t total;
    std::uint64_t done = 0;
};

// Calls `visit(from, to)` on the steps from .. to - 1 of `count`, a block of
// them at a time, until it answers true; reports before every block, so that
// the loop over the steps stays as tight as without.
template <class Visit>
void visitBlocks(int count, LinesGone& gone, Visit visit)
{
    for (int block = 0; block < count; block += kStepsPerReport) {
        gone.progress.Report(gone.done, gone.total);
        const int blockEnd = std::min(count, block + kStepsPerReport);
        if (visit(block, blockEnd))
            return;
        gone.done += static_cast<std::uint64_t>(blockEnd - block);
    }
}

// Calls `visit(line)` on `count` lines from `first` on (towards the start when
// `backwards`) until it answers true.
template <class Visit>
void visitLines(int first, int count, bool backwards, LinesGone& gone, Visit visit)
{
    const int step = backwards ? -1 : 1;
    visitBlocks(count, gone, [&](int from, int to) {
        for (int i = from; i < to; ++i)
            if (visit(first + i * step))
                return true;
        return false;
    });
}

// The line of `first` .. end - 1 (a run, LineBuffer::RunFrom) that holds the byte at `at`.
int lineHolding(const LineBuffer& lines, int first, int end, const char* at)
{
    while (end - first > 1) {
        const int middle = first + (end - first) / 2;
        (lines.Line(middle).data() <= at ? first : end) = middle;
    }
    return first;
}

// The first match forwards from `start`, through runs of lines that lie one
// after the other in their block: the bytes of a run are scanned as one, and
// a place found counts when it lies within its line. Short lines then cost
// little more than their bytes.
std::optional<TextRange> findForwardInRuns(const LineBuffer& lines, TextPos start, const ByteMatcher& matcher, LinesGone& gone)
{
    std::optional<TextRange> match;
    const auto inRun = [&](int first, int count, std::size_t from) {
        const char* const begin = lines.Line(first).data();
        const std::string_view last = lines.Line(first + count - 1);
        const std::string_view bytes(begin, static_cast<std::size_t>(last.data() + last.size() - begin));
        int line = first;
        for (std::size_t pos = from; (pos = matcher.NextBytes(bytes, pos)) != kNone; ++pos) {
            line = lineHolding(lines, line, first + count, begin + pos);
            const std::string_view text = lines.Line(line);
            const auto at = static_cast<std::size_t>(begin + pos - text.data());
            if (matcher.MatchesInLine(text, at)) {
                match = TextRange { { line, static_cast<int>(at) }, { line, static_cast<int>(at + matcher.Length()) } };
                return true;
            }
        }
        return false;
    };
    visitBlocks(lines.Count() - start.line, gone, [&](int from, int to) {
        for (int line = start.line + from; line < start.line + to;) {
            const int run = lines.RunFrom(line, start.line + to - line);
            if (inRun(line, run, line == start.line ? static_cast<std::size_t>(start.byte) : 0))
                return true;
            line += run;
        }
        return false;
    });
    return match;
}

// The first match from `start` on (or the last one before it), line by line;
// an empty one at `start` only when `emptyAtStart`.
template <class LineMatcher>
std::optional<TextRange> findFrom(
    const LineBuffer& lines, TextPos start, const LineMatcher& matcher, bool backwards, bool emptyAtStart, LinesGone& gone)
{
    std::optional<TextRange> match;
    const auto take = [&](int line, Found found) {
        if (found.start != kNone)
            match = rangeAt(line, found);
        return found.start != kNone;
    };
    if (backwards) {
        visitLines(start.line, start.line + 1, true, gone, [&](int line) {
            const std::string_view text = lines.Line(line);
            const bool first = line == start.line;
            return take(line, matcher.Last(text, first ? static_cast<std::size_t>(start.byte) : text.size(), emptyAtStart || !first));
        });
        return match;
    }
    if constexpr (std::is_same_v<LineMatcher, ByteMatcher>) {
        return findForwardInRuns(lines, start, matcher, gone);
    } else {
        visitLines(start.line, lines.Count() - start.line, false, gone, [&](int line) {
            const bool first = line == start.line;
            return take(line, matcher.First(lines.Line(line), first ? static_cast<std::size_t>(start.byte) : 0, emptyAtStart || !first));
        });
        return match;
    }
}

// From `start`, then, when the options ask and that finds nothing, from the
// other end of the text.
template <class LineMatcher>
std::optional<TextRange> findWrapping(const LineBuffer& lines, TextPos start, const LineMatcher& matcher, int options, Progress& progress)
{
    const bool backwards = (options & soBackwards) != 0;
    const bool wraps = (options & soWrapAround) != 0;
    const int firstPass = backwards ? start.line + 1 : lines.Count() - start.line;
    LinesGone gone { progress, static_cast<std::uint64_t>(firstPass + (wraps ? lines.Count() : 0)) };
    if (const std::optional<TextRange> found = findFrom(lines, start, matcher, backwards, false, gone); found || !wraps)
        return found;
    const TextPos otherEnd = backwards ? clampToText(lines, { lines.Count(), 0 }) : TextPos {};
    return findFrom(lines, otherEnd, matcher, backwards, true, gone);
}

// Calls `take(line, text, found)` for every match from `start` to the end of
// the text, in order and not overlapping.
template <class Take>
void forEachMatchFrom(const LineBuffer& lines, TextPos start, const Matcher& matcher, Progress& progress, Take take)
{
    const int count = lines.Count() - start.line;
    LinesGone gone { progress, static_cast<std::uint64_t>(count) };
    visitLines(start.line, count, false, gone, [&](int line) {
        const std::string_view text = lines.Line(line);
        std::size_t pos = line == start.line ? static_cast<std::size_t>(start.byte) : 0;
        bool emptyHere = true;
        for (Found match; (match = matcher.First(text, pos, emptyHere)).start != kNone; pos = match.end) {
            take(line, text, match);
            emptyHere = match.end != match.start;
        }
        return false;
    });
}

} // namespace

std::optional<PatternError> patternError(std::string_view pattern, int options, const TextCodec& codec)
{
    if (!(options & soRegex))
        return std::nullopt;
    return RegexMatcher(pattern, (options & soMatchCase) != 0, !codec.OneCellPerByte()).Error();
}

std::optional<TextRange> findMatch(const LineBuffer& lines, TextPos from, std::string_view pattern, int options,
    const TCharSet& wordChars, const TextCodec& codec, Progress& progress)
{
    if (pattern.empty())
        return std::nullopt;
    const Matcher matcher(pattern, options, wordChars, codec);
    const TextPos start = clampToText(lines, from);
    // Straight to the byte matcher where it serves alone, which keeps the
    // loop over short lines as tight as it can be.
    if (const ByteMatcher* bytes = matcher.ForEveryLine())
        return findWrapping(lines, start, *bytes, options, progress);
    return findWrapping(lines, start, matcher, options, progress);
}

bool isMatch(const LineBuffer& lines, TextRange range, std::string_view pattern, int options, const TCharSet& wordChars,
    const TextCodec& codec)
{
    return replacementFor(lines, range, pattern, {}, options, wordChars, codec).has_value();
}

std::vector<TextRange> findAllFrom(const LineBuffer& lines, TextPos from, std::string_view pattern, int options,
    const TCharSet& wordChars, const TextCodec& codec)
{
    std::vector<TextRange> found;
    if (pattern.empty())
        return found;
    const Matcher matcher(pattern, options, wordChars, codec);
    forEachMatchFrom(lines, clampToText(lines, from), matcher, noProgress(), [&](int line, std::string_view, Found match) {
        found.push_back(rangeAt(line, match));
    });
    return found;
}

std::vector<Replacement> replacementsFrom(const LineBuffer& lines, TextPos from, std::string_view pattern,
    std::string_view replacement, int options, const TCharSet& wordChars, const TextCodec& codec, Progress& progress)
{
    std::vector<Replacement> found;
    if (pattern.empty())
        return found;
    const Matcher matcher(pattern, options, wordChars, codec);
    const RegexMatcher* regex = matcher.Regex();
    forEachMatchFrom(lines, clampToText(lines, from), matcher, progress, [&](int line, std::string_view text, Found match) {
        found.push_back({ rangeAt(line, match), regex ? regex->Expand(text, replacement) : std::string(replacement) });
    });
    return found;
}

std::optional<std::string> replacementFor(const LineBuffer& lines, TextRange range, std::string_view pattern,
    std::string_view replacement, int options, const TCharSet& wordChars, const TextCodec& codec)
{
    const TextPos& start = range.start;
    const bool regex = (options & soRegex) != 0;
    // Only a regular expression matches empty text, up to the line's end.
    if (pattern.empty() || start.line != range.end.line || start.line < 0 || start.line >= lines.Count() || start.byte < 0
        || range.end.byte < start.byte + (regex ? 0 : 1))
        return std::nullopt;
    const std::string_view line = lines.Line(start.line);
    if (static_cast<std::size_t>(start.byte) + (regex ? 0 : 1) > line.size())
        return std::nullopt;
    const Matcher matcher(pattern, options, wordChars, codec);
    if (matcher.EndAt(line, static_cast<std::size_t>(start.byte)) != static_cast<std::size_t>(range.end.byte))
        return std::nullopt;
    return matcher.Regex() ? matcher.Regex()->Expand(line, replacement) : std::string(replacement);
}
