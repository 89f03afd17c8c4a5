// The view following the caret, the wheel and the scroll bars.

#include "ShownEditor.h"

#include <QApplication>
#include <QKeySequence>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <string>

namespace {

// Drives the shown editor by wheel events, scroll bars and keys, then checks that the model's top
// line, the widget's left column and the caret agree on what is in view. Scrolling by wheel or bar
// moves the view alone, while a key that moves the caret or edits at it brings the caret into
// view. Several tests also count status callbacks, which come once per action however far the view
// moves.
class EditorInputView : public ShownEditor { };

TEST_F(EditorInputView, WheelScrollsTheViewAndReportsIt)
{
    editor.Model().SetText(numberedLines(100));
    int statusChanges = 0;
    editor.OnStatusChange = [&] { ++statusChanges; };
    // Positive notches scroll down: Qt reports 120 units per notch and a negative delta for
    // turning towards the user, hence the minus sign.
    const auto wheel = [&](int notches) {
        const QPointF at = inCell(editor, { 0, 1 });
        QWheelEvent event(at, editor.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor.viewport(), &event);
    };
    const int step = std::min(QApplication::wheelScrollLines(), kLines); // a notch scrolls a page at most
    wheel(1);
    EXPECT_EQ(editor.Model().TopLine(), step);
    EXPECT_EQ(statusChanges, 1);
    wheel(1);
    EXPECT_EQ(editor.Model().TopLine(), 2 * step);
    wheel(-1);
    wheel(-1);
    EXPECT_EQ(editor.Model().TopLine(), 0);
    EXPECT_EQ(editor.Model().Caret(), (TextPos { 0, 0 }));
}

TEST_F(EditorInputView, ScrollBarsMoveTheViewAndReportIt)
{
    // The lines must be far wider than the view, or the horizontal bar would have no range to
    // reach 25.
    editor.Model().SetText(numberedLines(100, std::string(300, 'x')));
    int statusChanges = 0;
    editor.OnStatusChange = [&] { ++statusChanges; };

    editor.verticalScrollBar()->setValue(40);
    EXPECT_EQ(editor.Model().TopLine(), 40);
    EXPECT_EQ(statusChanges, 1);

    editor.horizontalScrollBar()->setValue(25);
    EXPECT_EQ(editor.LeftColumn(), 25);
    EXPECT_EQ(statusChanges, 2);
    EXPECT_EQ(editor.PosAt(inCell(editor, { 41, 26 })), (TextPos { 41, 26 }));
    // Origins are relative to the scrolled view, so 0:0 lies off screen up and to the left, and
    // 40:25 is 25 cell widths and 40 cell heights away from it.
    EXPECT_EQ(editor.CellOrigin({ 40, 25 }), editor.CellOrigin({ 0, 0 }) + QPoint(25 * editor.Cells().Width(), 40 * editor.Cells().Height()));
}

TEST_F(EditorInputView, CtrlEndShowsTheLastLineAndCtrlHomeTheFirst)
{
    editor.Model().SetText(numberedLines(1000));
    press(editor, kCtrl | Qt::Key_End);
    // The last line, 999, sits at the bottom of the view, so the top is kLines - 1 lines above it.
    EXPECT_EQ(editor.Model().TopLine(), 1000 - kLines);
    EXPECT_TRUE(caretInView(editor));
    press(editor, kCtrl | Qt::Key_Home);
    EXPECT_EQ(editor.Model().TopLine(), 0);
    EXPECT_TRUE(caretInView(editor));
}

TEST_F(EditorInputView, TypingOnALongLineScrollsSideways)
{
    int statusChanges = 0;
    editor.OnStatusChange = [&] { ++statusChanges; };
    QTest::keyClicks(&editor, QString(200, 'w'));
    EXPECT_GT(editor.LeftColumn(), 0);
    EXPECT_TRUE(caretInView(editor));
    EXPECT_EQ(editor.horizontalScrollBar()->value(), editor.LeftColumn());
    EXPECT_EQ(statusChanges, 200); // once a key, scrolling or not
    statusChanges = 0;
    press(editor, Qt::Key_Home);
    EXPECT_EQ(editor.LeftColumn(), 0);
    EXPECT_TRUE(caretInView(editor));
    EXPECT_EQ(statusChanges, 1);
}

// The view was scrolled away from the caret with the scroll bars; a key that
// edits without moving the caret brings it back into view.
TEST_F(EditorInputView, EditingAtACaretScrolledOutOfViewShowsItAgain)
{
    for (const QKeyCombination key : { QKeyCombination(Qt::Key_Delete), kCtrl | Qt::Key_N, kCtrlShift | Qt::Key_Y }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // Reloaded for each key, since the key before has changed the text.
        editor.Model().SetText(numberedLines(100, std::string(300, 'x')));
        editor.Model().SetCaret({ 50, 150 });
        ASSERT_TRUE(caretInView(editor));
        editor.verticalScrollBar()->setValue(0);
        editor.horizontalScrollBar()->setValue(0);
        // Without this check the last expectation could pass although the key scrolled nothing.
        ASSERT_FALSE(caretInView(editor));
        press(editor, key);
        EXPECT_TRUE(caretInView(editor));
    }
}

} // namespace
