#include "View.h"

#include <algorithm>
#include <climits>

namespace {

// The first of `count` places in a row that shows `place`, moved the least from `first`.
template <class T>
T showing(T first, T place, T count)
{
    return std::clamp(first, place - count + 1, place);
}

} // namespace

// Scrolling to a place clamps the top line into a range; clamps in a row make
// one clamp, into the earlier range clamped into the later one.
void View::CaretPutOn(int line)
{
    const auto [from, to] = tops_.value_or(std::pair { INT_MIN, INT_MAX });
    tops_ = std::pair { showing(from, line, linesInWindow), showing(to, line, linesInWindow) };
}

void View::Follow(Column caretColumn)
{
    topLine = std::clamp(topLine, tops_->first, tops_->second);
    leftColumn = showing(leftColumn, caretColumn, columnsInWindow);
    tops_.reset();
}
