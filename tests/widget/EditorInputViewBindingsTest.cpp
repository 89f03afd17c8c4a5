// The default key bindings that go by the view's height or scroll it, on 30 lines.

#include "ShownEditor.h"

#include <ostream>
#include <string>

namespace {

// Sends one key per table row to a 30-line text and compares caret, anchor and top line with the
// row's expected values. A row holds the state before the key and the state after it; the one
// parameterised test sets up the first and checks the second. The numbers hold only for a view of
// five whole lines.
struct ViewCase {
    const char* name;
    QKeyCombination key;
    TextPos caret;
    int top;
    TextPos caretAfter;
    TextPos anchorAfter;
    int topAfter;
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

class EditorInputViewBindings : public ShownEditor, public ::testing::WithParamInterface<ViewCase> { };

TEST_P(EditorInputViewBindings, MoveByTheWholeLinesInView)
{
    const ViewCase& c = GetParam();
    editor.Model().SetText(numberedLines(30));
    editor.Model().SetCaret(c.caret);
    // Set after the caret, because putting the caret can itself scroll the view and would override
    // the row's top line.
    editor.Model().SetTopLine(c.top);
    press(editor, c.key);
    EXPECT_EQ(editor.Model().Caret(), c.caretAfter);
    EXPECT_EQ(editor.Model().Anchor(), c.anchorAfter);
    EXPECT_EQ(editor.Model().TopLine(), c.topAfter);
    EXPECT_TRUE(caretInView(editor));
}

// PageDown moves caret and top line by five, 2 to 7 and 0 to 5. Ctrl+PageDown goes to the last
// line in view, 10 + 5 - 1 = 14, without scrolling. With Shift the anchor stays at the starting
// caret.
const ViewCase kViewCases[] = {
    { "PageDown", Qt::Key_PageDown, { 2, 3 }, 0, { 7, 3 }, { 7, 3 }, 5 },
    { "ShiftPageDown", kShift | Qt::Key_PageDown, { 2, 3 }, 0, { 7, 3 }, { 2, 3 }, 5 },
    { "PageUp", Qt::Key_PageUp, { 12, 3 }, 10, { 7, 3 }, { 7, 3 }, 5 },
    { "ShiftPageUp", kShift | Qt::Key_PageUp, { 12, 3 }, 10, { 7, 3 }, { 12, 3 }, 5 },
    { "CtrlPageDown", kCtrl | Qt::Key_PageDown, { 12, 3 }, 10, { 14, 3 }, { 14, 3 }, 10 },
    { "CtrlShiftPageDown", kCtrlShift | Qt::Key_PageDown, { 12, 3 }, 10, { 14, 3 }, { 12, 3 }, 10 },
    { "CtrlPageUp", kCtrl | Qt::Key_PageUp, { 12, 3 }, 10, { 10, 3 }, { 10, 3 }, 10 },
    { "CtrlShiftPageUp", kCtrlShift | Qt::Key_PageUp, { 12, 3 }, 10, { 10, 3 }, { 12, 3 }, 10 },
    { "CtrlUp", kCtrl | Qt::Key_Up, { 12, 3 }, 10, { 12, 3 }, { 12, 3 }, 9 },
    { "CtrlUpPushesCaretFromBottom", kCtrl | Qt::Key_Up, { 14, 3 }, 10, { 13, 3 }, { 13, 3 }, 9 },
    { "CtrlDown", kCtrl | Qt::Key_Down, { 12, 3 }, 10, { 12, 3 }, { 12, 3 }, 11 },
    { "CtrlDownPushesCaretFromTop", kCtrl | Qt::Key_Down, { 10, 3 }, 10, { 11, 3 }, { 11, 3 }, 11 },
};
// The names become part of the test names, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(, EditorInputViewBindings, ::testing::ValuesIn(kViewCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
