// Typing on the shown editor widget: characters as keys and from input methods,
// each typed as its bytes in the document's encoding, and nothing typed while
// read-only.

#include "ScriptedDialogs.h"
#include "ShownEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <string_view>
#include <vector>

namespace {

class EditorInputTyping : public ShownEditor {
protected:
    // Sends `text` as one key press, as a keyboard layout gives a character.
    void typeAsKey(const QString& text)
    {
        QKeyEvent pressEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&editor, &pressEvent);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&editor, &release);
    }
};

TEST_F(EditorInputTyping, CharactersInsertAtTheCaret)
{
    loadMarked(editor.Model(), "ab|cd");
    QTest::keyClicks(&editor, "x Y.");
    EXPECT_EQ(marked(editor.Model()), "abx Y.|cd");
}

TEST_F(EditorInputTyping, CharactersReplaceInOverwriteModeAndRunOnPastTheLineEnd)
{
    loadMarked(editor.Model(), "a|bc\nd");
    press(editor, Qt::Key_Insert);
    QTest::keyClicks(&editor, "XYZ");
    EXPECT_EQ(marked(editor.Model()), "aXYZ|\nd");
}

TEST_F(EditorInputTyping, CtrlWithAnUnboundLetterTypesNothing)
{
    loadMarked(editor.Model(), "a|b");
    press(editor, kCtrl | Qt::Key_B);
    EXPECT_EQ(marked(editor.Model()), "a|b");
}

// A character the document's encoding has no bytes for beeps and writes nothing.
TEST_F(EditorInputTyping, CharactersAreTypedAsTheirBytesInTheDocumentsEncoding)
{
    struct Case {
        Encoding encoding;
        QString typed;
        const char* after; // the same as before when the character has no 8-bit form
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const Case cases[] = {
        { Encoding::Windows1252, QString(QChar(0x20AC)), "a\x80|b" }, // euro sign
        { Encoding::Windows1252, QString(QChar(0x2122)), "a\x99|b" }, // trade mark sign
        { Encoding::Windows1252, QString(QChar(0x00E9)), "a\xE9|b" }, // Latin-1 itself
        { Encoding::Windows1252, QString(QChar(0x03A9)), "a|b" },     // Greek capital omega
        { Encoding::Windows1252, emoji, "a|b" },
        { Encoding::Utf8, QString(QChar(0x00E9)), "a\xC3\xA9|b" },
        { Encoding::Utf8, QString(QChar(0x20AC)), "a\xE2\x82\xAC|b" },
        { Encoding::Utf8, QString(QChar(0x65E5)), "a\xE6\x97\xA5|b" }, // a CJK ideograph
        { Encoding::Utf8, emoji, "a\xF0\x9F\x98\x80|b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ScriptedDialogs dialogs;
        loadMarked(editor.Model(), "a|b");
        editor.Model().SetEncoding(c.encoding);
        typeAsKey(c.typed);
        EXPECT_EQ(marked(editor.Model()), c.after);
        const bool written = std::string_view(c.after) != "a|b";
        EXPECT_EQ(dialogs.shown(), written ? std::vector<ShownDialog> {} : std::vector<ShownDialog> { { Shown::Beep } });
    }
}

TEST_F(EditorInputTyping, InputMethodTextIsTypedInTheDocumentsEncoding)
{
    const struct {
        Encoding encoding;
        const char* after;
        std::size_t beeps;
    } cases[] = {
        { Encoding::Windows1252, "a\x80\xE9|b", 1 },
        { Encoding::Utf8, "a\xE2\x82\xAC\xCE\xA9\xC3\xA9|b", 0 },
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        loadMarked(editor.Model(), "a|b");
        editor.Model().SetEncoding(c.encoding);
        QInputMethodEvent event;
        event.setCommitString(QString::fromUtf8("\xE2\x82\xAC\xCE\xA9\xC3\xA9")); // euro, omega, e acute
        QApplication::sendEvent(&editor, &event);
        EXPECT_EQ(marked(editor.Model()), c.after);
        EXPECT_EQ(dialogs.shown().size(), c.beeps);
    }
}

TEST_F(EditorInputTyping, ReadOnlyRefusesTypingAndEditingKeys)
{
    loadMarked(editor.Model(), "a^b|c");
    editor.Model().SetReadOnly(true);
    QGuiApplication::clipboard()->setText("pasted");
    QTest::keyClicks(&editor, "xy");
    for (const QKeyCombination key : { QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Delete), QKeyCombination(Qt::Key_Backspace),
             kCtrl | Qt::Key_V, kCtrl | Qt::Key_X, kCtrl | Qt::Key_Y })
        press(editor, key);
    EXPECT_EQ(editor.Model().Text(), "abc");
    EXPECT_FALSE(editor.Model().DirtyFlag());
}

} // namespace
