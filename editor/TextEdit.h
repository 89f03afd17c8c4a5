#pragma once
// The one primitive every change of the text is made of: replace the bytes
// between two places by a text whose lines are separated by "\n". Its inverse is
// the same primitive, so undo needs nothing else.

#include "LineBuffer.h"
#include "TextPos.h"

#include <string>
#include <string_view>

struct TextChange {
    TextPos from;
    std::string removed;
    std::string inserted;
};

// Where `text` ends when it is inserted at `from`.
TextPos endOf(TextPos from, std::string_view text);

// The bytes from `from` to `to` (both within the text, from <= to), "\n" between lines.
std::string textBetween(const LineBuffer& lines, TextPos from, TextPos to);

// Replaces from `from` to `to` (both within the text, from <= to) by `text`.
void replaceText(LineBuffer& lines, TextPos from, TextPos to, std::string_view text);

// Splits at CR LF, lone CR and lone LF and joins with "\n".
std::string normalizeBreaks(std::string_view text);
