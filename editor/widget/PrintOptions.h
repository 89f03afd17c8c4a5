#pragma once
// What PrintLines prints and how: the editor's print settings.

#include <QString>

#include <vector>

enum class TMarginUnits {
    muPixels,
    muThousandthsOfInches,
    muMillimeters
};

struct TPrintMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

enum class TPrintAlignment {
    Left,
    Center,
    Right
};

// A header or footer line. The macros $title$, $page$, $pages$, $date$ and
// $time$ are replaced when its page is printed.
struct TPrintLine {
    QString Text;
    TPrintAlignment Alignment = TPrintAlignment::Left;
};

// Lines, 1-based and inclusive; StartLine 0 (empty) prints the whole text and
// EndLine 0 runs to the last line.
struct TPrintRange {
    int StartLine = 0;
    int EndLine = 0;
};

struct TPrintOptions {
    bool SelectedOnly = false; // only the selection, when there is one
    bool Highlighted = true;   // token font styles from the highlighter
    bool Colors = false;       // token colours; off: black on white
    int Copies = 1;
    TMarginUnits MarginUnits = TMarginUnits::muThousandthsOfInches;
    TPrintMargins Margins;
    TPrintRange PrintRange;
    QString Title; // also the print job's title
    std::vector<TPrintLine> Header;
    std::vector<TPrintLine> Footer;
};
