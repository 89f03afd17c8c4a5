#include "WordMotion.h"

#include <algorithm>

namespace {

bool isWord(const TCharSet& word, char c) { return word.test(static_cast<unsigned char>(c)); }

} // namespace

TCharSet plainWordChars()
{
    TCharSet set;
    for (int c = 0; c < 256; ++c)
        set.set(static_cast<std::size_t>(c), (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_');
    return set;
}

TextPos wordRight(const LineBuffer& lines, TextPos pos, const TCharSet& word)
{
    const std::string_view text = lines.Line(pos.line);
    const int size = static_cast<int>(text.size());
    if (pos.byte >= size)
        return pos.line + 1 < lines.Count() ? TextPos { pos.line + 1, 0 } : TextPos { pos.line, std::max(pos.byte, size) };
    int at = pos.byte;
    while (at < size && isWord(word, text[static_cast<std::size_t>(at)]))
        ++at;
    while (at < size && !isWord(word, text[static_cast<std::size_t>(at)]))
        ++at;
    return { pos.line, at };
}

TextPos wordLeft(const LineBuffer& lines, TextPos pos, const TCharSet& word)
{
    const std::string_view text = lines.Line(pos.line);
    int at = std::min(pos.byte, static_cast<int>(text.size()));
    if (at == 0)
        return pos.line > 0 ? TextPos { pos.line - 1, static_cast<int>(lines.Line(pos.line - 1).size()) } : TextPos { 0, 0 };
    while (at > 0 && !isWord(word, text[static_cast<std::size_t>(at - 1)]))
        --at;
    while (at > 0 && isWord(word, text[static_cast<std::size_t>(at - 1)]))
        --at;
    return { pos.line, at };
}

std::pair<int, int> wordAround(std::string_view line, int byte, const TCharSet& word)
{
    const int size = static_cast<int>(line.size());
    int first = std::min(byte, size);
    if (first == size || !isWord(word, line[static_cast<std::size_t>(first)])) {
        if (first == 0 || !isWord(word, line[static_cast<std::size_t>(first - 1)]))
            return { first, first };
        --first;
    }
    int last = first;
    while (first > 0 && isWord(word, line[static_cast<std::size_t>(first - 1)]))
        --first;
    while (last < size && isWord(word, line[static_cast<std::size_t>(last)]))
        ++last;
    return { first, last };
}
