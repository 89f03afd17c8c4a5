#pragma once
// A place in a document typed as "LINE" or "LINE:COLUMN", both 1-based.

#include "EditorModel.h"

#include <QString>
#include <QStringView>

#include <optional>

struct LinePlace {
    int line;
    std::optional<int> column;
    friend bool operator==(const LinePlace&, const LinePlace&) = default;
};

// Blanks around the numbers are allowed; a number too large for an int reads
// as the largest, so that it clamps like any other past the end.
std::optional<LinePlace> parseLinePlace(QStringView text);

// The caret's place for `place`, each number clamped to the text: the line's
// start without a column, else that display column or the line's end.
TextPos caretPlace(const EditorModel& model, LinePlace place);
