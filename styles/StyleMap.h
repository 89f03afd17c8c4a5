#pragma once
// What each row of a language's colour style stands for, the rows a style
// starts with, and the attribute values the highlighters start with.
//
// Row 0 is the document window's background; the Space row gives the
// background of the highlighter's SpaceAttri only; every other row gives one
// attribute its style (sub-items 0 to 3: bold, italic, underline, strike-out,
// "1" set) and its background and foreground colours (sub-items 4 and 5,
// decimal colour values).

#include "CustomHighlighter.h"
#include "Languages.h"
#include "StyleRows.h"

#include <vector>

enum class RowRole {
    DocumentBackground,
    SpaceBackground,
    Attribute
};

struct RowTarget {
    RowRole role;
    THighlightAttributes* attribute; // none for DocumentBackground
};

// Row i of `language`'s style drives entry i in `highlighter`, which must be
// that language's highlighter class (THtmlSyn, TJavaSyn, TPerlSyn).
std::vector<RowTarget> rowTargets(Language language, TCustomHighlighter& highlighter);
// Index of the Space row: HTML 4, Java 6, Perl 8.
int spaceRow(Language language);

// The rows a style holds before any file is read (HTML 10, Java 9, Perl 11).
StyleRows defaultRows(Language language);
// Gives `highlighter` the attribute values all six highlighters start with.
void setDefaultAttributes(Language language, TCustomHighlighter& highlighter);
