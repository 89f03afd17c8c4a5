#include "BracketMatch.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kOpening = "([{<";
constexpr std::string_view kClosing = ")]}>";
constexpr std::string_view kAngles = "<>";
// The token kinds whose text is not code, by their names in the kind tables.
constexpr std::array<std::string_view, 4> kQuotedKinds = { "Comment", "Documentation", "String", "Value" };
// The language whose symbols "<" and ">" open and close tags.
constexpr std::string_view kTagLanguage = "HTML Document";
constexpr int kCode = -1;

bool mayBeBracket(char c) { return kOpening.find(c) != std::string_view::npos || kClosing.find(c) != std::string_view::npos; }

struct Bracket {
    int byte;
    char c;
    int group; // kCode, or the start of the comment or string token it lies in
};

// The brackets of one line's bytes [0, end), each with its group.
class LineBrackets {
public:
    const std::vector<Bracket>& Scan(const LineBuffer& lines, int index, int end)
    {
        found_.clear();
        const std::string_view text = lines.Line(index);
        end = std::min(end, static_cast<int>(text.size()));
        TCustomHighlighter* h = lines.Highlighter();
        if (!h) {
            addFrom(text, 0, end, kCode, false);
            return found_;
        }
        const bool tags = h->LanguageName() == kTagLanguage;
        h->SetRangeState(lines.StartState(index));
        h->BeginLine(lines.CStr(index), index);
        for (; !h->AtLineEnd() && h->TokenStart() < end; h->NextToken()) {
            const std::string_view kind = h->TokenKindName(h->TokenKind());
            const bool quoted = std::find(kQuotedKinds.begin(), kQuotedKinds.end(), kind) != kQuotedKinds.end();
            const int start = h->TokenStart();
            addFrom(text, start, std::min(start + h->TokenLength(), end), quoted ? start : kCode, tags && kind == "Symbol");
        }
        return found_;
    }

private:
    void addFrom(std::string_view text, int from, int to, int group, bool angles)
    {
        for (int at = from; at < to; ++at) {
            const char c = text[static_cast<std::size_t>(at)];
            if (mayBeBracket(c) && (angles || kAngles.find(c) == std::string_view::npos))
                found_.push_back({ at, c, group });
        }
    }

    std::vector<Bracket> found_;
};

// Walks the brackets away from `from` in one direction, nesting the same kind.
class PartnerSearch {
public:
    PartnerSearch(Bracket from, bool forward)
        : from_(from)
        , forward_(forward)
    {
        const std::size_t kind = (forward ? kOpening : kClosing).find(from.c);
        partner_ = (forward ? kClosing : kOpening)[kind];
    }

    // The partner among `brackets` (in line order) that lie within `reach` of
    // the bracket, by `distance` of a byte.
    template <class Distance>
    std::optional<int> In(const std::vector<Bracket>& brackets, long long reach, Distance distance)
    {
        const auto step = [&](const Bracket& b) {
            if (b.group != from_.group || distance(b.byte) <= 0 || distance(b.byte) > reach)
                return false;
            if (b.c == from_.c)
                ++depth_;
            else if (b.c == partner_ && depth_-- == 0)
                return true;
            return false;
        };
        if (forward_) {
            const auto found = std::find_if(brackets.begin(), brackets.end(), step);
            return found == brackets.end() ? std::nullopt : std::optional(found->byte);
        }
        const auto found = std::find_if(brackets.rbegin(), brackets.rend(), step);
        return found == brackets.rend() ? std::nullopt : std::optional(found->byte);
    }

private:
    Bracket from_;
    bool forward_;
    char partner_ = 0;
    int depth_ = 0;
};

std::optional<TextPos> partnerOf(const LineBuffer& lines, TextPos at, Bracket bracket, int searchBytes, LineBrackets& scan)
{
    const bool forward = kOpening.find(bracket.c) != std::string_view::npos;
    PartnerSearch search(bracket, forward);
    const long long reach = searchBytes;
    // The own line: already scanned past the bracket when going forward.
    const std::vector<Bracket>& own = scan.Scan(lines, at.line, forward ? static_cast<int>(std::min<long long>(kMaxLineBytes, at.byte + 1LL + searchBytes)) : at.byte + 1);
    if (const auto byte = search.In(own, reach, [&](int b) { return forward ? b - at.byte : at.byte - b; }))
        return TextPos { at.line, *byte };
    if (bracket.group != kCode)
        return std::nullopt; // a comment's or string's token ends with its line
    // Going forward, the distance to the next line's first byte; going back,
    // to the previous line's end.
    long long start = forward ? static_cast<long long>(lines.Line(at.line).size()) + 1 - at.byte : at.byte + 1;
    for (int line = at.line + (forward ? 1 : -1); line >= 0 && line < lines.Count() && start <= reach; line += forward ? 1 : -1) {
        const auto size = static_cast<long long>(lines.Line(line).size());
        const long long end = start + size; // going back, the distance of the line's first byte
        if (!forward && end > reach)
            break;
        const int readTo = forward ? static_cast<int>(std::min(size, reach - start + 1)) : static_cast<int>(size);
        const auto byte = search.In(scan.Scan(lines, line, readTo), reach, [&](int b) { return forward ? start + b : end - b; });
        if (byte)
            return TextPos { line, *byte };
        start += size + 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<BracketPair> matchBracket(const LineBuffer& lines, TextPos caret, int searchBytes)
{
    if (caret.line < 0 || caret.line >= lines.Count())
        return std::nullopt;
    const std::string_view text = lines.Line(caret.line);
    LineBrackets scan;
    for (const int byte : { caret.byte, caret.byte - 1 }) {
        if (byte < 0 || byte >= static_cast<int>(text.size()) || !mayBeBracket(text[static_cast<std::size_t>(byte)]))
            continue;
        const std::vector<Bracket>& own = scan.Scan(lines, caret.line, byte + 1);
        if (own.empty() || own.back().byte != byte)
            continue; // an angle outside a tag
        const TextPos at { caret.line, byte };
        if (const auto partner = partnerOf(lines, at, own.back(), searchBytes, scan))
            return BracketPair { at, *partner };
    }
    return std::nullopt;
}
