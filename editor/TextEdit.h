#pragma once
// The one primitive every change of the text is made of: replace the bytes
// between two places by a text. Its inverse is the same primitive, so undo needs
// nothing else. Texts come in two forms: plain, with "\n" between lines (what
// users see, copy and search), and exact, with each line's own break between
// lines (what a change records, so that undo gives every line its break back).
// Lines hold no CR or LF, so every CR LF, lone CR and lone LF in a text is one break.

#include "LineBuffer.h"
#include "TextPos.h"

#include <optional>
#include <string>
#include <string_view>

struct TextChange {
    TextPos from;
    std::string removed;  // exact
    std::string inserted; // exact
    // The breaks after the last line of each side, which the texts do not hold.
    LineBreak removedEnd = LineBreak::None;
    LineBreak insertedEnd = LineBreak::None;
};

// How many line breaks `text` holds, in either form.
int breakCount(std::string_view text);

// Where `text` (in either form) ends when it is inserted at `from`.
TextPos endOf(TextPos from, std::string_view text);

// Where `pos` stands once the bytes from `from` to `to` became a text ending at
// `end`: a place before them stays, a place after them moves with its bytes, a
// place inside them goes to `from`.
TextPos movedPlace(TextPos pos, TextPos from, TextPos to, TextPos end);

// The bytes from `from` to `to` (both within the text, from <= to) in plain form.
std::string textBetween(const LineBuffer& lines, TextPos from, TextPos to);
// The same in exact form.
std::string bytesBetween(const LineBuffer& lines, TextPos from, TextPos to);

// Replaces from `from` to `to` (both within the text, from <= to) by `text` in
// either form; each break in it ends its line with that break, and the last
// line takes `lastBreak` (the break of line `to` when not given). An empty line
// after a lone CR never ends in a lone LF: the file would read the two as one
// CR LF, so such a line ends in CR LF instead. Returns the break the last line
// got; changes nothing when it throws.
LineBreak replaceText(LineBuffer& lines, TextPos from, TextPos to, std::string_view text,
    std::optional<LineBreak> lastBreak = std::nullopt);

// Splits at CR LF, lone CR and lone LF and joins with "\n".
std::string normalizeBreaks(std::string_view text);
// A plain text in exact form, every line ending in `lineBreak`.
std::string withBreaks(std::string_view plain, LineBreak lineBreak);
