// The key bindings whose effect lies outside the text: the clipboard, undo and
// redo, overwrite, the selection modes, bookmarks.

#include "ScriptedDialogs.h"
#include "ShownEditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>

#include <functional>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Checks keys by what they change beside the text, mostly by setting a state in the model,
// pressing the key and reading the state back. The cases within a test share one editor, so each
// loop first resets whatever an earlier case may have left. Clipboards and handlers made inside a
// test are known to the editor only by pointer or reference, and they are detached before they go
// out of scope.
class EditorInputKeys : public ShownEditor { };

TEST_F(EditorInputKeys, ClipboardKeysUseTheSystemClipboardInWindows1252)
{
    // The model's text is bytes, and in this encoding the byte 0x80 is the euro sign. Copying must
    // therefore turn it into U+20AC, and pasting U+20AC must give back that single byte.
    editor.Model().SetEncoding(Encoding::Windows1252);
    struct Case {
        QKeyCombination key;
        const char* before;
        QString clipboardBefore;
        const char* after;
        QString clipboardAfter;
    };
    const QString euro(QChar(0x20AC));
    // Each command appears under both of its keys. The copy and cut rows start from "old" to show
    // that the clipboard was replaced; the paste rows expect it unchanged.
    const Case cases[] = {
        { kCtrl | Qt::Key_Insert, "a^b\x80|c", "old", "a^b\x80|c", "b" + euro },
        { kCtrl | Qt::Key_C, "a^b\x80|c", "old", "a^b\x80|c", "b" + euro },
        { kShift | Qt::Key_Delete, "a^bc|d", "old", "a|d", "bc" },
        { kCtrl | Qt::Key_X, "a^bc|d", "old", "a|d", "bc" },
        { kShift | Qt::Key_Insert, "a|b", "x" + euro, "ax\x80|b", "x" + euro },
        { kCtrl | Qt::Key_V, "a|b", "x" + euro, "ax\x80|b", "x" + euro },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // Clipboard and text are both set anew for each row, since the cut and copy rows leave
        // their own text behind.
        QGuiApplication::clipboard()->setText(c.clipboardBefore);
        loadMarked(editor.Model(), c.before);
        press(editor, c.key);
        EXPECT_EQ(marked(editor.Model()), c.after);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboardAfter);
    }
}

// A text the document cannot hold whole is not pasted at all, rather than with
// stand-ins: the user hears it and the status bar names the character that
// stopped it (a box does where the window shows no notices).
TEST_F(EditorInputKeys, PasteRefusesATextWithACharacterThatHasNo8BitFormAndNamesIt)
{
    editor.Model().SetEncoding(Encoding::Windows1252);
    struct Case {
        QString clipboard;
        const char* after;
        QString notice; // none when the text is pasted
    };
    // %1 takes the character itself and %2 its code point in hexadecimal, at least four digits
    // long: 03A9 for omega.
    const QString refused = QStringLiteral("Cannot paste: the character \"%1\" (U+%2) has no form in this document's encoding.");
    const QString omega = QString::fromUtf8("\xCE\xA9");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // In the first row the i with diaeresis and the dash fit as 0xEF and 0x97, so omega is the one
    // named. The second row has two characters that do not fit, and the first of them is named, by
    // its full code point 1F600 rather than by half of its surrogate pair.
    const Case cases[] = {
        { QString::fromUtf8("na\xC3\xAFve \xE2\x80\x94 \xCE\xA9"), "^ab|c", refused.arg(omega, "03A9") },
        { "x" + emoji + omega, "^ab|c", refused.arg(emoji, "1F600") },
        { QString::fromUtf8("na\xC3\xAFve \xE2\x80\x94 \xE2\x82\xAC"), "na\xEFve \x97 \x80|c", {} }, // all in Windows-1252
    };
    // With a handler the refusal gives a beep and a notice; without one, a beep and then an error
    // box. The round without a handler comes last, so no lambda that refers to the local notices
    // is left in the editor.
    for (const bool withNotices : { true, false }) {
        std::vector<QString> notices;
        editor.OnNotice = withNotices ? std::function([&](const QString& notice) { notices.push_back(notice); }) : nullptr;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.clipboard.toStdString());
            notices.clear();
            // Made anew for each case, so that shown() lists only this case's dialogs.
            ScriptedDialogs dialogs;
            QGuiApplication::clipboard()->setText(c.clipboard);
            loadMarked(editor.Model(), "^ab|c");
            // Cleared after loading, so that the flag checked below tells of the paste alone.
            editor.Model().SetDirtyFlag(false);
            press(editor, kCtrl | Qt::Key_V);
            EXPECT_EQ(marked(editor.Model()), c.after);
            const bool pasted = c.notice.isEmpty();
            // Built in the order the user meets them, beep before box; a text that is pasted
            // expects an empty list.
            std::vector<ShownDialog> shown;
            if (!pasted)
                shown.push_back({ Shown::Beep });
            if (!pasted && !withNotices)
                shown.push_back({ Shown::Error, c.notice });
            EXPECT_EQ(dialogs.shown(), shown);
            EXPECT_EQ(notices, pasted || !withNotices ? std::vector<QString> {} : std::vector<QString> { c.notice });
            EXPECT_EQ(editor.Model().DirtyFlag(), pasted);
            // A refused paste must leave no undo step either, not even an empty one.
            EXPECT_EQ(editor.Model().UndoAvailable(), pasted);
        }
    }
}

// A command that runs out of memory ends with the message and leaves the text;
// nothing escapes into the event loop, whichever way the command came.
TEST_F(EditorInputKeys, AnEditThatRunsOutOfMemoryEndsWithAMessage)
{
    // Read always fails; SetText fails only when takesText is false. The selection clipboard is
    // given true, so that selecting text cannot raise an error of its own and only the middle
    // click's Read fails.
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
        // The selection gives Ctrl+C something to copy and Ctrl+V something to replace. If the
        // paste removed "ab" before reading the clipboard, the text would end as "c" instead of
        // "abc".
        loadMarked(editor.Model(), "^ab|c");
        run();
        EXPECT_EQ(editor.Model().Text(), "abc");
        EXPECT_EQ(dialogs.shown(), (std::vector<ShownDialog> { { Shown::Error, message } }));
    }
    // Both clipboards are locals of this test, while the editor belongs to the fixture and
    // outlives them, so it must let go of them here.
    editor.SetSelectionClipboard(nullptr);
    editor.Model().SetClipboard(nullptr);
}

TEST_F(EditorInputKeys, UndoAndRedoKeysTakeBackAndRedoTyping)
{
    const std::pair<QKeyCombination, QKeyCombination> pairs[] = {
        { kAlt | Qt::Key_Backspace, kAltShift | Qt::Key_Backspace },
        { kCtrl | Qt::Key_Z, kCtrlShift | Qt::Key_Z },
    };
    for (const auto& [undo, redo] : pairs) {
        SCOPED_TRACE(QKeySequence(undo).toString().toStdString());
        loadMarked(editor.Model(), "ab|");
        // Two key clicks, yet one undo below takes back both letters: typing in a row counts as
        // one step.
        QTest::keyClicks(&editor, "cd");
        ASSERT_EQ(marked(editor.Model()), "abcd|");
        press(editor, undo);
        EXPECT_EQ(marked(editor.Model()), "ab|");
        press(editor, redo);
        EXPECT_EQ(marked(editor.Model()), "abcd|");
    }
}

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
        // Starts each case in a mode other than the one expected, since a key that did nothing
        // would otherwise pass.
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
        press(editor, kCtrlShift | static_cast<Qt::Key>(Qt::Key_0 + digit));
        EXPECT_EQ(editor.Model().BookmarkLine(digit), digit);
    }
    for (int digit = 0; digit < 10; ++digit) {
        editor.Model().SetCaret({ 11, 5 });
        press(editor, kCtrl | static_cast<Qt::Key>(Qt::Key_0 + digit));
        EXPECT_EQ(editor.Model().Caret(), (TextPos { digit, 1 })) << digit;
    }
}

// X11 reports Ctrl+Shift+1 as Ctrl+Shift+"!", and so on along the US layout.
TEST_F(EditorInputKeys, CtrlShiftDigitArrivingAsItsShiftedSymbolSetsTheBookmark)
{
    // clang-format off
    const Qt::Key symbols[] = {
        Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_At, Qt::Key_NumberSign, Qt::Key_Dollar,
        Qt::Key_Percent, Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk, Qt::Key_ParenLeft,
    };
    // clang-format on
    editor.Model().SetText(numberedLines(12));
    for (int digit = 0; digit < 10; ++digit) {
        editor.Model().SetCaret({ digit + 1, 0 });
        press(editor, kCtrlShift | symbols[digit]);
        EXPECT_EQ(editor.Model().BookmarkLine(digit), digit + 1) << digit;
    }
    // The symbols are printable characters, so this makes sure that none of them was typed into
    // the text as well.
    EXPECT_EQ(editor.Model().Text(), numberedLines(12));
}

} // namespace
