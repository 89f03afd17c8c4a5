// Zoom shows the text larger or smaller, a point at a step within its bounds,
// and never changes the font that printing uses.

#include "CustomEditor.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class Zoom : public testing::Test {
protected:
    // The size is set in points so that the sizes expected in the tests count from 10.
    Zoom()
    {
        QFont font = editor.font();
        font.setPointSize(10);
        editor.setFont(font);
        editor.resize(400, 200);
    }

    // A delta of 120 is one wheel notch. The event goes straight to the viewport, so the editor
    // need not be shown.
    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(50, 50);
        QWheelEvent event(at, editor.viewport()->mapToGlobal(at), {}, { 0, delta }, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(editor.viewport(), &event);
    }

    TCustomEditor editor;
};

TEST_F(Zoom, StepsChangeTheCellsAndTheGutterButNotTheFont)
{
    editor.SetLineNumbers(true);
    editor.Model().SetText("a\nb");
    const CellMetrics set = editor.Cells();
    const int gutter = editor.CellOrigin({ 0, 0 }).x();
    editor.Zoom(10);
    EXPECT_EQ(editor.ShownPointSize(), 20);
    EXPECT_GT(editor.Cells().Width(), set.Width());
    // Twice the points should about double the height; the 2 leaves slack for rounding.
    EXPECT_GE(editor.Cells().Height(), 2 * set.Height() - 2);
    EXPECT_GT(editor.CellOrigin({ 0, 0 }).x(), gutter);
    EXPECT_EQ(editor.CellOrigin({ 1, 0 }).y(), editor.Cells().Height());
    EXPECT_EQ(editor.font().pointSize(), 10);
    editor.ResetZoom();
    EXPECT_EQ(editor.ShownPointSize(), 10);
    EXPECT_EQ(editor.Cells().Height(), set.Height());
    EXPECT_EQ(editor.CellOrigin({ 0, 0 }).x(), gutter);
}

TEST_F(Zoom, StaysWithinItsBounds)
{
    const struct {
        int steps;
        qreal shown;
    } cases[] = { { 1, 11 }, { -1, 9 }, { -100, 6 }, { 100, 72 } };
    for (const auto& c : cases) {
        // Each case counts from 10 again: -100 steps would reach -90 but stop at 6, and 100 would
        // reach 110 but stop at 72.
        editor.ResetZoom();
        editor.Zoom(c.steps);
        EXPECT_EQ(editor.ShownPointSize(), c.shown) << c.steps;
    }
    // The last case left the size at 72, so one more step must change nothing.
    editor.Zoom(1);
    EXPECT_EQ(editor.ShownPointSize(), 72);
}

TEST_F(Zoom, AFontSetInPixelsStepsToWholePoints)
{
    QFont font = editor.font();
    font.setPixelSize(13);
    editor.setFont(font);
    // A font set in pixels reports no point size itself, so QFontInfo resolves one. If that is
    // 9.75, a step up gives 10 and a step down 9.
    const qreal set = QFontInfo(font).pointSizeF();
    editor.Zoom(1);
    EXPECT_EQ(editor.ShownPointSize(), std::floor(set) + 1);
    editor.ResetZoom();
    editor.Zoom(-1);
    EXPECT_EQ(editor.ShownPointSize(), std::ceil(set) - 1);
}

TEST_F(Zoom, CtrlWheelZoomsANotchAtATimeAndTheWheelAloneScrolls)
{
    editor.Model().SetText(std::string(100, '\n'));
    // Half a notch changes nothing yet; the second half completes 120 and gives 11. Then -240 is
    // two notches down, to 9.
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(editor.ShownPointSize(), 10);
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(editor.ShownPointSize(), 11);
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(editor.ShownPointSize(), 9);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(editor.ShownPointSize(), 9);
    EXPECT_GT(editor.Model().TopLine(), 0);
}

} // namespace
