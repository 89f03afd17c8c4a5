// The widget's view is the model's: it moves when the user scrolls it or an
// operation puts the caret, once, and the scroll bars and the status follow.

#include "ShownEditor.h"

#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>

namespace {

// 100 lines of 300 columns, the caret at 50:150 and the view scrolled to the start.
class EditorView : public ShownEditor {
protected:
    void SetUp() override
    {
        ShownEditor::SetUp();
        if (HasFatalFailure())
            return;
        editor.Model().SetText(numberedLines(100, std::string(300, 'x')));
        editor.Model().SetCaret({ 50, 150 });
        editor.verticalScrollBar()->setValue(0);
        editor.horizontalScrollBar()->setValue(0);
        ASSERT_EQ(editor.Model().TopLine(), 0);
        ASSERT_EQ(editor.LeftColumn(), 0);
        editor.OnStatusChange = [this] { ++statuses; };
    }

    int statuses = 0;
};

TEST_F(EditorView, AKeyThatDoesNotPutTheCaretLeavesTheViewWhereTheUserScrolledIt)
{
    for (const QKeyCombination key : { QKeyCombination(Qt::Key_Insert), kCtrl | Qt::Key_C, kCtrlShift | Qt::Key_C, kCtrlShift | Qt::Key_1 }) {
        press(editor, key);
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
    EXPECT_TRUE(caretInView(editor));
    EXPECT_EQ(editor.horizontalScrollBar()->value(), editor.LeftColumn());
    EXPECT_EQ(statuses, 1);
}

TEST_F(EditorView, AnUndoFarAwayScrollsEachBarOnceAndReportsOnce)
{
    press(editor, Qt::Key_Y);
    press(editor, kCtrl | Qt::Key_Home);
    ASSERT_EQ(editor.LeftColumn(), 0);
    statuses = 0;
    QSignalSpy down(editor.verticalScrollBar(), &QScrollBar::valueChanged);
    QSignalSpy across(editor.horizontalScrollBar(), &QScrollBar::valueChanged);
    press(editor, kCtrl | Qt::Key_Z);
    EXPECT_EQ(editor.Model().Caret(), (TextPos { 50, 150 }));
    EXPECT_TRUE(caretInView(editor));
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
