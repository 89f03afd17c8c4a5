#pragma once
// Splitting text into lines as documents hold them: at CR LF, at a lone CR and at
// a lone LF. Every other byte, NUL included, stays in its line. Text that ends in
// a line break has no empty line after it; empty text is one empty line.

#include <string_view>

template <class OnLine>
void forEachLine(std::string_view text, OnLine onLine)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        onLine(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size() || text.empty())
        onLine(text.substr(start));
}
