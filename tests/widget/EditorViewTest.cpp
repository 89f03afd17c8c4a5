// The widget's view is the model's: it moves when the user scrolls it or an
// operation puts the caret, once, and the scroll bars and the status follow.

#include "CustomEditor.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kLines = 5;
constexpr int kColumns = 40;

// A shown editor whose window holds kLines by kColumns whole cells, 100 lines
// of 300 columns in it and the caret at 50:150, the view scrolled to the start.
class EditorView : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        const QSize cells(editor.Cells().Width() * kColumns, editor.Cells().Height() * kLines);
        editor.resize(cells + editor.size() - editor.viewport()->size() + QSize(editor.CellOrigin({ 0, 0 }).x(), 0));
        QCoreApplication::processEvents();
        std::string text;
        for (int i = 0; i < 100; ++i)
            text.append(i ? "\n" : "").append(300, 'x');
        editor.Model().SetText(text);
        editor.Model().SetCaret({ 50, 150 });
        editor.verticalScrollBar()->setValue(0);
        editor.horizontalScrollBar()->setValue(0);
        ASSERT_EQ(editor.Model().TopLine(), 0);
        ASSERT_EQ(editor.LeftColumn(), 0);
        editor.OnStatusChange = [this] { ++statuses; };
    }

    ::testing::AssertionResult caretShown() const
    {
        const TextPos caret = editor.Model().Caret();
        const int top = editor.Model().TopLine();
        const Column left = editor.LeftColumn();
        if (caret.line >= top && caret.line < top + kLines && caret.byte >= left && caret.byte < left + kColumns)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "caret " << caret.line << ":" << caret.byte << ", view from " << top << ":" << left;
    }

    TCustomEditor editor;
    int statuses = 0;
};

TEST_F(EditorView, AKeyThatDoesNotPutTheCaretLeavesTheViewWhereTheUserScrolledIt)
{
    for (const QKeyCombination key : { QKeyCombination(Qt::Key_Insert), Qt::ControlModifier | Qt::Key_C,
             Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_1 }) {
        QTest::keyClick(&editor, key.key(), key.keyboardModifiers());
        EXPECT_EQ(editor.Model().TopLine(), 0) << key.key();
        EXPECT_EQ(editor.LeftColumn(), 0) << key.key();
        EXPECT_EQ(editor.horizontalScrollBar()->value(), 0) << key.key();
    }
    EXPECT_EQ(statuses, 1) << "the insert mode";
}

// As a bookmark at the caret's own place does.
TEST_F(EditorView, PuttingTheCaretWhereItIsShowsItBothWays)
{
    editor.Model().SetCaret({ 50, 150 });
    EXPECT_TRUE(caretShown());
    EXPECT_EQ(editor.horizontalScrollBar()->value(), editor.LeftColumn());
    EXPECT_EQ(statuses, 1);
}

TEST_F(EditorView, AnUndoFarAwayScrollsEachBarOnceAndReportsOnce)
{
    QTest::keyClick(&editor, Qt::Key_Y);
    QTest::keyClick(&editor, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(editor.LeftColumn(), 0);
    statuses = 0;
    QSignalSpy down(editor.verticalScrollBar(), &QScrollBar::valueChanged);
    QSignalSpy across(editor.horizontalScrollBar(), &QScrollBar::valueChanged);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.Model().Caret(), (TextPos { 50, 150 }));
    EXPECT_TRUE(caretShown());
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(across.count(), 1);
    EXPECT_EQ(editor.verticalScrollBar()->value(), editor.Model().TopLine());
    EXPECT_EQ(editor.horizontalScrollBar()->value(), editor.LeftColumn());
    EXPECT_EQ(statuses, 1);
}

TEST_F(EditorView, ANewTextIsShownFromItsStart)
{
    editor.Model().SetCaret({ 0, 0 });
    editor.horizontalScrollBar()->setValue(25);
    ASSERT_EQ(editor.LeftColumn(), 25);
    editor.Model().SetText("short");
    EXPECT_EQ(editor.LeftColumn(), 0);
    EXPECT_EQ(editor.horizontalScrollBar()->value(), 0);
}

} // namespace
