/*
 * Moves a byte position by testing the character at one caret stop after another, never leaving
 * the line except from its very start or end. The two moves cross a run of word characters and a
 * run of others, in opposite orders, so both land on a word's start. All tests go through one
 * helper, which asks the byte set or, for longer characters, Unicode.
 */
#include "WordMotion.h"

#include <algorithm>

namespace {

// Whether the character at byte `at` is a word character.
bool isWordAt(std::string_view text, int at, const TCharSet& word, const TextCodec& codec)
{
    // `at` must lie before the end of the text; callers check that first.
    const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(at)]);
    if (byte < 0x80 || codec.OneCellPerByte())
        return word.test(byte);
    return isLetterOrDigit(codec.Decode(text, static_cast<std::size_t>(at)).code);
}

} // namespace

TCharSet plainWordChars()
{
    TCharSet set;
    // Bytes from 0x80 up stay out of the set.
    for (int c = 0; c < 256; ++c)
        set.set(static_cast<std::size_t>(c), (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_');
    return set;
}

TextPos wordRight(const LineBuffer& lines, TextPos pos, const TCharSet& word, const TextCodec& codec)
{
    const std::string_view text = lines.Line(pos.line);
    const int size = static_cast<int>(text.size());
    // On the last line a position past the end stays where it is.
    if (pos.byte >= size)
        return pos.line + 1 < lines.Count() ? TextPos { pos.line + 1, 0 } : TextPos { pos.line, std::max(pos.byte, size) };
    int at = pos.byte;
    while (at < size && isWordAt(text, at, word, codec))
        at = nextCaretStop(text, at, codec);
    // In "foo  bar" from byte 1, the first loop stops at 3 and this one at 5. Trailing blanks lead
    // to the line's end, not to the next line.
    while (at < size && !isWordAt(text, at, word, codec))
        at = nextCaretStop(text, at, codec);
    return { pos.line, at };
}

TextPos wordLeft(const LineBuffer& lines, TextPos pos, const TCharSet& word, const TextCodec& codec)
{
    const std::string_view text = lines.Line(pos.line);
    int at = std::min(pos.byte, static_cast<int>(text.size()));
    if (at == 0)
        return pos.line > 0 ? TextPos { pos.line - 1, static_cast<int>(lines.Line(pos.line - 1).size()) } : TextPos { 0, 0 };
    // The character before `at` decides, so from the start of a word the move goes on to the one
    // before.
    while (at > 0 && !isWordAt(text, previousCaretStop(text, at, codec), word, codec))
        at = previousCaretStop(text, at, codec);
    while (at > 0 && isWordAt(text, previousCaretStop(text, at, codec), word, codec))
        at = previousCaretStop(text, at, codec);
    return { pos.line, at };
}

std::pair<int, int> wordAround(std::string_view line, int byte, const TCharSet& word, const TextCodec& codec)
{
    const int size = static_cast<int>(line.size());
    int first = std::min(byte, size);
    if (first == size || !isWordAt(line, first, word, codec)) {
        // In "ab cd" byte 2 is the space, but "b" before it is a word character, so the result is
        // [0, 2).
        if (first == 0 || !isWordAt(line, previousCaretStop(line, first, codec), word, codec))
            return { first, first };
        first = previousCaretStop(line, first, codec);
    }
    int last = first;
    while (first > 0 && isWordAt(line, previousCaretStop(line, first, codec), word, codec))
        first = previousCaretStop(line, first, codec);
    while (last < size && isWordAt(line, last, word, codec))
        last = nextCaretStop(line, last, codec);
    return { first, last };
}
