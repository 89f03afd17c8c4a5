#pragma once
// A colour style as the settings folder keeps it, applied to a highlighter.

#include "Color.h"
#include "Languages.h"
#include "StyleRows.h"

#include <QString>

#include <optional>

class TCustomHighlighter;
class TSmartListView;

// Gives `highlighter` (of `language`'s class) the styles and colours of `rows`,
// row by row in the order of StyleMap.h, through the attributes' setters. Rows
// and sub-items that `rows` lacks change nothing but an absent style flag,
// which counts as not set. A colour text that is no integer throws
// EConvertError naming `source`, the file the rows were read from, and the
// row; the rows before it stay applied.
void applyStyle(const StyleRows& rows, Language language, TCustomHighlighter& highlighter, const QString& source);

// The colour in sub-item k of `row`; none when the row stops before it, which
// another writer's file may do. Throws EConvertError when the text is no integer.
std::optional<TColor> rowColour(const StyleRow& row, std::size_t k);

// The document background the list holds (row 0); none when it has no rows or
// row 0 has no background. Throws EConvertError naming `source`, the file the
// rows were read from, and the row when that text is no integer.
std::optional<TColor> storedBackground(const TSmartListView& list, const QString& source);

// The name, in the settings folder, of the file that keeps `language`'s style.
QString styleFileName(Language language);
