// X11's selection, through a clipboard of the test's own: the offscreen desktop
// has none.

#include "ShownEditor.h"

#include <vector>

namespace {

// Gives the editor an in-memory clipboard in the role of X11's selection and checks both
// directions: what selecting text offers to it, and what a middle click pastes from it. The
// fixture fills it with "old", so a test can tell an offer that was made from one that was not. A
// second fixture works without that clipboard and installs one that keeps the offered function
// uncalled, to show when the text is really made.
class EditorInputSelectionClipboard : public ShownEditor {
protected:
    void SetUp() override
    {
        ShownEditor::SetUp();
        selection.SetText("old", false);
        editor.SetSelectionClipboard(&selection);
    }
    // The selection is a member of this class and is destroyed before the base class and its
    // editor, so the editor must drop its pointer first.
    void TearDown() override { editor.SetSelectionClipboard(nullptr); }

    MemoryClipboard selection;
};

TEST_F(EditorInputSelectionClipboard, AMouseSelectionIsOfferedWhenTheButtonIsReleased)
{
    editor.Model().SetText("hello world\nsecond");
    QWidget* view = editor.viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, inCell(editor, { 0, 6 }));
    QTest::mouseMove(view, inCell(editor, { 1, 3 }));
    EXPECT_EQ(selection.Text(), "old"); // not at every move of a drag
    QTest::mouseRelease(view, Qt::LeftButton, {}, inCell(editor, { 1, 3 }));
    EXPECT_EQ(selection.Text(), "world\nsec");
    EXPECT_FALSE(selection.IsColumnBlock());

    // A click that drops the selection leaves what was offered, as X11 programs do.
    QTest::mouseClick(view, Qt::LeftButton, {}, inCell(editor, { 0, 0 }));
    EXPECT_EQ(selection.Text(), "world\nsec");

    // Extends from the caret that the click before it left at the start of the line, so bytes 0 to
    // 4 of "hello" are offered.
    QTest::mouseClick(view, Qt::LeftButton, kShift, inCell(editor, { 0, 4 }));
    EXPECT_EQ(selection.Text(), "hell");

    const QPoint word = inCell(editor, { 1, 2 });
    QTest::mouseClick(view, Qt::LeftButton, {}, word);
    QTest::mouseDClick(view, Qt::LeftButton, {}, word);
    QTest::mouseRelease(view, Qt::LeftButton, {}, word);
    EXPECT_EQ(selection.Text(), "second");
}

TEST_F(EditorInputSelectionClipboard, AKeyboardSelectionIsOfferedAColumnBlockAsOne)
{
    struct Case {
        const char* name;
        const char* before;
        std::vector<QKeyCombination> keys;
        const char* offered;
        bool columnBlock = false;
    };
    // In the ColumnBlock row the caret starts at column 1; Right and Down stretch the block over
    // column 1 of both lines, which gives "b" and "y". MovingOnly drops its selection, and that
    // must not replace the offer.
    const Case cases[] = {
        { "ShiftEnd", "ab|cd", { kShift | Qt::Key_End }, "cd" },
        { "CtrlA", "a|b\ncd", { kCtrl | Qt::Key_A }, "ab\ncd" },
        { "ColumnBlock", "a|bc\nxyz", { kCtrlShift | Qt::Key_C, kShift | Qt::Key_Right, kShift | Qt::Key_Down }, "b\ny", true },
        { "MovingOnly", "a^b|c", { Qt::Key_Right }, "old" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ColumnBlock row leaves the model in column mode, which would change what the rows
        // after it select.
        editor.Model().SetSelectionMode(SelectionMode::Normal);
        loadMarked(editor.Model(), c.before);
        // Set after the text is loaded, so that an offer made while loading cannot pass for one
        // made by the keys.
        selection.SetText("old", false);
        for (const QKeyCombination key : c.keys)
            press(editor, key);
        EXPECT_EQ(selection.Text(), c.offered);
        EXPECT_EQ(selection.IsColumnBlock(), c.columnBlock);
    }
}

// Selecting a large text must not copy it: the offer makes its text when it is
// read, and once the text has changed it gives nothing rather than a stale part.
class SelectionOffer : public ShownEditor { };

TEST_F(SelectionOffer, MakesItsTextWhenReadAndNothingOnceTheTextChanged)
{
    // Keeps the offered function without calling it and counts the calls to SetText, so a
    // selection that is copied at once shows up in copies.
    struct LazyOnly final : Clipboard {
        ClipboardText Read() override { return { lazy().value_or(""), false }; }
        void SetText(std::string_view, bool) override { ++copies; }
        void Offer(LazyText text, bool) override { lazy = std::move(text); }
        // Starts as a function that gives nothing, because calling an empty std::function would
        // throw.
        LazyText lazy = [] { return std::optional<std::string>(); };
        int copies = 0;
    } selection;
    editor.SetSelectionClipboard(&selection);
    loadMarked(editor.Model(), "he|llo\nworld");

    press(editor, kCtrl | Qt::Key_A);
    EXPECT_EQ(selection.copies, 0);
    EXPECT_EQ(selection.lazy(), "hello\nworld");
    press(editor, kCtrl | Qt::Key_Home); // the selection goes, the text stays
    EXPECT_EQ(selection.lazy(), "hello\nworld");
    // Typing makes the first line "xhello", so the function offered earlier no longer matches the
    // text and must give nullopt.
    press(editor, Qt::Key_X);
    EXPECT_EQ(selection.lazy(), std::nullopt);
    // The caret stands after the typed "x", so this selects "hello" and makes a new offer that is
    // valid for the changed text.
    press(editor, kShift | Qt::Key_End);
    EXPECT_EQ(selection.lazy(), "hello");
    EXPECT_EQ(selection.copies, 0);
    // The clipboard is local to this test and the editor is not.
    editor.SetSelectionClipboard(nullptr);
}

TEST_F(EditorInputSelectionClipboard, MiddleClickPastesItWhereItIsClickedLeavingTheSelectionInTheText)
{
    struct Case {
        const char* name;
        const char* offered;
        bool columnBlock;
        TextPos click;
        const char* after;
    };
    const Case cases[] = {
        { "Text", "XY", false, { 1, 2 }, "hello\nwoXY|rld" },
        { "ColumnBlock", "1\n2", true, { 0, 1 }, "h1ello\nw2|orld" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadMarked(editor.Model(), "^hel|lo\nworld");
        selection.SetText(c.offered, c.columnBlock);
        QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, inCell(editor, c.click));
        EXPECT_EQ(marked(editor.Model()), c.after);
        // A single undo must take back the whole paste, even where the block touched two lines.
        editor.Model().UndoOne();
        EXPECT_EQ(editor.Model().Text(), "hello\nworld");
    }
}

TEST_F(EditorInputSelectionClipboard, MiddleClickDoesNothingReadOnlyOrWithoutASelectionClipboard)
{
    loadMarked(editor.Model(), "^hel|lo\nworld");
    // The selection clipboard still holds "old" here, so read-only alone must stop the paste; the
    // second half turns that round, with a writable text and no clipboard. The marks also show
    // that the click moves neither caret nor anchor.
    editor.Model().SetReadOnly(true);
    QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, inCell(editor, { 1, 2 }));
    EXPECT_EQ(marked(editor.Model()), "^hel|lo\nworld");

    editor.Model().SetReadOnly(false);
    editor.SetSelectionClipboard(nullptr);
    QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, inCell(editor, { 1, 2 }));
    EXPECT_EQ(marked(editor.Model()), "^hel|lo\nworld");
}

} // namespace
