#pragma once
// Scans lines the way the editor does and records every token, for tables of cases.

#include "CustomHighlighter.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct ScannedToken {
    int start = 0;
    std::string kind;
    std::string text;
    friend bool operator==(const ScannedToken&, const ScannedToken&) = default;
};

struct ScannedLine {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::vector<ScannedToken> tokens; // every token before LineEnd, empty ones included
    friend bool operator==(const ScannedLine&, const ScannedLine&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const ScannedToken& t)
{
    return out << '[' << t.start << ',' << t.kind << ",\"" << t.text << "\"]";
}

inline std::ostream& operator<<(std::ostream& out, const ScannedLine& line)
{
    out << "{start " << line.start << ", end " << line.end << ", tokens";
    for (const ScannedToken& t : line.tokens)
        out << ' ' << t;
    return out << '}';
}

// Scans `lines` in order, the first from `startState`, each next one from the
// end state of the one before. A line that yields more tokens than three per
// byte is cut off there (a scanner that stops taking characters).
inline std::vector<ScannedLine> scanLines(TCustomHighlighter& h, const std::vector<std::string>& lines, std::uintptr_t startState)
{
    std::vector<ScannedLine> result;
    std::uintptr_t state = startState;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ScannedLine line;
        line.start = state;
        h.SetRangeState(state);
        h.BeginLine(lines[i].c_str(), static_cast<int>(i));
        const std::size_t limit = 3 * lines[i].size() + 3;
        while (!h.AtLineEnd() && line.tokens.size() < limit) {
            line.tokens.push_back({ h.TokenStart(), std::string(h.TokenKindName(h.TokenKind())), h.TokenText() });
            h.NextToken();
        }
        line.end = state = h.GetRangeState();
        result.push_back(std::move(line));
    }
    return result;
}
