// The editor as a screen reader reads it: its text, the caret and the
// selection in QString offsets over a text with characters of two, three and
// four UTF-8 bytes, a line break counting as one character.

#include "ShownEditor.h"
#include "TextFile.h"
#include "TextSearch.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

#include <ostream>
#include <vector>

namespace {

// "a é €", "𝄞 x", an empty line, "end": in UTF-16 units the lines start at
// 0, 4, 8 and 9, and 𝄞 takes two of them.
const char* const kText = "a\xC3\xA9\xE2\x82\xAC\n\xF0\x9D\x84\x9Ex\n\nend";
// Line by line with the breaks: 4 + 4 + 1 + 3 units. As an offset it is the end of the text, a
// valid place for the caret but with no character at it.
constexpr int kCount = 12;

// Sets the editor's model beside the accessible interface that Qt hands to screen readers. A test
// changes one side and reads the other, which checks the conversion both ways: the model counts a
// line and a byte column in UTF-8, the interface one offset in UTF-16 units over the whole text.
class EditorAccessibleTest : public ShownEditor {
protected:
    void SetUp() override
    {
        ShownEditor::SetUp();
        editor.Model().SetText(kText);
        // Qt keeps the interface in its own cache, so these pointers are borrowed and must not be
        // deleted. A failed ASSERT in SetUp skips the test body, which is why the tests use them
        // unchecked.
        face = QAccessible::queryAccessibleInterface(&editor);
        ASSERT_TRUE(face);
        text = face->textInterface();
        ASSERT_TRUE(text);
    }

    QAccessibleInterface* face = nullptr;
    QAccessibleTextInterface* text = nullptr;
};

QString utf8(const char* bytes) { return QString::fromUtf8(bytes); }

TEST_F(EditorAccessibleTest, IsAnEditableMultiLineTextNamedAsSet)
{
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_TRUE(face->state().multiLine);
    EXPECT_TRUE(face->state().editable);
    editor.setAccessibleName(QStringLiteral("page.html"));
    EXPECT_EQ(face->text(QAccessible::Name), "page.html");
    // The same interface is asked again, so its state has to be worked out at each query, not when
    // it was made.
    editor.Model().SetReadOnly(true);
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_FALSE(face->state().editable);
}

TEST_F(EditorAccessibleTest, GivesAnyStretchOfTheTextInQStringOffsets)
{
    EXPECT_EQ(text->characterCount(), kCount);
    // An end of -1 means the end of the text, and offsets past it are cut back: 11 to 40 gives the
    // last `d`, 40 to 50 nothing.
    const struct {
        int start;
        int end;
        const char* expected;
    } cases[] = {
        { 0, kCount, kText },
        { 0, -1, kText },
        { 1, 2, "\xC3\xA9" },
        { 2, 4, "\xE2\x82\xAC\n" },
        { 4, 6, "\xF0\x9D\x84\x9E" },
        { 6, 10, "x\n\ne" },
        { 9, kCount, "end" },
        { 5, 5, "" },
        { 11, 40, "d" },
        { 40, 50, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(text->text(c.start, c.end), utf8(c.expected)) << c.start << ".." << c.end;
}

TEST_F(EditorAccessibleTest, TellsAndPutsTheCaretAsAnOffset)
{
    const struct {
        TextPos caret;
        int offset;
    } cases[] = {
        { { 0, 0 }, 0 },
        { { 0, 3 }, 2 }, // after é
        { { 0, 6 }, 3 }, // the line's end, before its break
        { { 1, 4 }, 6 }, // after 𝄞
        { { 2, 0 }, 8 },
        { { 3, 3 }, kCount },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        editor.Model().SetCaret(c.caret);
        EXPECT_EQ(text->cursorPosition(), c.offset);
        // Moving the caret away first makes sure that setCursorPosition has to bring it back.
        editor.Model().SetCaret({ 0, 0 });
        text->setCursorPosition(c.offset);
        EXPECT_EQ(editor.Model().Caret(), c.caret);
    }
    text->setCursorPosition(5); // inside 𝄞: at its start
    EXPECT_EQ(editor.Model().Caret(), (TextPos { 1, 0 }));
    // Past the end, the caret stops at the end of the last line.
    text->setCursorPosition(kCount + 5);
    EXPECT_EQ(editor.Model().Caret(), (TextPos { 3, 3 }));
}

TEST_F(EditorAccessibleTest, TellsAndSetsTheSelectionAsSelectionZero)
{
    EXPECT_EQ(text->selectionCount(), 0);
    int start = -1;
    int end = -1;
    // The same stretch selected forwards and backwards: the interface reports it from low to high,
    // whichever end holds the caret.
    for (const auto& [anchor, caret] : { std::pair { TextPos { 0, 1 }, TextPos { 1, 4 } }, std::pair { TextPos { 1, 4 }, TextPos { 0, 1 } } }) {
        editor.Model().Select(anchor, caret);
        ASSERT_EQ(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(1, 6));
    }
    editor.Model().SetSelectionMode(SelectionMode::Line);
    editor.Model().Select({ 1, 1 }, { 2, 0 });
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(4, 9)) << "whole lines, with their breaks";
    editor.Model().SetSelectionMode(SelectionMode::Normal);

    text->setSelection(0, 2, 10);
    EXPECT_EQ(editor.Model().Anchor(), (TextPos { 0, 3 }));
    EXPECT_EQ(editor.Model().Caret(), (TextPos { 3, 1 }));
    EXPECT_EQ(QString::fromStdString(editor.Model().SelectedText()), utf8("\xE2\x82\xAC\n\xF0\x9D\x84\x9Ex\n\ne"));
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
}

TEST_F(EditorAccessibleTest, GivesTheCharacterWordOrLineAtBeforeAndAfterAnOffset)
{
    enum Where {
        At,
        Before,
        After
    };
    const struct {
        Where where;
        int offset;
        QAccessible::TextBoundaryType boundary;
        const char* expected;
        int start;
        int end;
    } cases[] = {
        { At, 1, QAccessible::CharBoundary, "\xC3\xA9", 1, 2 },
        { At, 5, QAccessible::CharBoundary, "\xF0\x9D\x84\x9E", 4, 6 },
        { At, 5, QAccessible::LineBoundary, "\xF0\x9D\x84\x9Ex\n", 4, 8 },
        { At, 10, QAccessible::WordBoundary, "end", 9, 12 },
        { At, 8, QAccessible::LineBoundary, "\n", 8, 9 },
        { At, kCount, QAccessible::LineBoundary, "", -1, -1 },
        { Before, 4, QAccessible::LineBoundary, "a\xC3\xA9\xE2\x82\xAC\n", 0, 4 },
        { Before, 2, QAccessible::LineBoundary, "", -1, -1 },
        { Before, 6, QAccessible::CharBoundary, "\xF0\x9D\x84\x9E", 4, 6 },
        { After, 0, QAccessible::LineBoundary, "\xF0\x9D\x84\x9Ex\n", 4, 8 },
        { After, 9, QAccessible::LineBoundary, "", -1, -1 },
        { After, 4, QAccessible::CharBoundary, "x", 6, 7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where << " " << c.offset << " by " << c.boundary);
        // Starting from 0 shows that a call without a result really writes -1 to both.
        int start = 0;
        int end = 0;
        const QString piece = c.where == At ? text->textAtOffset(c.offset, c.boundary, &start, &end)
            : c.where == Before             ? text->textBeforeOffset(c.offset, c.boundary, &start, &end)
                                            : text->textAfterOffset(c.offset, c.boundary, &start, &end);
        EXPECT_EQ(piece, utf8(c.expected));
        EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end));
    }
}

// The offsets follow every change of the text and of the encoding.
TEST_F(EditorAccessibleTest, FollowsEditsAndTheEncoding)
{
    EXPECT_EQ(text->characterCount(), kCount);
    editor.Model().SetCaret({ 0, 0 });
    press(editor, Qt::Key_Return);
    EXPECT_EQ(text->characterCount(), kCount + 1);
    EXPECT_EQ(text->cursorPosition(), 1);
    // The new break at the start moved 𝄞 from 4 to 5.
    EXPECT_EQ(text->text(5, 7), utf8("\xF0\x9D\x84\x9E"));

    editor.Model().SetText("\xC3\xA9\nx");
    EXPECT_EQ(text->text(0, -1), utf8("\xC3\xA9\nx"));
    editor.Model().SetEncoding(Encoding::Windows1252);
    EXPECT_EQ(text->characterCount(), 4);
    EXPECT_EQ(text->text(0, -1), utf8("\xC3\x83\xC2\xA9\nx"));
    editor.Model().SetCaret({ 1, 1 });
    EXPECT_EQ(text->cursorPosition(), 4);
}

// A point on a character's cell gives its offset, and the cell is where it is drawn.
TEST_F(EditorAccessibleTest, MapsOffsetsToCellsAndBack)
{
    for (const int offset : { 0, 2, 6, 10 }) {
        SCOPED_TRACE(offset);
        const QRect cell = text->characterRect(offset);
        EXPECT_EQ(cell.size(), QSize(editor.Cells().Width(), editor.Cells().Height()));
        EXPECT_EQ(text->offsetAtPoint(cell.topLeft() + QPoint(1, cell.height() / 2)), offset);
    }
}

} // namespace

namespace {

// What a screen reader is told of a change of the text.
struct TextEvent {
    QAccessible::Event type;
    int position;
    QString removed;
    QString inserted;
    bool operator==(const TextEvent&) const = default;
};

void PrintTo(const TextEvent& event, std::ostream* out)
{
    *out << (event.type == QAccessible::TextInserted ? "insert" : event.type == QAccessible::TextRemoved ? "remove"
                                                                                                         : "update")
         << " at "
         << event.position << " \"" << event.removed.toStdString() << "\" -> \"" << event.inserted.toStdString() << "\"";
}

// Shared by the recorder, a free function, and the tests. Loading a text is recorded too, so tests
// clear this just before the step they check.
std::vector<TextEvent> told;

void recordTextEvent(QAccessibleEvent* event)
{
    // The type decides which event class the cast may name. Other events, such as caret moves, are
    // dropped, so the expected lists hold text changes alone.
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        told.push_back({ event->type(), insert->changePosition(), {}, insert->textInserted() });
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
        told.push_back({ event->type(), remove->changePosition(), remove->textRemoved(), {} });
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        told.push_back({ event->type(), update->changePosition(), update->textRemoved(), update->textInserted() });
        break;
    }
    default:
        break;
    }
}

TextEvent inserted(int position, const char* text) { return { QAccessible::TextInserted, position, {}, utf8(text) }; }
TextEvent removed(int position, const char* text) { return { QAccessible::TextRemoved, position, utf8(text), {} }; }
TextEvent updated(int position, const QString& before, const QString& after) { return { QAccessible::TextUpdated, position, before, after }; }

// The events of every change of the text, as a screen reader that listens gets them.
class EditorTextEvents : public ShownEditor {
protected:
    void SetUp() override
    {
        ShownEditor::SetUp();
        // The sink is replaced after the base has set up the editor, and TearDown puts the earlier
        // one back, so no other test records into `told`.
        previous = setAccessibleEventSink({ &listens, &recordTextEvent });
        told.clear();
    }
    void TearDown() override
    {
        setAccessibleEventSink(previous);
        ShownEditor::TearDown();
    }

    static bool listens() { return true; }
    static bool listensNot() { return false; }
    AccessibleEventSink previous {};
};

TEST_F(EditorTextEvents, EachEditTellsWhatItInsertedAndRemovedAtItsOffset)
{
    // In `before`, `|` marks the caret and `^` the other end of a selection. Offsets are those at
    // the moment of the event: after 𝄞, two units long, `a` goes in at 2 and `b` at 3. Pasting
    // over a selection takes two events at one offset, the removal first.
    const struct {
        const char* name;
        const char* before;
        std::vector<QKeyCombination> keys;
        std::vector<TextEvent> expected;
    } cases[] = {
        { "Typing", "\xF0\x9D\x84\x9E|x", { Qt::Key_A, Qt::Key_B }, { inserted(2, "a"), inserted(3, "b") } },
        { "Backspace", "a\n\xC3\xA9|z", { Qt::Key_Backspace }, { removed(2, "\xC3\xA9") } },
        { "DeleteOfASelection", "\xE2\x82\xAC^a\nb|c", { Qt::Key_Delete }, { removed(1, "a\nb") } },
        { "LineJoin", "ab\n|cd", { Qt::Key_Backspace }, { removed(2, "\n") } },
        { "PasteOfTwoLines", "\xF0\x9D\x84\x9E|", { kCtrl | Qt::Key_V }, { inserted(2, "one\ntwo") } },
        { "PasteOverASelection", "x^ab|y", { kCtrl | Qt::Key_V }, { removed(1, "ab"), inserted(1, "one\ntwo") } },
        { "Cut", "x^a\nb|y", { kCtrl | Qt::Key_X }, { removed(1, "a\nb") } },
        { "UndoAndRedo", "\xC3\xA9|", { Qt::Key_A, kCtrl | Qt::Key_Z, kCtrlShift | Qt::Key_Z }, { inserted(1, "a"), removed(1, "a"), inserted(1, "a") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadMarked(editor.Model(), c.before);
        // Set anew for each case, because Cut replaces the clipboard's content.
        QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
        told.clear();
        for (const QKeyCombination key : c.keys)
            press(editor, key);
        EXPECT_EQ(told, c.expected);
    }
}

// A CR LF file: a break of either form counts as one character.
TEST_F(EditorTextEvents, ALineBreakIsOneCharacterWhateverItsBytes)
{
    editor.Model().AdoptText(splitText("ab\r\ncd"));
    editor.Model().SetCaret({ 0, 1 });
    told.clear();
    press(editor, Qt::Key_Return);
    editor.Model().SetCaret({ 2, 0 });
    press(editor, Qt::Key_Backspace);
    // Return splits `ab` at 1, which leaves `a`, `b` and `cd`; the old CR LF then lies at 3 and is
    // told as one `\n`.
    EXPECT_EQ(told, (std::vector { inserted(1, "\n"), removed(3, "\n") }));
}

TEST_F(EditorTextEvents, ANewTextIsOneChangeOfTheWholeText)
{
    editor.Model().SetText("old\ntext");
    editor.Model().SetText("\xC3\xA9");
    editor.Model().ClearWhole();
    // The kind follows from what was there: from empty to text is an insertion, from text to text
    // an update, from text to empty a removal.
    EXPECT_EQ(told, (std::vector { inserted(0, "old\ntext"), updated(0, QStringLiteral("old\ntext"), utf8("\xC3\xA9")), removed(0, "\xC3\xA9") }));
}

// A change too long to copy into an event is told without its text, once for
// the whole operation; the next operation is told in full again.
TEST_F(EditorTextEvents, ALongChangeIsToldWithoutItsText)
{
    const std::string line(std::size_t { 40 } << 10, 'x');
    editor.Model().SetText(line + "\n" + line + "\n" + line + "\nend");
    EXPECT_EQ(told, (std::vector { updated(0, {}, {}) })) << "the new text is too long";
    editor.Model().SetCaret({ 1, 0 });
    press(editor, kShift | Qt::Key_Down);
    press(editor, kShift | Qt::Key_Down);
    told.clear();
    press(editor, Qt::Key_Delete);
    EXPECT_EQ(told, (std::vector { updated(40 * 1024 + 1, {}, {}) }));
    told.clear();
    press(editor, Qt::Key_A);
    EXPECT_EQ(told, (std::vector { inserted(40 * 1024 + 1, "a") }));
}

TEST_F(EditorTextEvents, ReplaceAllTellsEachReplacement)
{
    editor.Model().SetText("a-a\n-a");
    told.clear();
    editor.Model().SearchText("a", "\xC3\xA9\xC3\xA9", soReplaceAll | soWrapAround);
    // Each replacement makes the text one unit longer, and positions count in the text as changed
    // so far: the matches at 0, 2 and 5 are told at 0, 3 and 7.
    EXPECT_EQ(told, (std::vector { updated(0, "a", utf8("\xC3\xA9\xC3\xA9")), updated(3, "a", utf8("\xC3\xA9\xC3\xA9")), updated(7, "a", utf8("\xC3\xA9\xC3\xA9")) }));

    // Thousands of replacements are not told one by one.
    editor.Model().SetText(std::string(300, 'a'));
    told.clear();
    editor.Model().SearchText("a", "b", soReplaceAll | soWrapAround);
    // Of 300 replacements the first 256 are told in full, at 0 to 255; one update without text, at
    // 256, stands for the other 44.
    ASSERT_EQ(told.size(), 257u);
    EXPECT_EQ(told[255], updated(255, "a", "b"));
    EXPECT_EQ(told[256], updated(256, {}, {}));
}

TEST_F(EditorTextEvents, NothingIsToldWhileNoScreenReaderListens)
{
    // The recorder stays in place, so `told` remains empty only if the first function is asked
    // before events are sent.
    setAccessibleEventSink({ &listensNot, &recordTextEvent });
    press(editor, Qt::Key_A);
    editor.Model().SetText("new");
    EXPECT_TRUE(told.empty());
}

} // namespace
