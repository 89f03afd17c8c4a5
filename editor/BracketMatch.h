#pragma once
// The partner of the bracket beside the caret: ( ) [ ] { }, and < > of HTML tags.
//
// Brackets are told apart by the token the highlighter gives them: one inside a
// comment or a string pairs only with brackets of that same token, and code
// brackets pass over those. Only brackets of the same kind count: "(" pairs
// with ")" whatever "[" and "]" lie between.
//
// So that a keystroke in a huge file stays quick, the partner is looked for at
// most `searchBytes` bytes away (a line break counts one): lines after the
// bracket are read up to that bound, lines before it only when they start
// within it, as each is scanned from its start. The bracket's own line is
// scanned from its start up to the bracket, as painting does.

#include "LineBuffer.h"
#include "TextPos.h"

#include <optional>

inline constexpr int kBracketSearchBytes = 1 << 20;

struct BracketPair {
    TextPos bracket; // the one beside the caret
    TextPos partner;
};

// The bracket just after the caret, else the one just before it, with its partner.
std::optional<BracketPair> matchBracket(const LineBuffer& lines, TextPos caret, int searchBytes = kBracketSearchBytes);
