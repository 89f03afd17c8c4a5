// Typing on the shown editor widget: characters as keys and from input methods,
// each typed as its Windows-1252 byte, and nothing typed while read-only.

#include "ShownEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>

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

TEST_F(EditorInputTyping, CharactersAreTypedAsTheirWindows1252Byte)
{
    editor.Model().SetEncoding(Encoding::Windows1252);
    struct Case {
        QString typed;
        const char* after; // the same as before when the character has no 8-bit form
    };
    const Case cases[] = {
        { QString(QChar(0x20AC)), "a\x80|b" },             // euro sign
        { QString(QChar(0x2122)), "a\x99|b" },             // trade mark sign
        { QString(QChar(0x00E9)), "a\xE9|b" },             // Latin-1 itself
        { QString(QChar(0x03A9)), "a|b" },                 // Greek capital omega
        { QString::fromUtf8("\xF0\x9F\x98\x80"), "a|b" }, // an emoji, two UTF-16 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        loadMarked(editor.Model(), "a|b");
        typeAsKey(c.typed);
        EXPECT_EQ(marked(editor.Model()), c.after);
    }
}

TEST_F(EditorInputTyping, InputMethodTextIsTypedInWindows1252)
{
    editor.Model().SetEncoding(Encoding::Windows1252);
    loadMarked(editor.Model(), "a|b");
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8("\xE2\x82\xAC\xCE\xA9\xC3\xA9")); // euro, omega, e acute
    QApplication::sendEvent(&editor, &event);
    EXPECT_EQ(marked(editor.Model()), "a\x80\xE9|b");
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
