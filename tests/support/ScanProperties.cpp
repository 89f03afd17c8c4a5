/*
 * Scans one line in several ways and reports the first disagreement as text. The token loop in
 * scan gives the reference; checkLineProperties holds it against scanToEnd, against a second scan
 * made after a different line, and against the line with its tabs expanded. All runs share one
 * highlighter, so each sets the range state before BeginLine.
 */
#include "ScanProperties.h"

#include "ScanCases.h"

#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace {

struct Token {
    int start;
    int length;
    int kind;
    bool operator==(const Token&) const = default;
};

struct Scan {
    std::vector<Token> tokens;
    // Only to be relied on while fault is empty: the token loop returns early on a fault and
    // leaves this at 0.
    std::uintptr_t end = 0;
    std::string fault;
};

Scan scan(TCustomHighlighter& h, std::string_view line, std::uintptr_t startState)
{
    Scan result;
    const auto text = exactCopy(line);
    // Stops at the first NUL, so "a\0b" counts as length 1 although the buffer holds all three
    // bytes.
    const int length = static_cast<int>(std::strlen(text.get()));
    h.SetRangeState(startState);
    h.BeginLine(text.get(), 0);
    int expectedStart = 0;
    int emptyRun = 0;
    std::ostringstream fault;
    while (!h.AtLineEnd()) {
        const Token t { h.TokenStart(), h.TokenLength(), h.TokenKind() };
        // This count also ends the loop for a scanner that no longer advances: the third empty
        // token in a row is a fault, and a token that is not empty must move on within the line.
        emptyRun = t.length == 0 ? emptyRun + 1 : 0;
        if (t.start != expectedStart || t.length < 0 || t.start + t.length > length)
            fault << "token " << result.tokens.size() << " at " << t.start << " length " << t.length
                  << " does not tile (expected start " << expectedStart << ", line length " << length << ")";
        else if (h.TokenAttributes() == nullptr)
            fault << "token at " << t.start << " of kind " << h.TokenKindName(t.kind) << " has no attribute";
        else if (emptyRun > 2)
            fault << "more than two empty tokens in a row at " << t.start;
        if (!fault.str().empty()) {
            result.fault = fault.str();
            return result;
        }
        result.tokens.push_back(t);
        expectedStart = t.start + t.length;
        h.NextToken();
    }
    if (h.TokenStart() != length || h.TokenLength() != 0 || h.TokenAttributes() != nullptr) {
        result.fault = "LineEnd at " + std::to_string(h.TokenStart()) + " length " + std::to_string(h.TokenLength()) + ", line length " + std::to_string(length);
        return result;
    }
    // Read before the extra NextToken, so that a state changed by that call shows in the
    // comparison.
    result.end = h.GetRangeState();
    h.NextToken();
    if (!h.AtLineEnd() || h.TokenStart() != length || h.TokenLength() != 0 || h.GetRangeState() != result.end)
        result.fault = "NextToken after LineEnd moved";
    return result;
}

// The end state by ScanToLineEnd, which must leave the scanner where the token loop does.
std::optional<std::uintptr_t> scanToEnd(TCustomHighlighter& h, std::string_view line, std::uintptr_t startState)
{
    const auto text = exactCopy(line);
    h.SetRangeState(startState);
    h.BeginLine(text.get(), 0);
    h.ScanToLineEnd();
    // nullopt equals no end state, so a wrong stopping place fails the caller's comparison just as
    // a wrong state does.
    if (!h.AtLineEnd() || h.TokenStart() != static_cast<int>(std::strlen(text.get())) || h.TokenLength() != 0)
        return std::nullopt;
    return h.GetRangeState();
}

std::string expandTabs(std::string_view line)
{
    constexpr std::size_t kTabWidth = 8;
    std::string out;
    for (char c : line) {
        if (c == '\t')
            out.append(kTabWidth - out.size() % kTabWidth, ' ');
        else
            out.push_back(c);
    }
    return out;
}

} // namespace

std::string checkLineProperties(TCustomHighlighter& h, std::string_view line, std::uintptr_t startState)
{
    const Scan first = scan(h, line, startState);
    if (!first.fault.empty())
        return first.fault;
    if (scanToEnd(h, line, startState) != first.end)
        return "ScanToLineEnd stops elsewhere or in another state than the token loop";

    // A line that leaves as much behind as any: open tag, entity, string, comment.
    scan(h, "<a href=\"x &amp; /* \"", 3);
    const Scan again = scan(h, line, startState);
    if (again.tokens != first.tokens || again.end != first.end)
        return "scanning the line again after another line gives other tokens or another end state";

    // Only the end states are compared, since the expansion shifts starts and lengths.
    if (line.find('\t') != std::string_view::npos && scanToEnd(h, expandTabs(line), startState) != first.end)
        return "the line with its tabs expanded ends in another state";
    return {};
}
