// The default key bindings that change the text, the caret or the selection.

#include "ShownEditor.h"

#include <ostream>
#include <string>

namespace {

// Presses one key per table row in a shown editor and compares the state before and after. A row
// writes text, caret and selection as one string, with "|" for the caret and "^" for the anchor
// where there is a selection. loadMarked puts the first string into the model, press sends the
// key, and marked reads the result back for comparison with the second. The row's name identifies
// it in test names and failure messages.
struct KeyCase {
    const char* name;
    QKeyCombination key;
    const char* before;
    const char* after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// without it a failure would print the row's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class EditorInputBindings : public ShownEditor, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(EditorInputBindings, RunTheirCommand)
{
    const KeyCase& c = GetParam();
    loadMarked(editor.Model(), c.before);
    press(editor, c.key);
    // One comparison covers text, caret and anchor, so a key that moves the caret rightly but
    // leaves a stray selection still fails.
    EXPECT_EQ(marked(editor.Model()), c.after);
}

// In "a|b^c" the caret stands before "b" and the anchor after it: Shift+Left from "ab|c" moved
// only the caret. CtrlM and CtrlN both break the line, but CtrlN leaves the caret in front of the
// break.
const KeyCase kKeyCases[] = {
    { "Up", Qt::Key_Up, "abc\nab|c", "ab|c\nabc" },
    { "ShiftUp", kShift | Qt::Key_Up, "abc\nab|c", "ab|c\nab^c" },
    { "Down", Qt::Key_Down, "a|bc\nabc", "abc\na|bc" },
    { "ShiftDown", kShift | Qt::Key_Down, "a|bc\nabc", "a^bc\na|bc" },
    { "Left", Qt::Key_Left, "ab|c", "a|bc" },
    { "ShiftLeft", kShift | Qt::Key_Left, "ab|c", "a|b^c" },
    { "CtrlLeft", kCtrl | Qt::Key_Left, "foo bar|", "foo |bar" },
    { "CtrlShiftLeft", kCtrlShift | Qt::Key_Left, "foo bar|", "foo |bar^" },
    { "Right", Qt::Key_Right, "a|bc", "ab|c" },
    { "ShiftRight", kShift | Qt::Key_Right, "a|bc", "a^b|c" },
    { "CtrlRight", kCtrl | Qt::Key_Right, "|foo bar", "foo |bar" },
    { "CtrlShiftRight", kCtrlShift | Qt::Key_Right, "|foo bar", "^foo |bar" },
    { "Home", Qt::Key_Home, "ab|cd", "|abcd" },
    { "ShiftHome", kShift | Qt::Key_Home, "ab|cd", "|ab^cd" },
    { "CtrlHome", kCtrl | Qt::Key_Home, "ab\ncd|", "|ab\ncd" },
    { "CtrlShiftHome", kCtrlShift | Qt::Key_Home, "ab\nc|d", "|ab\nc^d" },
    { "End", Qt::Key_End, "ab|cd", "abcd|" },
    { "ShiftEnd", kShift | Qt::Key_End, "ab|cd", "ab^cd|" },
    { "CtrlEnd", kCtrl | Qt::Key_End, "a|b\ncd", "ab\ncd|" },
    { "CtrlShiftEnd", kCtrlShift | Qt::Key_End, "a|b\ncd", "a^b\ncd|" },
    { "Delete", Qt::Key_Delete, "a|bc", "a|c" },
    { "Backspace", Qt::Key_Backspace, "ab|c", "a|c" },
    { "CtrlBackspace", kCtrl | Qt::Key_Backspace, "foo bar|", "foo |" },
    { "Return", Qt::Key_Return, "ab|cd", "ab\n|cd" },
    { "CtrlM", kCtrl | Qt::Key_M, "ab|cd", "ab\n|cd" },
    { "CtrlN", kCtrl | Qt::Key_N, "ab|cd", "ab|\ncd" },
    { "CtrlT", kCtrl | Qt::Key_T, "|foo bar", "|bar" },
    { "CtrlY", kCtrl | Qt::Key_Y, "a\nb|b\nc", "a\n|c" },
    { "CtrlShiftY", kCtrlShift | Qt::Key_Y, "ab|cd\nx", "ab|\nx" },
    { "CtrlA", kCtrl | Qt::Key_A, "a|b\ncd", "^ab\ncd|" },
    { "CtrlShiftI", kCtrlShift | Qt::Key_I, "^ab\ncd|", "^\tab\n\tcd|" },
    { "CtrlShiftU", kCtrlShift | Qt::Key_U, "^\tab\n\tcd|", "^ab\ncd|" },
    // Keypad keys act as their main-keyboard twins.
    { "KeypadEnter", kKeypad | Qt::Key_Enter, "ab|cd", "ab\n|cd" },
    { "KeypadLeft", kKeypad | Qt::Key_Left, "ab|c", "a|bc" },
    { "KeypadShiftEnd", kKeypad | kShift | Qt::Key_End, "ab|cd", "ab^cd|" },
};
// The names become part of the test names, as in RunTheirCommand/ShiftUp, so each must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, EditorInputBindings, ::testing::ValuesIn(kKeyCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
