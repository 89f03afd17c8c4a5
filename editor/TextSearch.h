#pragma once
// Finding a pattern in a document's lines.
//
// A pattern is bytes in the document's encoding, and a match lies within one
// line. Without soMatchCase, letters match their other case: in a Windows-1252
// document as its bytes pair them (A-Z, the accented letters 0xC0-0xDE, and the
// S, OE, Z and Y with marks at 0x8A, 0x8C, 0x8E and 0x9F), in a UTF-8 document
// by Unicode's simple case folding, character against character, so a match
// may be longer or shorter than the pattern (the sharp s finds the capital one)
// and is always whole characters; an invalid byte matches nothing there, and
// the Kelvin sign and the long s, which fold into ASCII, only themselves. Every
// other byte, NUL included, matches only itself. With soWholeWord, a match may
// not touch a word character on either side: a one-byte character in
// `wordChars`, or a longer one that is a letter or a digit; the start and the
// end of a line are none. Positions past a line's end stand for its end.
//
// With soRegex the pattern is a regular expression of PCRE2 (RegexSearch.h),
// matched within one line; without soMatchCase it ignores case as PCRE2 does,
// and soWholeWord passes over matches that touch a word character as above.
// A regular expression may match empty text: a search never finds an empty
// match at the place it starts from, so stepping from match to match moves on.

#include "CustomHighlighter.h"
#include "LineBuffer.h"
#include "Progress.h"
#include "RegexSearch.h"
#include "TextCodec.h"
#include "TextPos.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The option bits of a search. soEntireScope, soSelectedOnly and soPrompt are
// accepted and have no effect: every search starts at the caret.
enum SearchOption : int {
    soMatchCase = 1,
    soWholeWord = 2,
    soBackwards = 4,
    soEntireScope = 8,
    soSelectedOnly = 16,
    soReplace = 32,
    soReplaceAll = 64,
    soPrompt = 128,
    soWrapAround = 256, // a search that reaches one end goes on from the other
    soRegex = 512,
};

// From start up to, not including, end; both on the same line for a match.
struct TextRange {
    TextPos start;
    TextPos end;
    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

// Why `pattern` is no regular expression, when soRegex asks for one.
std::optional<PatternError> patternError(std::string_view pattern, int options, const TextCodec& codec);

// Forwards: the first match that starts at or after `from`. With soBackwards:
// the last match that ends at or before `from`, so that a search from the start
// of a match finds the one before it; of a regular expression, the last of the
// matches that a walk through the line from its start finds, each after the one
// before. With soWrapAround a search that finds nothing goes on from the other
// end of the text. An empty pattern finds nothing. Reports the lines gone
// through (Progress.h) and passes on Cancelled.
std::optional<TextRange> findMatch(const LineBuffer& lines, TextPos from, std::string_view pattern, int options,
    const TCharSet& wordChars, const TextCodec& codec, Progress& progress = noProgress());

// Whether `range` is exactly one match: a stretch of one line that the pattern
// matches under the options; of a regular expression, the match it finds at
// the range's start, which may be empty.
bool isMatch(const LineBuffer& lines, TextRange range, std::string_view pattern, int options, const TCharSet& wordChars,
    const TextCodec& codec);

// Every match from `from` to the end of the text, in order and not overlapping
// (each is looked for after the end of the one before; after an empty one, not
// empty at its place again), for replacing them all. Always forwards:
// soBackwards and soWrapAround are ignored.
std::vector<TextRange> findAllFrom(const LineBuffer& lines, TextPos from, std::string_view pattern, int options,
    const TCharSet& wordChars, const TextCodec& codec);

// A match and the text that takes its place: the replacement as it is, or for
// a regular expression with its "$0" to "$9" filled in from the match
// (RegexMatcher::Expand).
struct Replacement {
    TextRange range;
    std::string text;
};

// The matches of findAllFrom, each with its replacement. Reports the lines
// gone through and passes on Cancelled.
std::vector<Replacement> replacementsFrom(const LineBuffer& lines, TextPos from, std::string_view pattern,
    std::string_view replacement, int options, const TCharSet& wordChars, const TextCodec& codec, Progress& progress = noProgress());

// What replaces `range` when it is one match (isMatch), else nothing.
std::optional<std::string> replacementFor(const LineBuffer& lines, TextRange range, std::string_view pattern,
    std::string_view replacement, int options, const TCharSet& wordChars, const TextCodec& codec);
