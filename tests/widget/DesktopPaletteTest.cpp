// The editor's colours on light and dark desktops: the default styles keep the
// light look they were made for on a dark desktop, a stored style follows the
// desktop's palette, and a light desktop's palette is used as it is.

#include "DesktopPalette.h"
#include "Colors.h"
#include "CustomEditor.h"
#include "JavaSyn.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Source = TCustomEditor::ColorSource;

QRgb rgb(const QColor& color) { return color.rgb() & 0xFFFFFF; }

// Within what the glyphs' smoothing leaves of a colour at the heart of a stroke.
bool near(QRgb a, QRgb b)
{
    constexpr int kSmoothing = 24;
    return std::abs(qRed(a) - qRed(b)) < kSmoothing && std::abs(qGreen(a) - qGreen(b)) < kSmoothing && std::abs(qBlue(a) - qBlue(b)) < kSmoothing;
}

struct Shown {
    QRgb background;       // past the text
    QRgb keyword;          // the background of a keyword whose own is clWindow
    bool identifierInText; // an identifier in clWindowText has pixels of the text colour
    QRgb selection;
    QRgb gutter;
};

// An editor on `source`'s colours, clWindow behind, with line numbers, a Java
// keyword in blue on clWindow and an identifier in clWindowText on line 0,
// and line 1 selected.
Shown shownColours(Source source, QRgb text)
{
    TJavaSyn java;
    java.KeyAttri().SetForeground(clBlue);
    java.KeyAttri().SetBackground(clWindow);
    java.IdentifierAttri().SetForeground(clWindowText);
    TCustomEditor editor;
    editor.Model().SetHighLighter(&java);
    editor.SetColor(clWindow, source);
    editor.SetLineNumbers(true);
    editor.resize(400, 200);
    editor.Model().SetText("int H;\nint y;");
    editor.Model().Select({ 1, 0 }, { 1, 3 });

    QImage image(editor.viewport()->size(), QImage::Format_RGB32);
    editor.viewport()->render(&image);
    const CellMetrics& cells = editor.Cells();
    const auto inCell = [&](int line, int column, int dx, int dy) {
        return rgb(image.pixel(editor.CellOrigin({ line, 0 }) + QPoint(column * cells.Width() + dx, dy)));
    };
    bool identifierInText = false;
    for (int dy = 0; dy < cells.Height(); ++dy)
        for (int dx = 0; dx < cells.Width(); ++dx)
            identifierInText = identifierInText || near(inCell(0, 4, dx, dy), text);
    return {
        .background = inCell(0, 20, cells.Width() / 2, cells.Height() / 2),
        .keyword = inCell(0, 0, 0, 0), // the cell's corner, away from the glyph
        .identifierInText = identifierInText,
        .selection = inCell(1, 1, 0, 0),
        .gutter = rgb(image.pixel(0, 0)), // left of the digits
    };
}

Shown expectedFrom(const QPalette& palette)
{
    return { rgb(palette.color(QPalette::Base)), rgb(palette.color(QPalette::Base)), true, rgb(palette.color(QPalette::Highlight)), rgb(palette.color(QPalette::Window)) };
}

void expectShown(const Shown& shown, const Shown& expected, const char* name)
{
    EXPECT_EQ(shown.background, expected.background) << name;
    EXPECT_EQ(shown.keyword, expected.keyword) << name;
    EXPECT_EQ(shown.identifierInText, expected.identifierInText) << name;
    EXPECT_EQ(shown.selection, expected.selection) << name;
    EXPECT_EQ(shown.gutter, expected.gutter) << name;
}

TEST(DesktopPalette, TheDefaultStylesKeepTheirLightLookOnADarkDesktopOnly)
{
    ASSERT_FALSE(isDarkPalette(QApplication::palette()));
    ASSERT_TRUE(isDarkPalette(darkDesktopPalette()));
    for (const DesktopCase& c : desktopCases()) {
        const DesktopPalette desktop(c.desktop);
        const Shown shown = shownColours(c.stored ? Source::StoredStyle : Source::DefaultStyles, rgb(c.shown.color(QPalette::Text)));
        expectShown(shown, expectedFrom(c.shown), c.name);
    }
}

// In the light look the system colours are those the default rows write out.
TEST(DesktopPalette, TheLightLookReadsTheSystemColoursAsTheDefaultRows)
{
    const std::pair<TColor, TColor> cases[] = { { clWindow, clWhite }, { clWindowText, clBlack }, { clHighlight, clNavy } };
    for (const auto& [system, written] : cases)
        EXPECT_EQ(rgb(toQColor(system, defaultStylesPalette())), rgb(toQColor(written))) << std::hex << system;
    EXPECT_EQ(rgb(defaultStylesPalette().color(QPalette::HighlightedText)), rgb(Qt::white));
}

// A desktop that turns dark while the editor is up takes it there and then;
// the light desktop's highlight is its own blue, not the light look's navy.
TEST(DesktopPalette, AnEditorFollowsTheDesktopTurningDarkAndBack)
{
    const auto highlight = [](const TCustomEditor& editor) { return rgb(editor.ShownPalette().color(QPalette::Highlight)); };
    const QRgb desktopHighlight = rgb(QApplication::palette().color(QPalette::Highlight));
    const QRgb navy = rgb(toQColor(clNavy));
    ASSERT_NE(desktopHighlight, navy);
    TCustomEditor editor;
    EXPECT_EQ(editor.Source(), Source::DefaultStyles);
    EXPECT_EQ(highlight(editor), desktopHighlight);
    {
        const DesktopPalette desktop(darkDesktopPalette());
        EXPECT_EQ(highlight(editor), navy);
        editor.SetColor(clWindow);
        EXPECT_EQ(editor.Source(), Source::StoredStyle);
        EXPECT_EQ(highlight(editor), rgb(darkDesktopPalette().color(QPalette::Highlight)));
    }
    EXPECT_EQ(highlight(editor), desktopHighlight);
}

} // namespace
