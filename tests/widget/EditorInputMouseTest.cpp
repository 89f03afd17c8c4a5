// The mouse on the shown editor widget: clicks, drags, double clicks, and
// dragging the selection.

#include "PerlSyn.h"
#include "ShownEditor.h"

namespace {

class EditorInputMouse : public ShownEditor { };

TEST_F(EditorInputMouse, ClickPlacesTheCaretAtTheNearestCellEdge)
{
    struct Case {
        TextPos cell;
        double across;
        TextPos caret;
        unsigned options = 0;
    };
    // clang-format off
    const Case cases[] = {
        { { 0, 4 }, 0.25, { 0, 4 } },   // left half: before the character
        { { 0, 4 }, 0.75, { 0, 5 } },   // right half: after it
        { { 1, 0 }, 0.25, { 1, 0 } },
        { { 1, 3 }, 0.25, { 1, 3 } },
        { { 1, 6 }, 0.25, { 1, 6 } },   // just past the line's end
        { { 1, 40 }, 0.25, { 1, 6 } },  // far right of it
        { { 1, 40 }, 0.25, { 1, 40 }, eoScrollPastEol },
        { { 1, 2 }, 0.25, { 1, 2 }, eoScrollPastEol },
    };
    // clang-format on
    editor.Model().SetText("hello world\nsecond");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.line << ":" << c.cell.byte << " options " << c.options);
        editor.Model().SetOptions(c.options);
        editor.Model().SetCaret({ 0, 0 });
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, inCell(editor, c.cell, c.across));
        EXPECT_EQ(editor.Model().Caret(), c.caret);
        EXPECT_FALSE(editor.Model().SelectionPresent());
    }
}

// Clicks and the caret go by cells: a wide character's two cells, a mark in
// its base's cell, an invalid byte in one of its own.
TEST_F(EditorInputMouse, ClickInAUtf8LineFindsTheCharacterOfTheCellAndTheCaretShowsThere)
{
    struct Case {
        int column;
        double across;
        int byte; // of the caret, which stands at the cell edge `column` rounds to
        int caretColumn;
    };
    // "日本" wide, "e" and a combining acute, an invalid byte, "x".
    const std::string text = "\xE6\x97\xA5\xE6\x9C\xAC"
                             "e\xCC\x81"
                             "\xFF"
                             "x";
    const Case cases[] = {
        { 0, 0.75, 0, 0 },  // the left half of a wide character's first cell
        { 1, 0.25, 0, 0 },  // its second cell: still before it
        { 1, 0.75, 3, 2 },  // past its middle: after it
        { 4, 0.75, 9, 5 },  // after the base and its mark
        { 5, 0.75, 10, 6 }, // after the invalid byte
        { 6, 0.25, 10, 6 },
        { 9, 0.25, 11, 7 }, // past the end
    };
    editor.Model().SetEncoding(Encoding::Utf8);
    editor.Model().SetText(text);
    const int width = editor.Cells().Width();
    const QPoint lineStart = editor.CellOrigin({ 0, 0 }) + QPoint(0, editor.Cells().Height() / 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " at " << c.across);
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, lineStart + QPoint(static_cast<int>((c.column + c.across) * width), 0));
        EXPECT_EQ(editor.Model().Caret(), (TextPos { 0, c.byte }));
        EXPECT_EQ(editor.CellOrigin(editor.Model().Caret()).x(), editor.CellOrigin({ 0, 0 }).x() + c.caretColumn * width);
    }
}

TEST_F(EditorInputMouse, ClickBelowTheTextGoesToItsLastLine)
{
    editor.Model().SetText("abc\nde");
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, inCell(editor, { 1, 1 }) + QPoint(0, 2 * editor.Cells().Height()));
    EXPECT_EQ(editor.Model().Caret(), (TextPos { 1, 1 }));
}

TEST_F(EditorInputMouse, DragSelectsFromPressToRelease)
{
    editor.Model().SetText("hello world\nsecond");
    QWidget* view = editor.viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, inCell(editor, { 0, 6 }));
    QTest::mouseMove(view, inCell(editor, { 1, 1 }));
    EXPECT_EQ(editor.Model().SelectedText(), "world\ns");
    QTest::mouseMove(view, inCell(editor, { 1, 3 }));
    QTest::mouseRelease(view, Qt::LeftButton, {}, inCell(editor, { 1, 3 }));
    EXPECT_EQ(editor.Model().SelectedText(), "world\nsec");
    EXPECT_EQ(editor.Model().Anchor(), (TextPos { 0, 6 }));
    EXPECT_EQ(editor.Model().Caret(), (TextPos { 1, 3 }));

    // Moving afterwards, without a button, changes nothing.
    QTest::mouseMove(view, inCell(editor, { 0, 0 }));
    EXPECT_EQ(editor.Model().SelectedText(), "world\nsec");
}

TEST_F(EditorInputMouse, ShiftClickExtendsFromTheAnchor)
{
    editor.Model().SetText("hello world\nsecond");
    QWidget* view = editor.viewport();
    QTest::mouseClick(view, Qt::LeftButton, {}, inCell(editor, { 0, 2 }));
    QTest::mouseClick(view, Qt::LeftButton, kShift, inCell(editor, { 1, 4 }));
    EXPECT_EQ(editor.Model().SelectedText(), "llo world\nseco");
    QTest::mouseClick(view, Qt::LeftButton, kShift, inCell(editor, { 0, 0 }));
    EXPECT_EQ(editor.Model().SelectedText(), "he");
    EXPECT_EQ(editor.Model().Anchor(), (TextPos { 0, 2 }));
}

TEST_F(EditorInputMouse, DoubleClickSelectsTheWordOfTheHighlighter)
{
    TPerlSyn perl;
    struct Case {
        TCustomHighlighter* highlighter;
        int byte;
        const char* word;
    };
    const Case cases[] = {
        { nullptr, 6, "foo_bar1" }, // plain text: letters, digits and "_"
        { &perl, 6, "$foo_bar1" },  // Perl words take their sigil
        { nullptr, 3, "" },         // on "$", after a blank: no word
        { &perl, 2, "" },           // between blanks
        { nullptr, 16, "baz" },
    };
    editor.Model().SetText("x  $foo_bar1 + baz");
    QWidget* view = editor.viewport();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.byte << (c.highlighter ? " Perl" : " plain"));
        editor.Model().SetHighLighter(c.highlighter);
        const QPoint at = inCell(editor, { 0, c.byte });
        // The sequence a desktop delivers: a click, then a press as a double click.
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        EXPECT_EQ(editor.Model().SelectedText(), c.word);
    }
    editor.Model().SetHighLighter(nullptr);
}

TEST_F(EditorInputMouse, DraggingTheSelectionMovesOrCopiesItAsOneUndoStep)
{
    struct Case {
        Qt::KeyboardModifiers atRelease;
        const char* after;
    };
    const Case cases[] = {
        { Qt::NoModifier, " world^hello|" },
        { kCtrl, "hello world^hello|" },
    };
    QWidget* view = editor.viewport();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        editor.Model().SetOptions(eoDragDropEditing);
        loadMarked(editor.Model(), "^hello| world");
        QTest::mousePress(view, Qt::LeftButton, {}, inCell(editor, { 0, 1 }));
        QTest::mouseMove(view, inCell(editor, { 0, 6 }));
        QTest::mouseMove(view, inCell(editor, { 0, 11 }));
        EXPECT_EQ(editor.Model().Text(), "hello world"); // nothing moves before the release
        QTest::mouseRelease(view, Qt::LeftButton, c.atRelease, inCell(editor, { 0, 11 }));
        EXPECT_EQ(marked(editor.Model()), c.after);
        editor.Model().UndoOne();
        EXPECT_EQ(editor.Model().Text(), "hello world");
    }
}

TEST_F(EditorInputMouse, PressInsideTheSelectionWithoutDraggingPlacesTheCaret)
{
    editor.Model().SetOptions(eoDragDropEditing);
    loadMarked(editor.Model(), "^hello| world");
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, inCell(editor, { 0, 2 }));
    EXPECT_EQ(marked(editor.Model()), "he|llo world");
}

TEST_F(EditorInputMouse, WithoutDragAndDropADragFromTheSelectionSelectsAnew)
{
    loadMarked(editor.Model(), "^hello| world");
    QWidget* view = editor.viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, inCell(editor, { 0, 1 }));
    QTest::mouseMove(view, inCell(editor, { 0, 9 }));
    QTest::mouseRelease(view, Qt::LeftButton, {}, inCell(editor, { 0, 9 }));
    EXPECT_EQ(marked(editor.Model()), "h^ello wor|ld");
}

} // namespace
