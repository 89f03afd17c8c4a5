// The editor paints each token's cells in its attribute's colours and style,
// with tabs expanded, each character in its own cells, the selection in the
// palette's colours and bookmark pictures in the gutter.

#include "CustomEditor.h"
#include "JavaSyn.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr TColor kYellow = 0x0000FFFF;
constexpr TColor kRed = 0x000000FF;
constexpr TColor kBlue = 0x00FF0000;

class EditorPaint : public testing::Test {
protected:
    EditorPaint()
    {
        java.KeyAttri().SetForeground(kBlue);
        java.KeyAttri().SetBackground(kYellow);
        java.KeyAttri().SetStyle({ fsBold });
        editor.Model().SetHighLighter(&java);
        editor.SetColor(clWhite);
        editor.resize(400, 200);
    }

    QImage render()
    {
        QImage image(editor.viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        editor.viewport()->render(&image);
        return image;
    }

    // The colours found in the cell of display column `column` on `line`.
    QSet<QRgb> cellColors(const QImage& image, int line, int column)
    {
        const CellMetrics& cells = editor.Cells();
        const QPoint origin = editor.CellOrigin({ line, 0 }) + QPoint(column * cells.Width(), 0);
        QSet<QRgb> colors;
        for (int y = origin.y(); y < origin.y() + cells.Height(); ++y)
            for (int x = origin.x(); x < origin.x() + cells.Width(); ++x)
                colors.insert(image.pixel(x, y) & 0xFFFFFF);
        return colors;
    }

    QImage cellImage(const QImage& image, int line, int column)
    {
        const CellMetrics& cells = editor.Cells();
        return image.copy(QRect(editor.CellOrigin({ line, 0 }) + QPoint(column * cells.Width(), 0), QSize(cells.Width(), cells.Height())));
    }

    static QRgb rgb(TColor color) { return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF) & 0xFFFFFF; }

    TJavaSyn java;
    TCustomEditor editor;
};

// One token per byte; the bytes that `marked` picks carry the one attribute.
class OneTokenPerByte final : public TCustomHighlighter {
public:
    explicit OneTokenPerByte(std::function<bool(unsigned char)> marked)
        : marked_(std::move(marked))
    {
        mark_ = RegisterAttribute(std::make_unique<THighlightAttributes>("Mark"));
        mark_->SetBackground(kYellow);
        InstallChangeHandler();
    }

    std::string LanguageName() const override { return "Bytes"; }
    bool AtLineEnd() const override { return line_[at_] == '\0'; }
    std::uintptr_t GetRangeState() const override { return 0; }
    std::string TokenText() const override { return std::string(1, line_[at_]); }
    THighlightAttributes* TokenAttributes() const override { return marked_(static_cast<unsigned char>(line_[at_])) ? mark_ : nullptr; }
    int TokenKind() const override { return 0; }
    int TokenStart() const override { return at_; }
    int TokenLength() const override { return 1; }
    std::string_view TokenKindName(int) const override { return "Byte"; }
    void BeginLine(const char* text, int) override
    {
        line_ = text;
        at_ = 0;
    }
    void NextToken() override { ++at_; }
    void SetRangeState(std::uintptr_t) override { }
    void ResetRangeState() override { }

private:
    std::function<bool(unsigned char)> marked_;
    THighlightAttributes* mark_;
    const char* line_ = "";
    int at_ = 0;
};

TEST_F(EditorPaint, KeywordCellsCarryItsColoursAndTheNextCellDoesNot)
{
    editor.Model().SetText("int x;");
    const QImage image = render();
    for (int column = 0; column < 3; ++column) {
        const QSet<QRgb> colors = cellColors(image, 0, column);
        EXPECT_TRUE(colors.contains(rgb(kBlue))) << column;
        EXPECT_TRUE(colors.contains(rgb(kYellow))) << column;
        for (const QRgb c : colors) // blue on yellow and their antialiased blends, nothing else
            EXPECT_NEAR(qRed(c) + qBlue(c), 255, 3) << column << " " << std::hex << c;
    }
    // The blank after the keyword is Space: the keyword's background stops at its cells.
    EXPECT_FALSE(cellColors(image, 0, 3).contains(rgb(kYellow)));
    EXPECT_FALSE(cellColors(image, 0, 3).contains(rgb(kBlue)));
    // The identifier after it stands in its own cell, not shifted by the bold text.
    EXPECT_GT(cellColors(image, 0, 4).size(), 1);
    EXPECT_EQ(cellColors(image, 0, 6), QSet<QRgb> { rgb(clWhite) });
}

// A box in the text's colour round the bracket by the caret and its partner;
// none round a bracket of a string, nor without a bracket by the caret.
TEST_F(EditorPaint, BracketAndPartnerAreBoxed)
{
    editor.Model().SetText("f(a) \"(\"");
    const QRgb text = editor.palette().color(QPalette::Text).rgb() & 0xFFFFFF;
    const auto boxed = [&](const QImage& image, int column) {
        const QImage cell = cellImage(image, 0, column);
        for (int x = 0; x < cell.width(); ++x)
            if ((cell.pixel(x, 0) & 0xFFFFFF) != text || (cell.pixel(x, cell.height() - 1) & 0xFFFFFF) != text)
                return false;
        for (int y = 0; y < cell.height(); ++y)
            if ((cell.pixel(0, y) & 0xFFFFFF) != text || (cell.pixel(cell.width() - 1, y) & 0xFFFFFF) != text)
                return false;
        return true;
    };
    const struct {
        int caret;
        std::vector<int> boxedColumns;
    } cases[] = { { 1, { 1, 3 } }, { 4, { 1, 3 } }, { 0, {} }, { 7, {} } };
    for (const auto& c : cases) {
        editor.Model().SetCaret({ 0, c.caret });
        const QImage image = render();
        for (int column = 0; column < 9; ++column) {
            const bool expected = std::find(c.boxedColumns.begin(), c.boxedColumns.end(), column) != c.boxedColumns.end();
            EXPECT_EQ(boxed(image, column), expected) << "caret " << c.caret << ", column " << column;
        }
    }
}

TEST_F(EditorPaint, TabIsExpandedBeforeTheKeyword)
{
    editor.Model().SetTabWidth(4);
    editor.Model().SetText("\tint");
    const QImage image = render();
    for (int column = 0; column < 4; ++column)
        EXPECT_FALSE(cellColors(image, 0, column).contains(rgb(kYellow))) << column;
    for (int column = 4; column < 7; ++column)
        EXPECT_TRUE(cellColors(image, 0, column).contains(rgb(kBlue))) << column;
}

TEST_F(EditorPaint, TextAfterNulIsPlain)
{
    editor.Model().SetText(std::string("x\0int", 5));
    const QImage image = render();
    for (int column = 2; column < 5; ++column) {
        const QSet<QRgb> colors = cellColors(image, 0, column);
        EXPECT_FALSE(colors.contains(rgb(kYellow))) << column;
        // Ink of the palette's text colour (black here), antialiased on white.
        EXPECT_TRUE(std::any_of(colors.begin(), colors.end(), [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 300 && qRed(c) == qBlue(c); })) << column;
    }
}

// Each case's line is painted two lines above a reference line of plain
// characters (a blank line between, as glyphs may reach out of their row):
// the cells listed as the same must match the reference pixel for pixel.
TEST_F(EditorPaint, Utf8CharactersTakeTheirCellsAndWhatFollowsStaysOnItsCells)
{
    struct Case {
        const char* text;
        const char* reference;
        std::vector<int> same;
        std::vector<int> differ;
    };
    // clang-format off
    const Case cases[] = {
        { "\xE6\x97\xA5x", "  x", { 2 }, { 0 } },                    // a wide character takes two cells
        { "\xE6\x97\xA5\tx", "  \tx", { 4 }, { 0 } },               // a tab after it runs to the stop in cells
        { "\xE6\x97\xA5\xE6\x9C\xACx", "  \xE6\x9C\xACx", { 2, 3, 4 }, { 0 } }, // the second of two is on its cells
        { "e\xCC\x81x", "ex", { 1 }, { 0 } },                         // a combining mark joins the cell of its base
        { "\xFF\x80x", "\xEF\xBF\xBD\xEF\xBF\xBDx", { 0, 1, 2 }, {} }, // each invalid byte shows U+FFFD in a cell
        { "\xEF\xBF\xBDx", " x", { 1 }, { 0 } },                     // which is visible
    };
    // clang-format on
    editor.Model().SetHighLighter(nullptr);
    editor.Model().SetTabWidth(4);
    editor.Model().SetEncoding(Encoding::Utf8);
    for (const Case& c : cases) {
        editor.Model().SetText(std::string(c.text) + "\n\n" + c.reference);
        const QImage image = render();
        for (const int column : c.same)
            EXPECT_EQ(cellImage(image, 0, column), cellImage(image, 2, column)) << (&c - cases) << " " << column;
        for (const int column : c.differ)
            EXPECT_NE(cellImage(image, 0, column), cellImage(image, 2, column)) << (&c - cases) << " " << column;
    }
}

TEST_F(EditorPaint, ACharacterCutByATokenBoundaryTakesTheAttributeOfItsFirstByte)
{
    struct Case {
        const char* text;
        bool leadMarked; // else the continuation bytes are
        std::vector<int> yellowCells;
        std::vector<int> plainCells;
    };
    const Case cases[] = {
        { "\xC3\xA9x", true, { 0 }, { 1 } },
        { "\xC3\xA9x", false, {}, { 0, 1 } },
        { "\xE6\x97\xA5x", true, { 0, 1 }, { 2 } },
        { "\xE6\x97\xA5x", false, {}, { 0, 1, 2 } },
    };
    editor.Model().SetEncoding(Encoding::Utf8);
    for (const Case& c : cases) {
        OneTokenPerByte bytes([&](unsigned char b) { return (b >= 0xC0) == c.leadMarked && b >= 0x80; });
        editor.Model().SetHighLighter(&bytes);
        editor.Model().SetText(c.text);
        const QImage image = render();
        for (const int column : c.yellowCells)
            EXPECT_TRUE(cellColors(image, 0, column).contains(rgb(kYellow))) << (&c - cases) << " " << column;
        for (const int column : c.plainCells)
            EXPECT_FALSE(cellColors(image, 0, column).contains(rgb(kYellow))) << (&c - cases) << " " << column;
        editor.Model().SetHighLighter(nullptr);
    }
}

TEST_F(EditorPaint, SelectionUsesThePaletteColoursInEveryMode)
{
    editor.Model().SetText("abcdef\nabcdef\nabcdef");
    const QRgb highlight = editor.palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
    struct Case {
        SelectionMode mode;
        std::vector<std::pair<int, int>> selectedCells; // line, column
        std::vector<std::pair<int, int>> plainCells;
    };
    const Case cases[] = {
        { SelectionMode::Normal, { { 0, 2 }, { 0, 5 }, { 1, 0 }, { 2, 3 } }, { { 0, 1 }, { 2, 4 } } },
        { SelectionMode::Column, { { 0, 2 }, { 1, 2 }, { 2, 3 } }, { { 0, 1 }, { 1, 4 }, { 1, 0 } } },
        { SelectionMode::Line, { { 0, 0 }, { 1, 5 }, { 2, 0 }, { 2, 5 } }, {} },
    };
    for (const Case& c : cases) {
        editor.Model().SetSelectionMode(c.mode);
        editor.Model().Select({ 0, 2 }, { 2, 4 });
        const QImage image = render();
        for (const auto& [line, column] : c.selectedCells)
            EXPECT_TRUE(cellColors(image, line, column).contains(highlight)) << int(c.mode) << " " << line << ":" << column;
        for (const auto& [line, column] : c.plainCells)
            EXPECT_FALSE(cellColors(image, line, column).contains(highlight)) << int(c.mode) << " " << line << ":" << column;
    }
}

TEST_F(EditorPaint, ChangedAttributeRepaints)
{
    editor.Model().SetText("int x;");
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QApplication::processEvents();
    java.KeyAttri().SetForeground(kRed);
    // The repaint is scheduled: the next frame shows the new colour.
    QTest::qWait(50);
    const QImage image = editor.viewport()->grab().toImage();
    EXPECT_TRUE(cellColors(image, 0, 0).contains(rgb(kRed)));
    EXPECT_FALSE(cellColors(image, 0, 0).contains(rgb(kBlue)));
}

// The cells are measured for the bold face exactly while some attribute is bold.
TEST_F(EditorPaint, CellsFollowWhetherAnyAttributeIsBold)
{
    EXPECT_TRUE(editor.Cells().ForBold());
    for (int i = 0; i < java.AttributeCount(); ++i)
        java.AttributeAt(i)->SetStyle({});
    EXPECT_FALSE(editor.Cells().ForBold());
    java.CommentAttri().SetStyle({ fsBold, fsItalic });
    EXPECT_TRUE(editor.Cells().ForBold());
    editor.Model().SetHighLighter(nullptr);
    EXPECT_FALSE(editor.Cells().ForBold());
}

TEST_F(EditorPaint, GutterShowsThePictureOfABookmarkOnItsLine)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    std::vector<QPixmap> pictures(10, QPixmap());
    pictures[3] = picture;
    editor.SetBookmarkImages(pictures);
    editor.Model().SetText("a\nb\nc");
    editor.Model().SetCaret({ 1, 0 });
    editor.Model().SetBookmark(3);
    const QImage image = render();
    const int rowHeight = editor.Cells().Height();
    const auto redPixels = [&](int line) {
        int count = 0;
        for (int y = line * rowHeight; y < (line + 1) * rowHeight; ++y)
            for (int x = 0; x < editor.CellOrigin({ 0, 0 }).x(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        return count;
    };
    EXPECT_EQ(redPixels(0), 0);
    EXPECT_GE(redPixels(1), 16 * std::min(16, rowHeight) - 16);
    EXPECT_EQ(redPixels(2), 0);
}

} // namespace
