// Keys and mouse on the shown editor widget: every default binding, typing,
// clicks and drags, X11's selection, the wheel, and the view following the caret.

// Before any Qt header: Qt's "slots" macro would break ByteTables.h.
#include "PerlSyn.h"

#include "CustomEditor.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kLines = 5; // whole lines in the view; half a line more shows below them

// Or-ing one of these with a Qt::Key gives the QKeyCombination that the tables and `press` take.
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;
constexpr auto kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr auto kAltShift = Qt::AltModifier | Qt::ShiftModifier;
constexpr auto kKeypad = Qt::KeypadModifier;

// Loads `marked` into the model: "|" is the caret, "^" the selection's anchor.
void load(EditorModel& model, std::string_view marked)
{
    std::string text;
    TextPos pos, caret;
    std::optional<TextPos> anchor;
    for (const char c : marked) {
        if (c == '|') {
            caret = pos;
        } else if (c == '^') {
            anchor = pos;
        } else {
            text += c;
            pos = c == '\n' ? TextPos { pos.line + 1, 0 } : TextPos { pos.line, pos.byte + 1 };
        }
    }
    // The text goes in first, because the positions gathered above refer to it and not to what the
    // model held before.
    model.SetText(text);
    // Without a "^" the anchor equals the caret, which is an empty selection.
    model.Select(anchor.value_or(caret), caret);
}

// The model's text marked as `load` reads it.
std::string marked(const EditorModel& model)
{
    // Comparing this one string checks text, caret and anchor together, so a test that uses it
    // also notices a selection left behind or lost.
    std::string out;
    for (int line = 0; line < model.Lines().Count(); ++line) {
        const std::string_view text = model.Lines().Line(line);
        if (line > 0)
            out += '\n';
        // Runs one step past the last byte, so that a mark at the line's end is written too: caret
        // byte 3 in "abc" gives "abc|". A caret further right than that, as eoScrollPastEol
        // allows, gets no mark; such tests compare positions instead.
        for (int byte = 0; byte <= static_cast<int>(text.size()); ++byte) {
            const TextPos at { line, byte };
            // An empty selection has its anchor on the caret and shows as a lone "|", the same
            // form `load` accepts without "^".
            if (model.Anchor() == at && model.Anchor() != model.Caret())
                out += '^';
            if (model.Caret() == at)
                out += '|';
            if (byte < static_cast<int>(text.size()))
                out += text[static_cast<std::size_t>(byte)];
        }
    }
    return out;
}

// Every line holds the same `text`. The newline goes before each line but the first, so 30 lines
// have 29 newlines and no empty line follows, which keeps the last line's index at count - 1.
std::string numberedLines(int count, std::string_view text = "0123456789")
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out.append(i ? "\n" : "").append(text);
    return out;
}

// Keys are sent to the editor itself, while the mouse tests below aim at its viewport, the child
// widget that receives mouse events in a Qt scroll area.
void press(TCustomEditor& editor, QKeyCombination key)
{
    QTest::keyClick(&editor, key.key(), key.keyboardModifiers());
}

// A point in the cell of `pos`, at `across` of its width and half its height.
QPoint inCell(const TCustomEditor& editor, TextPos pos, double across = 0.25)
{
    // A quarter of the width lies in the cell's left half, which a click takes as the edge before
    // the character; 0.75 lies in the right half and means the edge after it. Half the height
    // stays clear of the neighbouring lines. The result is in viewport coordinates, and `pos` may
    // lie beyond the line's end.
    return editor.CellOrigin(pos) + QPoint(static_cast<int>(editor.Cells().Width() * across), editor.Cells().Height() / 2);
}

// Whether the caret's cell lies wholly in the viewport, right of the gutter.
::testing::AssertionResult caretInView(const TCustomEditor& editor)
{
    const int width = editor.Cells().Width();
    // Scrolling sideways shifts the origin of column 0 left by LeftColumn() cells; adding them
    // back gives the fixed left edge of the text. With cells 8 wide, a gutter of 30 and left
    // column 25, the origin is at -170, and -170 + 200 = 30.
    const int gutterEnd = editor.CellOrigin({ 0, 0 }).x() + editor.LeftColumn() * width;
    // A QRect built from two points includes both corners, hence the - 1 on each side.
    const QRect text(QPoint(gutterEnd, 0), QPoint(editor.viewport()->width() - 1, editor.viewport()->height() - 1));
    const QRect cell(editor.CellOrigin(editor.Model().Caret()), QSize(width, editor.Cells().Height()));
    // The whole cell must fit, so a caret on the half line at the bottom of the view counts as out
    // of view.
    if (text.contains(cell))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "caret " << editor.Model().Caret().line << ":" << editor.Model().Caret().byte << " at (" << cell.x()
                                         << ", " << cell.y() << ") outside the text area " << text.width() << "x" << text.height() << " from x " << gutterEnd;
}

// A shown, focused editor whose view holds kLines whole lines.
class ShownEditor : public ::testing::Test {
protected:
    // Sizes the window in two steps: the cell height and the frame are measured on the shown
    // widget, then the final height is worked out from them. A failed assertion here makes
    // GoogleTest skip the test's body.
    void SetUp() override
    {
        editor.resize(600, 400);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        const int height = editor.Cells().Height();
        // What the widget needs in height beyond its viewport; it is added back below, because
        // resize() sets the outer size.
        const int frame = editor.height() - editor.viewport()->height();
        // The extra half line leaves a line partly visible at the bottom, so tests can tell whole
        // lines from partly shown ones. With cells 16 high the viewport gets 5 * 16 + 8 = 88, and
        // 88 / 16 still gives 5.
        editor.resize(600, frame + kLines * height + height / 2);
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.setFocus();
        // Handles events still waiting after the resize and the change of focus, before the result
        // is checked.
        QCoreApplication::processEvents();
        // Guards the table of view bindings: if the desktop gave the window another height, its
        // expected lines would all be off.
        ASSERT_EQ(editor.viewport()->height() / height, kLines);
        ASSERT_TRUE(editor.hasFocus());
    }

    // GoogleTest builds a new fixture for each test, so options, modes and bookmarks do not carry
    // over between tests. Cases looped over inside one test do share this editor and have to reset
    // what they depend on.
    TCustomEditor editor;
};

} // namespace

// The bindings that change the text, the caret or the selection.
namespace {

// One row is one test. `before` and `after` are in the notation of `load` and `marked`.
struct KeyCase {
    const char* name;
    QKeyCombination key;
    const char* before;
    const char* after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class EditorInputBindings : public ShownEditor, public ::testing::WithParamInterface<KeyCase> { };

// Runs one row: the text is replaced, the key pressed once, and the whole state compared.
TEST_P(EditorInputBindings, RunTheirCommand)
{
    const KeyCase& c = GetParam();
    load(editor.Model(), c.before);
    press(editor, c.key);
    EXPECT_EQ(marked(editor.Model()), c.after);
}

// With Shift the anchor stays where the caret began, so a backward move shows the caret first:
// ShiftHome turns "ab|cd" into "|ab^cd". Some rows differ only in where the caret ends: CtrlM
// breaks the line and goes along, CtrlN breaks it and stays. CtrlY removes the whole line,
// CtrlShiftY only the part from the caret to the line's end.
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
// The lambda turns a row's name into the test's name, so names must be unique and made of letters,
// digits and underscores. The empty first argument leaves the suite's name without a prefix.
INSTANTIATE_TEST_SUITE_P(, EditorInputBindings, ::testing::ValuesIn(kKeyCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The bindings that go by the view's height or scroll it, on 30 lines.
namespace {

// `caret` and `top` set the scene, the three fields ending in After are what the key must leave.
// Lines count from 0, and a top line is the first line shown.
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
    // Placing the caret can scroll the view to it, so the top line is set afterwards; the other
    // way round the case might not start from `top`.
    editor.Model().SetCaret(c.caret);
    editor.Model().SetTopLine(c.top);
    press(editor, c.key);
    EXPECT_EQ(editor.Model().Caret(), c.caretAfter);
    EXPECT_EQ(editor.Model().Anchor(), c.anchorAfter);
    EXPECT_EQ(editor.Model().TopLine(), c.topAfter);
    // Holds for each row, including those that scroll without being asked to move the caret.
    EXPECT_TRUE(caretInView(editor));
}

// A page is kLines: PageDown takes the caret from 2 to 7 and the top from 0 to 5, keeping byte 3.
// Ctrl with a page key stays in the view: from top 10 the last whole line is 10 + 5 - 1 = 14, the
// first is 10. Ctrl+Up scrolls to top 9, where 13 is the last whole line, so a caret on 14 is
// pushed to 13, while one on 12 stays. Ctrl+Down mirrors this at the top.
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
INSTANTIATE_TEST_SUITE_P(, EditorInputViewBindings, ::testing::ValuesIn(kViewCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The bindings whose effect lies outside the text.
namespace {

// The tests in this group loop over keys within a single editor, so each round first sets up the
// state it starts from.
class EditorInputKeys : public ShownEditor { };

TEST_F(EditorInputKeys, ClipboardKeysUseTheSystemClipboardInWindows1252)
{
    struct Case {
        QKeyCombination key;
        const char* before;
        QString clipboardBefore;
        const char* after;
        QString clipboardAfter;
    };
    // The euro sign tells Windows-1252 from Latin-1: it is byte 0x80 in the model and U+20AC on
    // the clipboard, so a plain byte-to-QChar copy would fail these cases in both directions.
    const QString euro(QChar(0x20AC));
    // Copying must leave text and selection as they were, cutting must remove the selection, and
    // pasting must leave the clipboard alone. The "old" in the copy and cut rows proves that the
    // key really replaced the clipboard's content.
    const Case cases[] = {
        { kCtrl | Qt::Key_Insert, "a^b\x80|c", "old", "a^b\x80|c", "b" + euro },
        { kCtrl | Qt::Key_C, "a^b\x80|c", "old", "a^b\x80|c", "b" + euro },
        { kShift | Qt::Key_Delete, "a^bc|d", "old", "a|d", "bc" },
        { kCtrl | Qt::Key_X, "a^bc|d", "old", "a|d", "bc" },
        { kShift | Qt::Key_Insert, "a|b", "x" + euro, "ax\x80|b", "x" + euro },
        { kCtrl | Qt::Key_V, "a|b", "x" + euro, "ax\x80|b", "x" + euro },
    };
    for (const Case& c : cases) {
        // Adds the key's name to any failure in this round, since the rows share the same
        // assertions.
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        QGuiApplication::clipboard()->setText(c.clipboardBefore);
        load(editor.Model(), c.before);
        press(editor, c.key);
        EXPECT_EQ(marked(editor.Model()), c.after);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboardAfter);
    }
}

// A text the document cannot hold whole is not pasted at all, rather than with
// stand-ins: the user hears it and is told which character stopped it.
TEST_F(EditorInputKeys, PasteRefusesATextWithACharacterThatHasNo8BitFormAndNamesIt)
{
    // An empty `shown` means that the paste is expected to succeed; the checks on the dirty flag
    // and undo are derived from it.
    struct Case {
        QString clipboard;
        const char* after;
        std::vector<ShownDialog> shown;
    };
    // %1 is the character itself and %2 its code point in hexadecimal.
    const QString refused = QStringLiteral("Cannot paste: the character \"%1\" (U+%2) has no form in this document's encoding.");
    const QString omega = QString::fromUtf8("\xCE\xA9");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // The first character without a form is the one named. In the first row the i with diaeresis
    // and the dash pass, and omega stops the paste. In the second the emoji comes before omega and
    // is reported as the single code point 1F600, not as one of its two halves. In the third all
    // fit, as bytes EF, 97 and 80, and replace the selected "ab".
    const Case cases[] = {
        { QString::fromUtf8("na\xC3\xAFve \xE2\x80\x94 \xCE\xA9"), "^ab|c", { { Shown::Beep }, { Shown::Error, refused.arg(omega, "03A9") } } },
        { "x" + emoji + omega, "^ab|c", { { Shown::Beep }, { Shown::Error, refused.arg(emoji, "1F600") } } },
        { QString::fromUtf8("na\xC3\xAFve \xE2\x80\x94 \xE2\x82\xAC"), "na\xEFve \x97 \x80|c", {} }, // all in Windows-1252
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard.toStdString());
        // Made anew in each round, so that shown() lists the dialogs of this case alone.
        ScriptedDialogs dialogs;
        QGuiApplication::clipboard()->setText(c.clipboard);
        load(editor.Model(), "^ab|c");
        // Starts from a clean flag, so that a set flag afterwards can only come from the paste.
        editor.Model().SetDirtyFlag(false);
        press(editor, kCtrl | Qt::Key_V);
        EXPECT_EQ(marked(editor.Model()), c.after);
        EXPECT_EQ(dialogs.shown(), c.shown);
        const bool pasted = c.shown.empty();
        EXPECT_EQ(editor.Model().DirtyFlag(), pasted);
        // A refused paste must not leave even an empty undo step. This also relies on loading the
        // text leaving nothing to undo.
        EXPECT_EQ(editor.Model().UndoAvailable(), pasted);
    }
}

// A command that runs out of memory ends with the message and leaves the text;
// nothing escapes into the event loop, whichever way the command came.
TEST_F(EditorInputKeys, AnEditThatRunsOutOfMemoryEndsWithAMessage)
{
    // Reading always fails; storing fails only when `takesText` is false. The one used as the
    // selection clipboard accepts text, so that offering it a selection cannot add a second error
    // to the one under test.
    struct ExhaustedClipboard final : Clipboard {
        explicit ExhaustedClipboard(bool takesText)
            : takesText(takesText)
        {
        }
        bool takesText;
        ClipboardText Read() override { throw std::bad_alloc(); }
        void SetText(std::string_view, bool) override
        {
            if (!takesText)
                throw std::bad_alloc();
        }
    } exhausted { false }, selection { true };
    // Two routes are covered: the keys go through the model's clipboard, the middle click through
    // the widget's selection clipboard.
    editor.Model().SetClipboard(&exhausted);
    editor.SetSelectionClipboard(&selection);
    const struct {
        const char* way;
        std::function<void()> run;
        const char* message;
    } cases[] = {
        { "Ctrl+V", [&] { press(editor, kCtrl | Qt::Key_V); }, "Not enough memory to paste the text." },
        { "Ctrl+C", [&] { press(editor, kCtrl | Qt::Key_C); }, "Not enough memory to copy the selection." },
        { "middle click", [&] { QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, inCell(editor, { 0, 1 })); },
            "Not enough memory to paste the text." },
    };
    for (const auto& [way, run, message] : cases) {
        SCOPED_TRACE(way);
        ScriptedDialogs dialogs;
        load(editor.Model(), "^ab|c");
        run();
        EXPECT_EQ(editor.Model().Text(), "abc");
        // Exactly one error and no beep, unlike a paste refused for its characters.
        EXPECT_EQ(dialogs.shown(), (std::vector<ShownDialog> { { Shown::Error, message } }));
    }
    // Both clipboards are locals of this test, while the editor belongs to the fixture and
    // outlives them. Detaching them keeps the editor from holding pointers to destroyed objects.
    editor.SetSelectionClipboard(nullptr);
    editor.Model().SetClipboard(nullptr);
}

// Two characters typed in a row form a single undo step: one undo goes from "abcd" straight back
// to "ab", and one redo brings both back.
TEST_F(EditorInputKeys, UndoAndRedoKeysTakeBackAndRedoTyping)
{
    const std::pair<QKeyCombination, QKeyCombination> pairs[] = {
        { kAlt | Qt::Key_Backspace, kAltShift | Qt::Key_Backspace },
        { kCtrl | Qt::Key_Z, kCtrlShift | Qt::Key_Z },
    };
    for (const auto& [undo, redo] : pairs) {
        SCOPED_TRACE(QKeySequence(undo).toString().toStdString());
        load(editor.Model(), "ab|");
        QTest::keyClicks(&editor, "cd");
        // If typing failed, the undo check below could pass without anything having been undone.
        ASSERT_EQ(marked(editor.Model()), "abcd|");
        press(editor, undo);
        EXPECT_EQ(marked(editor.Model()), "ab|");
        press(editor, redo);
        EXPECT_EQ(marked(editor.Model()), "abcd|");
    }
}

// The second press shows that the key toggles the mode and does not merely switch it off.
TEST_F(EditorInputKeys, InsertTogglesOverwrite)
{
    ASSERT_TRUE(editor.Model().InsertMode());
    press(editor, Qt::Key_Insert);
    EXPECT_FALSE(editor.Model().InsertMode());
    press(editor, Qt::Key_Insert);
    EXPECT_TRUE(editor.Model().InsertMode());
}

TEST_F(EditorInputKeys, SelectionModeKeys)
{
    const std::pair<QKeyCombination, SelectionMode> cases[] = {
        { kCtrlShift | Qt::Key_C, SelectionMode::Column },
        { kCtrlShift | Qt::Key_L, SelectionMode::Line },
        { kCtrlShift | Qt::Key_N, SelectionMode::Normal },
    };
    for (const auto& [key, mode] : cases) {
        // Starts each case in a mode other than the expected one, so that a key that does nothing
        // cannot pass. For Normal that is Column, for the other two it is Normal.
        editor.Model().SetSelectionMode(mode == SelectionMode::Normal ? SelectionMode::Column : SelectionMode::Normal);
        press(editor, key);
        EXPECT_EQ(editor.Model().SelectionModeNow(), mode) << QKeySequence(key).toString().toStdString();
    }
}

TEST_F(EditorInputKeys, CtrlShiftDigitSetsBookmarkAndCtrlDigitGoesThere)
{
    editor.Model().SetText(numberedLines(12));
    for (int digit = 0; digit < 10; ++digit) {
        editor.Model().SetCaret({ digit, 1 });
        // Qt numbers Key_0 to Key_9 consecutively, so adding the digit gives its key.
        press(editor, kCtrlShift | static_cast<Qt::Key>(Qt::Key_0 + digit));
        EXPECT_EQ(editor.Model().BookmarkLine(digit), digit);
    }
    for (int digit = 0; digit < 10; ++digit) {
        editor.Model().SetCaret({ 11, 5 });
        press(editor, kCtrl | static_cast<Qt::Key>(Qt::Key_0 + digit));
        // Each jump starts from byte 5 and must end at byte 1, so the bookmark has to bring back
        // the place in the line as well as the line.
        EXPECT_EQ(editor.Model().Caret(), (TextPos { digit, 1 })) << digit;
    }
}

// X11 reports Ctrl+Shift+1 as Ctrl+Shift+"!", and so on along the US layout.
TEST_F(EditorInputKeys, CtrlShiftDigitArrivingAsItsShiftedSymbolSetsTheBookmark)
{
    // Indexed by digit: the closing parenthesis comes first because it is on the 0 key, and the
    // opening one last, on the 9 key.
    const Qt::Key symbols[] = {
        Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_At, Qt::Key_NumberSign, Qt::Key_Dollar,
        Qt::Key_Percent, Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk, Qt::Key_ParenLeft,
    };
    editor.Model().SetText(numberedLines(12));
    for (int digit = 0; digit < 10; ++digit) {
        // One line further down than the digit, so a line number equal to the digit cannot pass by
        // accident.
        editor.Model().SetCaret({ digit + 1, 0 });
        press(editor, kCtrlShift | symbols[digit]);
        EXPECT_EQ(editor.Model().BookmarkLine(digit), digit + 1) << digit;
    }
    // The symbol that arrives with the key must not be typed as well.
    EXPECT_EQ(editor.Model().Text(), numberedLines(12));
}

} // namespace

namespace {

class EditorInputTyping : public ShownEditor {
protected:
    // Sends `text` as one key press, as a keyboard layout gives a character.
    void typeAsKey(const QString& text)
    {
        // The unknown key code matches no binding, so the event can only act through its text. An
        // emoji arrives as one event with both its UTF-16 units, not as two key presses.
        // sendEvent() delivers at once, which is why the events can live on the stack.
        QKeyEvent pressEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&editor, &pressEvent);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&editor, &release);
    }
};

TEST_F(EditorInputTyping, CharactersInsertAtTheCaret)
{
    load(editor.Model(), "ab|cd");
    QTest::keyClicks(&editor, "x Y.");
    EXPECT_EQ(marked(editor.Model()), "abx Y.|cd");
}

// X and Y replace "b" and "c". Z finds no character left in the line and is added before the
// newline, so the next line is not drawn up.
TEST_F(EditorInputTyping, CharactersReplaceInOverwriteModeAndRunOnPastTheLineEnd)
{
    load(editor.Model(), "a|bc\nd");
    press(editor, Qt::Key_Insert);
    QTest::keyClicks(&editor, "XYZ");
    EXPECT_EQ(marked(editor.Model()), "aXYZ|\nd");
}

// A Ctrl combination that no binding claims must not fall through to typing, neither as the letter
// nor as a control character.
TEST_F(EditorInputTyping, CtrlWithAnUnboundLetterTypesNothing)
{
    load(editor.Model(), "a|b");
    press(editor, kCtrl | Qt::Key_B);
    EXPECT_EQ(marked(editor.Model()), "a|b");
}

TEST_F(EditorInputTyping, CharactersAreTypedAsTheirWindows1252Byte)
{
    struct Case {
        QString typed;
        const char* after; // the same as before when the character has no 8-bit form
    };
    // The euro and trade mark signs need the Windows-1252 table, since their code points lie above
    // 255; e acute has the same number in both. Omega and the emoji have no byte and are dropped,
    // leaving text and caret as they were.
    const Case cases[] = {
        { QString(QChar(0x20AC)), "a\x80|b" },             // euro sign
        { QString(QChar(0x2122)), "a\x99|b" },             // trade mark sign
        { QString(QChar(0x00E9)), "a\xE9|b" },             // Latin-1 itself
        { QString(QChar(0x03A9)), "a|b" },                 // Greek capital omega
        { QString::fromUtf8("\xF0\x9F\x98\x80"), "a|b" }, // an emoji, two UTF-16 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        load(editor.Model(), "a|b");
        typeAsKey(c.typed);
        EXPECT_EQ(marked(editor.Model()), c.after);
    }
}

// Of the three committed characters only omega is dropped and the other two are typed. Pasting
// behaves differently: there one such character refuses the whole text.
TEST_F(EditorInputTyping, InputMethodTextIsTypedInWindows1252)
{
    load(editor.Model(), "a|b");
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8("\xE2\x82\xAC\xCE\xA9\xC3\xA9")); // euro, omega, e acute
    QApplication::sendEvent(&editor, &event);
    EXPECT_EQ(marked(editor.Model()), "a\x80\xE9|b");
}

TEST_F(EditorInputTyping, ReadOnlyRefusesTypingAndEditingKeys)
{
    load(editor.Model(), "a^b|c");
    // Set after loading, so that the starting text and selection are in place before the editor is
    // locked.
    editor.Model().SetReadOnly(true);
    // Gives Ctrl+V something to paste; likewise the selected "b" gives Delete and Ctrl+X something
    // to remove. Without them these keys would have nothing to do and prove little.
    QGuiApplication::clipboard()->setText("pasted");
    QTest::keyClicks(&editor, "xy");
    // The plain keys are wrapped because all elements of the braced list must have one type for
    // the loop to deduce it.
    for (const QKeyCombination key : { QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Delete), QKeyCombination(Qt::Key_Backspace),
             kCtrl | Qt::Key_V, kCtrl | Qt::Key_X, kCtrl | Qt::Key_Y })
        press(editor, key);
    EXPECT_EQ(editor.Model().Text(), "abc");
    // A refused command must not mark the document as changed either.
    EXPECT_FALSE(editor.Model().DirtyFlag());
}

// Tries the same key twice, first with the editor as it is created and then after
// SetWantTabs(true). The layout makes both editors children of `window`, which deletes them when
// the test ends.
TEST(EditorInputTabs, TabMovesTheFocusOnUnlessTheEditorWantsTabs)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new TCustomEditor;
    auto* second = new TCustomEditor;
    layout->addWidget(first);
    layout->addWidget(second);
    window.resize(400, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    load(first->Model(), "a|b");
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(marked(first->Model()), "a|b");

    first->Model().SetWantTabs(true);
    // A tab from column 1 runs to the next stop at column 8, so as blanks it is 8 - 1 = 7 of them.
    // With no option set a single tab character goes in.
    const std::pair<unsigned, const char*> cases[] = { { 0u, "a\t|b" }, { eoTabsToSpaces, "a" "       " "|b" } }; // spaces to column 8
    for (const auto& [options, after] : cases) {
        first->Model().SetOptions(options);
        load(first->Model(), "a|b");
        // `second` has had the focus since the Tab above. It is taken back here, so that the check
        // after the key tells whether Tab kept it.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        EXPECT_TRUE(first->hasFocus()) << options;
        EXPECT_EQ(marked(first->Model()), after);
    }
}

} // namespace

namespace {

class EditorInputMouse : public ShownEditor { };

TEST_F(EditorInputMouse, ClickPlacesTheCaretAtTheNearestCellEdge)
{
    // `across` is the fraction of the cell's width at which the click lands; `options` stays 0
    // unless a row sets it.
    struct Case {
        TextPos cell;
        double across;
        TextPos caret;
        unsigned options = 0;
    };
    // "second" has six bytes, so a click at column 40 is drawn back to byte 6. With
    // eoScrollPastEol the same click keeps column 40, and a click within the text behaves as
    // without the option.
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
    editor.Model().SetText("hello world\nsecond");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.line << ":" << c.cell.byte << " options " << c.options);
        editor.Model().SetOptions(c.options);
        // Returns to the start, so that the caret of the previous case cannot satisfy this one.
        editor.Model().SetCaret({ 0, 0 });
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, inCell(editor, c.cell, c.across));
        EXPECT_EQ(editor.Model().Caret(), c.caret);
        EXPECT_FALSE(editor.Model().SelectionPresent());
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
    // QTest remembers the pressed button between calls, so a move made before the release counts
    // as a drag.
    QTest::mouseMove(view, inCell(editor, { 1, 1 }));
    // The selection follows the pointer during the drag; the release merely ends it.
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
    // Counting bytes in the text below, "$" is 3, "foo_bar1" runs from 4 to 11 and "baz" from 15
    // to 17. Byte 6 is therefore inside the word and byte 2 between two blanks. The highlighter
    // decides whether the "$" belongs to the word.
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
    // `perl` is destroyed at the end of this test, before the fixture's editor, which must not
    // keep pointing to it.
    editor.Model().SetHighLighter(nullptr);
}

TEST_F(EditorInputMouse, DraggingTheSelectionMovesOrCopiesItAsOneUndoStep)
{
    struct Case {
        Qt::KeyboardModifiers atRelease;
        const char* after;
    };
    // Dropping at byte 11 puts "hello" after "world". For a move the five bytes also leave the
    // front, so the text begins with the blank; with Ctrl they stay. Either way the dropped text
    // ends up selected.
    const Case cases[] = {
        { Qt::NoModifier, " world^hello|" },
        { kCtrl, "hello world^hello|" },
    };
    QWidget* view = editor.viewport();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // Without this option a press on the selection starts a new one, as a later test shows.
        editor.Model().SetOptions(eoDragDropEditing);
        load(editor.Model(), "^hello| world");
        // Byte 1 lies inside the selected bytes 0 to 5, which makes this press the start of a
        // move.
        QTest::mousePress(view, Qt::LeftButton, {}, inCell(editor, { 0, 1 }));
        QTest::mouseMove(view, inCell(editor, { 0, 6 }));
        QTest::mouseMove(view, inCell(editor, { 0, 11 }));
        EXPECT_EQ(editor.Model().Text(), "hello world"); // nothing moves before the release
        // Ctrl is given only here, at the release, so it is the state at the drop that chooses
        // between moving and copying.
        QTest::mouseRelease(view, Qt::LeftButton, c.atRelease, inCell(editor, { 0, 11 }));
        EXPECT_EQ(marked(editor.Model()), c.after);
        // One undo must take back both halves of a move, the removal and the insertion.
        editor.Model().UndoOne();
        EXPECT_EQ(editor.Model().Text(), "hello world");
    }
}

// With drag and drop on, a press on the selection could be the start of a drag. When the button
// comes up without a move it has to count as a plain click after all: the selection goes and the
// caret lands at byte 2.
TEST_F(EditorInputMouse, PressInsideTheSelectionWithoutDraggingPlacesTheCaret)
{
    editor.Model().SetOptions(eoDragDropEditing);
    load(editor.Model(), "^hello| world");
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, inCell(editor, { 0, 2 }));
    EXPECT_EQ(marked(editor.Model()), "he|llo world");
}

// The options are left as the fixture made them. The press at byte 1 drops the old selection and
// becomes the new anchor, and the drag ends at byte 9.
TEST_F(EditorInputMouse, WithoutDragAndDropADragFromTheSelectionSelectsAnew)
{
    load(editor.Model(), "^hello| world");
    QWidget* view = editor.viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, inCell(editor, { 0, 1 }));
    QTest::mouseMove(view, inCell(editor, { 0, 9 }));
    QTest::mouseRelease(view, Qt::LeftButton, {}, inCell(editor, { 0, 9 }));
    EXPECT_EQ(marked(editor.Model()), "h^ello wor|ld");
}

} // namespace

// X11's selection, through a clipboard of the test's own: the offscreen desktop
// has none.
namespace {

class EditorInputSelectionClipboard : public ShownEditor {
protected:
    // The fixture's own setup runs first, so that showing and focusing the editor cannot touch
    // `selection`. The "old" in it lets a test tell whether anything was offered.
    void SetUp() override
    {
        ShownEditor::SetUp();
        selection.SetText("old", false);
        editor.SetSelectionClipboard(&selection);
    }
    // `selection` belongs to this derived fixture and is destroyed before the base's editor, so
    // the editor has to let go of it first.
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

    // The plain click before this put the anchor at byte 0, so extending to byte 4 offers "hell",
    // again at the release.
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
    // In ColumnBlock the caret goes from column 1 to 2 and then one line down, which marks column
    // 1 on both lines: "b" and "y", joined by a newline and flagged as a block. In MovingOnly the
    // arrow drops the selection, and an empty one must not replace what was offered before.
    const Case cases[] = {
        { "ShiftEnd", "ab|cd", { kShift | Qt::Key_End }, "cd" },
        { "CtrlA", "a|b\ncd", { kCtrl | Qt::Key_A }, "ab\ncd" },
        { "ColumnBlock", "a|bc\nxyz", { kCtrlShift | Qt::Key_C, kShift | Qt::Key_Right, kShift | Qt::Key_Down }, "b\ny", true },
        { "MovingOnly", "a^b|c", { Qt::Key_Right }, "old" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ColumnBlock case leaves the editor in column mode, which would change the selection
        // of the case after it.
        editor.Model().SetSelectionMode(SelectionMode::Normal);
        load(editor.Model(), c.before);
        // Set after loading, so that only what the keys offer can replace it.
        selection.SetText("old", false);
        for (const QKeyCombination key : c.keys)
            press(editor, key);
        EXPECT_EQ(selection.Text(), c.offered);
        EXPECT_EQ(selection.IsColumnBlock(), c.columnBlock);
    }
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
    // Text goes in at the click, and the caret ends behind it. A column block puts each of its
    // lines at the clicked column of successive lines: "1" at byte 1 of "hello", "2" at byte 1 of
    // "world". In both rows the selected "hel" is not replaced, although pasting with a key would
    // do so.
    const Case cases[] = {
        { "Text", "XY", false, { 1, 2 }, "hello\nwoXY|rld" },
        { "ColumnBlock", "1\n2", true, { 0, 1 }, "h1ello\nw2|orld" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(editor.Model(), "^hel|lo\nworld");
        selection.SetText(c.offered, c.columnBlock);
        QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, inCell(editor, c.click));
        EXPECT_EQ(marked(editor.Model()), c.after);
        // Even a block spread over two lines is taken back by one undo.
        editor.Model().UndoOne();
        EXPECT_EQ(editor.Model().Text(), "hello\nworld");
    }
}

TEST_F(EditorInputSelectionClipboard, MiddleClickDoesNothingReadOnlyOrWithoutASelectionClipboard)
{
    load(editor.Model(), "^hel|lo\nworld");
    editor.Model().SetReadOnly(true);
    QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, inCell(editor, { 1, 2 }));
    EXPECT_EQ(marked(editor.Model()), "^hel|lo\nworld");

    // Writable again, so that in the second half the missing clipboard is the only reason for
    // nothing to happen.
    editor.Model().SetReadOnly(false);
    editor.SetSelectionClipboard(nullptr);
    QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, inCell(editor, { 1, 2 }));
    EXPECT_EQ(marked(editor.Model()), "^hel|lo\nworld");
}

} // namespace

namespace {

class EditorInputView : public ShownEditor { };

TEST_F(EditorInputView, WheelScrollsTheViewAndReportsIt)
{
    editor.Model().SetText(numberedLines(100));
    int statusChanges = 0;
    editor.OnStatusChange = [&] { ++statusChanges; };
    // Positive `notches` turn towards the end of the text, for which Qt uses a negative angle; 120
    // is the angle it reports for one notch of an ordinary wheel.
    const auto wheel = [&](int notches) {
        const QPointF at = inCell(editor, { 0, 1 });
        QWheelEvent event(at, editor.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor.viewport(), &event);
    };
    // Follows the desktop's setting, so the test does not depend on a particular number of lines
    // per notch. With a setting of 3 the step is 3, with 10 it is 5.
    const int step = std::min(QApplication::wheelScrollLines(), kLines); // a notch scrolls a page at most
    wheel(1);
    EXPECT_EQ(editor.Model().TopLine(), step);
    // One report for the notch, not one for each line scrolled.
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
    // The long lines give the horizontal bar a range to move in, as the hundred lines do for the
    // vertical one.
    editor.Model().SetText(numberedLines(100, std::string(300, 'x')));
    int statusChanges = 0;
    editor.OnStatusChange = [&] { ++statusChanges; };

    editor.verticalScrollBar()->setValue(40);
    EXPECT_EQ(editor.Model().TopLine(), 40);
    EXPECT_EQ(statusChanges, 1);

    editor.horizontalScrollBar()->setValue(25);
    // The horizontal bar counts in columns, not pixels.
    EXPECT_EQ(editor.LeftColumn(), 25);
    EXPECT_EQ(statusChanges, 2);
    EXPECT_EQ(editor.PosAt(inCell(editor, { 41, 26 })), (TextPos { 41, 26 }));
    // The distance between two cells does not depend on scrolling, even when one of them lies far
    // outside the view.
    EXPECT_EQ(editor.CellOrigin({ 40, 25 }), editor.CellOrigin({ 0, 0 }) + QPoint(25 * editor.Cells().Width(), 40 * editor.Cells().Height()));
}

TEST_F(EditorInputView, CtrlEndShowsTheLastLineAndCtrlHomeTheFirst)
{
    editor.Model().SetText(numberedLines(1000));
    press(editor, kCtrl | Qt::Key_End);
    // The last line becomes the lowest whole line: 1000 - 5 = 995 is at the top and 999 at the
    // bottom, with no empty space scrolled in.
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
    // The editor starts empty, and 200 characters are meant to be more than a window 600 pixels
    // wide can show.
    QTest::keyClicks(&editor, QString(200, 'w'));
    EXPECT_GT(editor.LeftColumn(), 0);
    EXPECT_TRUE(caretInView(editor));
    // The bar has to follow when it is the caret that scrolls the view, not only the other way
    // round.
    EXPECT_EQ(editor.horizontalScrollBar()->value(), editor.LeftColumn());
    EXPECT_EQ(statusChanges, 200); // once a key, scrolling or not
    statusChanges = 0;
    press(editor, Qt::Key_Home);
    EXPECT_EQ(editor.LeftColumn(), 0);
    EXPECT_TRUE(caretInView(editor));
    // Moving the caret and scrolling all the way back are reported together, once.
    EXPECT_EQ(statusChanges, 1);
}

// The view was scrolled away from the caret with the scroll bars; a key that
// edits without moving the caret brings it back into view.
TEST_F(EditorInputView, EditingAtACaretScrolledOutOfViewShowsItAgain)
{
    for (const QKeyCombination key : { QKeyCombination(Qt::Key_Delete), kCtrl | Qt::Key_N, kCtrlShift | Qt::Key_Y }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // Loaded afresh for each key, because the key before it has changed the text.
        editor.Model().SetText(numberedLines(100, std::string(300, 'x')));
        editor.Model().SetCaret({ 50, 150 });
        ASSERT_TRUE(caretInView(editor));
        editor.verticalScrollBar()->setValue(0);
        editor.horizontalScrollBar()->setValue(0);
        ASSERT_FALSE(caretInView(editor));
        press(editor, key);
        EXPECT_TRUE(caretInView(editor));
    }
}

} // namespace
