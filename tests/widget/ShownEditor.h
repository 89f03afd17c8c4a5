#pragma once
// A shown, focused editor widget for tests of keys and the mouse, and the
// helpers that press keys, point at cells and check that the caret is in view.

#include "CustomEditor.h"
#include "MarkedText.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

inline constexpr int kLines = 5; // whole lines in the view; half a line more shows below them

inline constexpr auto kShift = Qt::ShiftModifier;
inline constexpr auto kCtrl = Qt::ControlModifier;
inline constexpr auto kAlt = Qt::AltModifier;
inline constexpr auto kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
inline constexpr auto kAltShift = Qt::AltModifier | Qt::ShiftModifier;
inline constexpr auto kKeypad = Qt::KeypadModifier;

inline std::string numberedLines(int count, std::string_view text = "0123456789")
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out.append(i ? "\n" : "").append(text);
    return out;
}

inline void press(TCustomEditor& editor, QKeyCombination key)
{
    QTest::keyClick(&editor, key.key(), key.keyboardModifiers());
}

// A point in the cell of `pos`, at `across` of its width and half its height.
inline QPoint inCell(const TCustomEditor& editor, TextPos pos, double across = 0.25)
{
    return editor.CellOrigin(pos) + QPoint(static_cast<int>(editor.Cells().Width() * across), editor.Cells().Height() / 2);
}

// Whether the caret's cell lies wholly in the viewport, right of the gutter.
inline ::testing::AssertionResult caretInView(const TCustomEditor& editor)
{
    const int width = editor.Cells().Width();
    const int gutterEnd = editor.CellOrigin({ 0, 0 }).x() + static_cast<int>(editor.LeftColumn()) * width;
    const QRect text(QPoint(gutterEnd, 0), QPoint(editor.viewport()->width() - 1, editor.viewport()->height() - 1));
    const QRect cell(editor.CellOrigin(editor.Model().Caret()), QSize(width, editor.Cells().Height()));
    if (text.contains(cell))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "caret " << editor.Model().Caret().line << ":" << editor.Model().Caret().byte << " at (" << cell.x()
                                         << ", " << cell.y() << ") outside the text area " << text.width() << "x" << text.height() << " from x " << gutterEnd;
}

// A shown, focused editor whose view holds kLines whole lines.
class ShownEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.resize(600, 400);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        const int height = editor.Cells().Height();
        const int frame = editor.height() - editor.viewport()->height();
        editor.resize(600, frame + kLines * height + height / 2);
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(editor.viewport()->height() / height, kLines);
        ASSERT_TRUE(editor.hasFocus());
    }

    TCustomEditor editor;
};
