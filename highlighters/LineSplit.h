#pragma once
// Splitting text into lines as documents hold them: at CR LF, at a lone CR and at
// a lone LF. Every other byte, NUL included, stays in its line. Text that ends in
// a line break has no empty line after it; empty text is one empty line.

#include <cstring>
#include <string_view>

template <class OnLine>
void forEachLine(std::string_view text, OnLine onLine)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // The next LF and the next CR, each found once with memchr.
    const auto next = [end](const char* from, char c) {
        const void* at = from < end ? std::memchr(from, c, static_cast<std::size_t>(end - from)) : nullptr;
        return at ? static_cast<const char*>(at) : end;
    };
    const char* lf = next(begin, '\n');
    const char* cr = next(begin, '\r');
    const char* start = begin;
    while (lf < end || cr < end) {
        const char* lineBreak = lf < cr ? lf : cr;
        onLine(std::string_view(start, static_cast<std::size_t>(lineBreak - start)));
        start = lineBreak + (lineBreak == cr && cr + 1 == lf ? 2 : 1);
        if (lf < start)
            lf = next(start, '\n');
        if (cr < start)
            cr = next(start, '\r');
    }
    if (start < end || text.empty())
        onLine(std::string_view(start, static_cast<std::size_t>(end - start)));
}
