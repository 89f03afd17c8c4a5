/*
 * Keeps each bookmark in the slot of its number and moves or drops it as edits reach its line. A
 * number outside 0 to 9 reads as no bookmark and sets nothing.
 */
#include "Bookmarks.h"

std::optional<TextPos> Bookmarks::At(int number) const
{
    if (number < 0 || number >= kCount)
        return std::nullopt;
    return marks_[static_cast<std::size_t>(number)];
}

void Bookmarks::Toggle(int number, TextPos pos)
{
    if (number < 0 || number >= kCount)
        return;
    auto& mark = marks_[static_cast<std::size_t>(number)];
    if (mark && mark->line == pos.line)
        mark.reset();
    else
        mark = pos;
}

void Bookmarks::Replaced(TextPos from, TextPos to, int insertedBreaks)
{
    const bool wholeLines = from.byte == 0 && to.byte == 0;
    // Lines [firstGone, lastGone] lose their identity.
    const int firstGone = wholeLines ? from.line : from.line + 1;
    const int lastGone = wholeLines ? to.line - 1 : to.line;
    const int shift = insertedBreaks - (to.line - from.line);
    for (auto& mark : marks_) {
        if (!mark)
            continue;
        if (mark->line >= firstGone && mark->line <= lastGone)
            mark.reset();
        else if (mark->line > lastGone)
            mark->line += shift;
    }
}
