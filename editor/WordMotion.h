#pragma once
// Caret moves by word: a word is a maximal run of word characters (the
// highlighter's IdentChars bytes, for plain text letters, digits and "_"; and
// in UTF-8 every non-ASCII letter and digit). Moves go by caret stops, so that
// a character's marks stay with it.

#include "CustomHighlighter.h"
#include "LineBuffer.h"
#include "TextCodec.h"
#include "TextPos.h"

#include <string_view>
#include <utility>

TCharSet plainWordChars();
// The start of the next word, or the start of the next line from a line's end.
TextPos wordRight(const LineBuffer& lines, TextPos pos, const TCharSet& word, const TextCodec& codec);
// The start of the word before, or the end of the previous line from a line's start.
TextPos wordLeft(const LineBuffer& lines, TextPos pos, const TCharSet& word, const TextCodec& codec);
// The word that covers byte `byte` of `line` (or ends just before it), as
// [first, second); empty at `byte` when there is none.
std::pair<int, int> wordAround(std::string_view line, int byte, const TCharSet& word, const TextCodec& codec);
