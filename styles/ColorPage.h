#pragma once
// One page of the colour dialog: a language's style rows, the controls that
// edit the selected row, and a sample text in the page's colours. The three
// pages differ only in what a PageFacts holds.

#include "Languages.h"
#include "StyleMap.h"

#include <array>
#include <vector>

class ColorPreview;
class NumberEdit;
class QFrame;
class QLabel;
class QSlider;
class QWidget;
class TCustomEditor;
class TFlatCheckBox;
class TFlatRadioButton;
class TSmartListView;

struct PageFacts {
    Language language;
    const char* caption; // the tab's
    const char* stem;    // "html" names html_list and html_color
    const char* prefix;  // "h_" names h_b, h_cb, h_r_t and the rest
};

struct ColorPage {
    Language language = Language::Html;
    TCustomHighlighter* sample = nullptr; // shows the page's colours
    std::vector<RowTarget> targets;       // what row i of the default rows drives in `sample`
    TSmartListView* list = nullptr;
    QLabel* l1 = nullptr;
    QFrame* Bevel1 = nullptr;
    std::array<TFlatCheckBox*, 4> styleBoxes {}; // bold, italic, underline, strike-out: sub-items 0 to 3
    TFlatRadioButton* cb = nullptr;              // the bars show the background (sub-item 4)
    TFlatRadioButton* cf = nullptr;              // the bars show the foreground (sub-item 5)
    ColorPreview* Shape1 = nullptr;
    std::array<QLabel*, 3> strips {}; // red, green, blue
    std::array<QSlider*, 3> bars {};
    std::array<NumberEdit*, 3> numbers {};
    QLabel* Panel2 = nullptr;
    TCustomEditor* editor = nullptr;
};

// Fills `tab` with the page's controls, each with its object name. The list
// starts with the language's default rows; the editor shows the language's
// sample text, read-only, coloured by `sample`.
ColorPage buildColorPage(QWidget& tab, const PageFacts& facts, TCustomHighlighter& sample);
