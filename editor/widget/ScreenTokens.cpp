/*
 * Supplies a line's tokens for painting. Short lines are scanned anew on each call into one shared
 * object, which the next short line overwrites; long ones are kept with a band of columns around
 * the visible part.
 */
#include "ScreenTokens.h"

#include <algorithm>
#include <limits>

const LineTokens& ScreenTokens::Line(const LineBuffer& lines, int index, int tabWidth, const TextCodec& codec, ColumnRange seen)
{
    const std::string_view text = lines.Line(index);
    if (text.size() <= kLongLine) {
        shortLine_.Scan(lines, index, tabWidth, codec, seen);
        return shortLine_;
    }
    // All that the kept tokens depend on; any difference forces a new scan.
    const Source source { index, reinterpret_cast<std::uintptr_t>(text.data()), text.size(), lines.StartState(index), tabWidth, codec.Kind(), lines.Highlighter() };
    auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.source.index == index; });
    if (kept == kept_.end())
        kept = kept_.insert(kept_.end(), Kept { source, {} });
    else if (kept->source == source && kept->tokens.Columns().from <= seen.from && seen.to <= kept->tokens.Columns().to)
        return kept->tokens;
    kept->source = source;
    // Taking the maximum first keeps the start from going below 0. The end likewise stops at the
    // largest Column instead of overflowing.
    const Column from = std::max(seen.from, kBand) - kBand;
    const Column to = seen.to > std::numeric_limits<Column>::max() - kBand ? std::numeric_limits<Column>::max() : seen.to + kBand;
    kept->tokens.Scan(lines, index, tabWidth, codec, { from, to });
    return kept->tokens;
}

void ScreenTokens::KeepOnly(int firstLine, int lastLine)
{
    std::erase_if(kept_, [&](const Kept& k) { return k.source.index < firstLine || k.source.index > lastLine; });
}
