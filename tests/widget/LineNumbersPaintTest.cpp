// Line numbers stand right-aligned in the gutter's colours, in cells as wide
// as the last line's digits, left of the bookmark pictures.

#include "CustomEditor.h"

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr QRgb kGutter = 0xC0C0C0;
constexpr QRgb kDigits = 0xFF0000;
constexpr int kPadding = 2;      // left of the numbers
constexpr int kPictureArea = 20; // the bookmark picture and its padding

class LineNumbersPaint : public testing::Test {
protected:
    LineNumbersPaint()
    {
        QPalette colors = editor.palette();
        colors.setColor(QPalette::Window, kGutter);
        colors.setColor(QPalette::WindowText, kDigits);
        editor.setPalette(colors);
        editor.resize(400, 200);
    }

    int gutter() const { return editor.CellOrigin({ editor.Model().TopLine(), 0 }).x(); }

    // The columns of the gutter where the row of `line` has other pixels than its background.
    std::pair<int, int> inkColumns(const QImage& image, int line) const
    {
        const int height = editor.Cells().Height();
        const int top = (line - editor.Model().TopLine()) * height;
        int first = image.width();
        int last = -1;
        for (int y = top; y < top + height; ++y)
            for (int x = 0; x < gutter(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != kGutter) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return { first, last };
    }

    // Every pixel of the row's ink blends the digits' red into the grey: none has another hue.
    bool inkIsDigitColour(const QImage& image, int line) const
    {
        const int height = editor.Cells().Height();
        const int top = (line - editor.Model().TopLine()) * height;
        bool any = false;
        for (int y = top; y < top + height; ++y)
            for (int x = 0; x < gutter(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if ((pixel.rgb() & 0xFFFFFF) == kGutter)
                    continue;
                any = true;
                if (pixel.red() <= pixel.green() || std::abs(pixel.green() - pixel.blue()) > 1)
                    return false;
            }
        return any;
    }

    QImage render()
    {
        QImage image(editor.viewport()->size(), QImage::Format_RGB32);
        editor.viewport()->render(&image);
        return image;
    }

    TCustomEditor editor;
};

TEST_F(LineNumbersPaint, NumbersAreRightAlignedInCellsForTheLastLinesDigits)
{
    const struct {
        int lines;
        int digits;
    } cases[] = { { 9, 1 }, { 42, 2 }, { 1000000, 7 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        std::string text(static_cast<std::size_t>(c.lines - 1), '\n');
        editor.Model().SetText(text);
        editor.SetLineNumbers(false);
        const int without = gutter();
        editor.SetLineNumbers(true);
        const int width = editor.Cells().Width();
        EXPECT_EQ(gutter(), without + kPadding + c.digits * width);

        // The last lines show the shorter numbers before the longest.
        editor.Model().ScrollTo(c.lines - 5, 0);
        const QImage image = render();
        for (int line = c.lines - 5; line < c.lines; ++line) {
            SCOPED_TRACE(line + 1);
            const int length = static_cast<int>(std::to_string(line + 1).size());
            const auto [first, last] = inkColumns(image, line);
            EXPECT_GE(first, kPadding + (c.digits - length) * width);
            EXPECT_LT(first, kPadding + (c.digits - length + 1) * width);
            EXPECT_GE(last, kPadding + (c.digits - 1) * width);
            EXPECT_LT(last, gutter() - kPictureArea);
            EXPECT_TRUE(inkIsDigitColour(image, line));
        }
    }
}

// The text area narrows with it: a caret in the last column that fitted is scrolled into view.
TEST_F(LineNumbersPaint, TheGutterGrowsWhenTheLastLineGainsADigit)
{
    editor.SetLineNumbers(true);
    editor.Model().SetText(std::string(200, 'x') + std::string(8, '\n'));
    const int oneDigit = gutter();
    const int width = editor.Cells().Width();
    const int fitted = (editor.viewport()->width() - oneDigit) / width;
    editor.Model().SetCaret({ 8, 0 });
    editor.Model().ExecuteCommand(TEditorCommand::ecLineBreak);
    EXPECT_EQ(gutter(), oneDigit + width);

    editor.Model().SetCaret({ 0, fitted - 1 });
    EXPECT_LE(editor.CellOrigin(editor.Model().Caret()).x() + width, editor.viewport()->width());
}

TEST_F(LineNumbersPaint, WithoutLineNumbersTheGutterHoldsOnlyThePictures)
{
    editor.Model().SetText("a\nb");
    editor.SetLineNumbers(false);
    EXPECT_EQ(gutter(), kPictureArea);
    const QImage image = render();
    EXPECT_EQ(inkColumns(image, 0).second, -1);
}

} // namespace
