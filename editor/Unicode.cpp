// Lookups in the tables that make-unicode-tables writes at build time.

#include "TextCodec.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Folds `first`, `first + step`, ... up to `last` by adding `delta`.
struct FoldRun {
    char32_t first;
    char32_t last;
    char32_t step;
    long delta;
};

#include "UnicodeTables.inc"

// The last entry that starts at or before `code`, or nullptr.
template <typename Entry, std::size_t N>
const Entry* entryAtOrBefore(const Entry (&table)[N], char32_t code)
{
    const Entry* after = std::upper_bound(std::begin(table), std::end(table), code,
        [](char32_t c, const Entry& entry) { return c < entry.first; });
    return after == std::begin(table) ? nullptr : after - 1;
}

template <std::size_t N>
bool inRanges(const CodeRange (&ranges)[N], char32_t code)
{
    const CodeRange* range = entryAtOrBefore(ranges, code);
    return range && code <= range->last;
}

} // namespace

int cellWidth(char32_t code)
{
    if (code < 0xA0)
        return 1; // ASCII and the control codes, shown as a cell each
    if (inRanges(kZeroWidth, code))
        return 0;
    return inRanges(kWide, code) ? 2 : 1;
}

bool isLetterOrDigit(char32_t code)
{
    if (code < 0x80)
        return (code >= '0' && code <= '9') || ((code | 0x20) >= 'a' && (code | 0x20) <= 'z');
    return inRanges(kLetterOrDigit, code);
}

char32_t foldCase(char32_t code)
{
    if (code < 0x80)
        return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
    const FoldRun* run = entryAtOrBefore(kFoldRuns, code);
    if (!run || code > run->last || (code - run->first) % run->step != 0)
        return code;
    return static_cast<char32_t>(static_cast<long>(code) + run->delta);
}
