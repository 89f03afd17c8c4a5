#pragma once
// What the editor's window shows of the text: the line at its top, the column
// at its left, and how many whole lines and columns fit in it.
//
// The view follows the caret. Every place an operation puts the caret is noted,
// and after the operation the view moves once, to where scrolling the least to
// show each place in turn would have left it: the last place is shown, and the
// earlier ones as far as they fit with it (a paste over a selection that began
// above the window shows the pasted lines from the first). Only the caret's
// last column counts: it is measured on the text as the operation left it.

#include "TextPos.h"

#include <optional>
#include <utility>

class View {
public:
    int topLine = 0; // 0-based
    Column leftColumn = 0;
    int linesInWindow = 1;
    Column columnsInWindow = 1;

    void CaretPutOn(int line);
    bool CaretPut() const { return tops_.has_value(); }
    // After an operation that put the caret, given the column it ended in.
    void Follow(Column caretColumn);

    friend bool operator==(const View&, const View&) = default;

private:
    // The top lines that scrolling to each noted place in turn can end on:
    // from a top line outside them it ends on the nearer end.
    std::optional<std::pair<int, int>> tops_;
};
