// Find, Find next, Replace and Replace All of the main window, through the
// find and replace dialogs' own buttons; what is selected, what is replaced,
// and the beep and message when nothing is.

#include "MainWindowFixture.h"

#include "FindDialogs.h"
#include "TextSearch.h"

#include <QFile>
#include <QPushButton>
#include <QStatusBar>

#include <vector>

namespace {

class SearchCommandsTest : public MainWindowTest {
protected:
    // The caret is set last because its line and byte count in the new text. The document made
    // here becomes the active one, which the dialogs' commands work on, and the model returned
    // belongs to it.
    EditorModel& documentWith(const char* text, TextPos caret, Encoding encoding = Encoding::Windows1252)
    {
        EditorModel& model = newDocument().edit_hl->Model();
        model.SetEncoding(encoding);
        model.SetText(text);
        model.SetCaret(caret);
        return model;
    }

    // By the caption as shown, without its access letter's marker.
    static void press(QWidget& dialog, const QString& caption)
    {
        // A failed ASSERT or FAIL leaves only this function, not the test that called it: the
        // checks after a press still run and may fail as well.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (QString(button->text()).remove('&') == caption) {
                ASSERT_TRUE(button->isEnabled()) << caption.toStdString();
                button->click();
                return;
            }
        FAIL() << "no button " << caption.toStdString();
    }

    // The options replace the dialog's earlier ones as a whole. Without frDown in them the search
    // goes up, so a downward search has to name it.
    void find(const QString& text, TFindOptions options)
    {
        form->FindDlg1->SetFindText(text);
        form->FindDlg1->SetOptions(options);
        press(*form->FindDlg1, "Find Next");
    }

    // The button's caption picks the command: "Find Next", "Replace" or "Replace All". The options
    // default to none, not even frDown, and the tests below show all three going down from the
    // caret all the same.
    void replace(const QString& text, const QString& by, const char* button, TFindOptions options = 0)
    {
        form->ReplaceDlg1->SetFindText(text);
        form->ReplaceDlg1->SetOptions(options);
        form->ReplaceDlg1->SetReplaceText(by);
        press(*form->ReplaceDlg1, button);
    }

    // The beep, then the message.
    static std::vector<ShownDialog> complaint(const QString& message)
    {
        // Compared as a whole list: a message without its beep, the two in the other order, or a
        // further dialog makes the check fail.
        return { { .kind = Shown::Beep }, { .kind = Shown::Message, .text = message } };
    }
};

// Anchor and caret are kept apart instead of as start and end, so the same text selected upwards
// and downwards compares as different. That is how the tests see which way a search went.
struct Selected {
    TextPos anchor, caret;
    bool operator==(const Selected&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages: the first
// match of "two" downwards reads 0:4..0:7 instead of a dump of bytes.
void PrintTo(const Selected& s, std::ostream* out)
{
    *out << s.anchor.line << ':' << s.anchor.byte << ".." << s.caret.line << ':' << s.caret.byte;
}

Selected selectionOf(const EditorModel& model) { return { model.Anchor(), model.Caret() }; }

TEST_F(SearchCommandsTest, FindWalksTheMatchesEitherWayThenReportsNotFound)
{
    // In "one two one two" the matches stand at bytes 4 to 7 and 12 to 15, and on the second line
    // at 0 to 3. The upward case starts at 1:4, behind the "!", and meets the same three in
    // reverse.
    const struct {
        const char* name;
        TFindOptions options;
        TextPos start;
        std::vector<Selected> matches;
    } cases[] = {
        { "down", frDown, { 0, 0 }, { { { 0, 4 }, { 0, 7 } }, { { 0, 12 }, { 0, 15 } }, { { 1, 0 }, { 1, 3 } } } },
        // Upwards the caret stands at the match's start.
        { "up", 0, { 1, 4 }, { { { 1, 3 }, { 1, 0 } }, { { 0, 15 }, { 0, 12 } }, { { 0, 7 }, { 0, 4 } } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel& model = documentWith("one two one two\ntwo!", c.start);
        for (const Selected& expected : c.matches) {
            // Nothing moves the caret between the calls: each search has to go on from the
            // selection the one before it left.
            find("two", c.options);
            EXPECT_EQ(selectionOf(model), expected);
        }
        EXPECT_TRUE(newlyShown().empty());
        // One search more than there are matches. It has to complain and leave the last match
        // selected, neither starting over nor dropping the selection.
        find("two", c.options);
        EXPECT_EQ(newlyShown(), complaint("Search string 'two' not found!"));
        EXPECT_EQ(selectionOf(model), c.matches.back());
    }
}

TEST_F(SearchCommandsTest, MatchCaseAndWholeWordReachTheSearch)
{
    // Each pair runs on one text, and the option moves the match. "One one" gives 0 to 3, or 4 to
    // 7 with the case matched; "bones one" gives 1 to 4 inside "bones", or 6 to 9 as a whole word.
    const struct {
        const char* name;
        TFindOptions options;
        const char* text;
        Selected first;
    } cases[] = {
        { "any case", frDown, "One one", { { 0, 0 }, { 0, 3 } } },
        { "match case", frDown | frMatchCase, "One one", { { 0, 4 }, { 0, 7 } } },
        { "part of a word", frDown, "bones one", { { 0, 1 }, { 0, 4 } } },
        { "whole word", frDown | frWholeWord, "bones one", { { 0, 6 }, { 0, 9 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel& model = documentWith(c.text, { 0, 0 });
        find("one", c.options);
        EXPECT_EQ(selectionOf(model), c.first);
    }
    EXPECT_TRUE(newlyShown().empty());
}

TEST_F(SearchCommandsTest, FindNextSearchesDownwardsWhateverTheDialogSaid)
{
    // The caret stands between the two matches, so the direction decides: upwards would select 0
    // to 3, downwards selects 8 to 11. The dialog is set to up first, and F3 turns its option to
    // down for good.
    EditorModel& model = documentWith("two one two", { 0, 4 });
    TCustomEditor* editor = form->ActiveDocument()->edit_hl;
    form->FindDlg1->SetFindText("two");
    form->FindDlg1->SetOptions(0); // up
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(selectionOf(model), (Selected { { 0, 8 }, { 0, 11 } }));
    EXPECT_TRUE(form->FindDlg1->Options() & frDown);

    // From the menu, with the focus elsewhere: it comes back to the editor.
    editor->clearFocus();
    // Without this the last check would prove nothing, as the editor could have had the focus all
    // along.
    ASSERT_NE(form->focusWidget(), editor);
    form->Findnext1Click();
    EXPECT_EQ(newlyShown(), complaint("Search string 'two' not found!"));
    EXPECT_EQ(form->focusWidget(), editor);
}

// A search right after a match never finds that match again, whichever way
// either search went.
TEST_F(SearchCommandsTest, TurningRoundAfterAMatchFindsTheOneBeyondIt)
{
    // "two" stands at 0, 8 and 16, and the caret starts at 14. Down selects 16 to 19 with the
    // caret at 19; turning up from there must pass over that match and take the one at 8. Up first
    // selects the one at 8, and F3 then has to go on to 16.
    const struct {
        const char* name;
        TFindOptions first;
        bool thenFindNext; // F3, else Find Next with the direction turned round
        Selected second;
    } cases[] = {
        { "up after down", frDown, false, { { 0, 11 }, { 0, 8 } } },
        { "F3 after up", 0, true, { { 0, 16 }, { 0, 19 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel& model = documentWith("two one two one two", { 0, 14 });
        find("two", c.first);
        ASSERT_EQ(model.SelectedText(), "two");
        if (c.thenFindNext)
            QTest::keyClick(form->ActiveDocument()->edit_hl, Qt::Key_F3);
        else
            find("two", c.first ^ frDown);
        EXPECT_EQ(selectionOf(model), c.second);
        EXPECT_TRUE(newlyShown().empty());
    }
}

// F3's row of the Help page says what the test above shows.
TEST_F(SearchCommandsTest, TheHelpPageSaysFindNextSearchesDown)
{
    QFile file(QStringLiteral(":/help/tintpad.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Runs of white space become single blanks, so a phrase that is broken over two lines of the
    // page is still found.
    const QString page = QString::fromUtf8(file.readAll()).simplified();
    const qsizetype key = page.indexOf(QStringLiteral("<kbd>F3</kbd>"));
    ASSERT_GE(key, 0);
    // Cuts the text from the key to the end of its table row, so that the words of another key's
    // row can't decide the checks.
    const QString row = page.mid(key, page.indexOf(QStringLiteral("</tr>"), key) - key);
    EXPECT_TRUE(row.contains(QStringLiteral("direction to Down"))) << row.toStdString();
    EXPECT_FALSE(row.contains(QStringLiteral("same direction"))) << row.toStdString();
}

TEST_F(SearchCommandsTest, ATextNoDocumentByteStandsForIsNotFound)
{
    // The "?" is there as a trap: a conversion that writes "?" for a character it has no byte for
    // would find it at byte 1.
    documentWith("a?b", { 0, 0 });
    find(QString::fromUtf8("\u0101"), frDown); // no Windows-1252 form
    EXPECT_EQ(newlyShown(), complaint(QString::fromUtf8("Search string '\u0101' not found!")));
}

// The dialogs' texts reach the document as its own bytes, in either encoding.
TEST_F(SearchCommandsTest, AccentedTextsAreFoundAndWrittenInTheDocumentsEncoding)
{
    // The text has a capital É and the search a small é, so the case has to be folded beyond ASCII
    // in both encodings. The euro sign in the replacement is the single byte 80 in Windows-1252
    // and the three bytes E2 82 AC in UTF-8.
    const struct {
        Encoding encoding;
        const char* text;
        const char* found;
        const char* after;
    } cases[] = {
        { Encoding::Windows1252, "un caf\xC9 \xE0 Paris", "caf\xC9", "un th\xE9 \x80 Paris" },
        { Encoding::Utf8, "un caf\xC3\x89 \xC3\xA0 Paris", "caf\xC3\x89", "un th\xC3\xA9 \xE2\x82\xAC Paris" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found);
        EditorModel& model = documentWith(c.text, { 0, 0 }, c.encoding);
        find(QString::fromUtf8("caf\u00E9"), frDown);
        EXPECT_EQ(model.SelectedText(), c.found);
        // Find left "cafÉ" selected, which is not a match of the longer text searched next. From
        // the caret behind it Replace All would miss the only match, so it goes back to the start.
        model.SetCaret({ 0, 0 });
        replace(QString::fromUtf8("caf\u00E9 \u00E0"), QString::fromUtf8("th\u00E9 \u20AC"), "Replace All");
        EXPECT_EQ(model.Text(), c.after);
        EXPECT_TRUE(newlyShown().empty());
    }
}

TEST_F(SearchCommandsTest, ReplaceChangesTheNextMatchOnly)
{
    // A second match is left over, and that is no reason for a message: one replacement is all
    // that "Replace" promises.
    EditorModel& model = documentWith("a cat and a cat", { 0, 0 });
    replace("cat", "dog", "Replace");
    EXPECT_EQ(model.Text(), "a dog and a cat");
    EXPECT_TRUE(newlyShown().empty());
}

// A replacement is written as typed or not at all: one character the document
// has no byte for stops both Replace and Replace All before they change anything.
TEST_F(SearchCommandsTest, AReplacementWithACharacterNoDocumentByteStandsForIsRefused)
{
    // Both buttons work on this one document, so the second pass also relies on the first having
    // left the text alone. The text does hold "cat": only the replacement can be the reason for
    // the refusal.
    EditorModel& model = documentWith("a cat and a cat", { 0, 0 });
    for (const char* button : { "Replace", "Replace All" }) {
        SCOPED_TRACE(button);
        replace("cat", QString::fromUtf8("d\u03A9g"), button);
        EXPECT_EQ(model.Text(), "a cat and a cat");
        EXPECT_FALSE(model.DirtyFlag());
        EXPECT_EQ(newlyShown(),
            (std::vector<ShownDialog> { { .kind = Shown::Beep },
                { .kind = Shown::Error,
                    .text = QString::fromUtf8(
                        "Cannot replace: the character \"\u03A9\" (U+03A9) has no form in this document's encoding.") } }));
    }
}

// What Find Next selected is what Replace replaces; the next match is then
// selected. A selection that is no match under the dialog's options leaves
// Replace to the next match from the caret, whose replacement it selects.
TEST_F(SearchCommandsTest, ReplaceTakesTheSelectedMatchThenSelectsTheNext)
{
    // In "part of a match" the selection ends at 4, inside the first "cat", so the search from
    // there takes the one at 6. With "no selection" the first "cat" is replaced and the new "dog",
    // 0 to 3, is selected, although another "cat" follows. After "the last match" there is nothing
    // to select, and the caret stands behind "dog" with anchor and caret both at 3.
    const struct {
        const char* name;
        const char* text;
        Selected before;
        TFindOptions options;
        const char* after;
        Selected selected;
    } cases[] = {
        { "selected match", "a cat\nCat", { { 0, 2 }, { 0, 5 } }, 0, "a dog\nCat", { { 1, 0 }, { 1, 3 } } },
        { "selected upwards", "a cat\nCat", { { 0, 5 }, { 0, 2 } }, 0, "a dog\nCat", { { 1, 0 }, { 1, 3 } } },
        { "other case under match case", "a Cat cat", { { 0, 2 }, { 0, 5 } }, frMatchCase, "a Cat dog",
            { { 0, 6 }, { 0, 9 } } },
        { "part of a word under whole word", "cats cat", { { 0, 0 }, { 0, 3 } }, frWholeWord, "cats dog",
            { { 0, 5 }, { 0, 8 } } },
        { "part of a match", "a cat cat", { { 0, 2 }, { 0, 4 } }, 0, "a cat dog", { { 0, 6 }, { 0, 9 } } },
        { "no selection", "cat cat", { { 0, 0 }, { 0, 0 } }, 0, "dog cat", { { 0, 0 }, { 0, 3 } } },
        { "the last match", "cat x", { { 0, 0 }, { 0, 3 } }, 0, "dog x", { { 0, 3 }, { 0, 3 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel& model = documentWith(c.text, { 0, 0 });
        // The caret is the second argument: "selected upwards" has it at the match's start, and
        // the match has to be recognised from either end.
        model.Select(c.before.anchor, c.before.caret);
        replace("cat", "dog", "Replace", c.options);
        EXPECT_EQ(model.Text(), c.after);
        EXPECT_EQ(selectionOf(model), c.selected);
        EXPECT_TRUE(newlyShown().empty());
    }
}

TEST_F(SearchCommandsTest, FindNextThenReplaceWalksTheMatchesAsShown)
{
    EditorModel& model = documentWith("cat\nCat", { 0, 0 });
    // Replace here would change the first match at once. Find Next first puts it on show, and the
    // step below then replaces just that one.
    replace("cat", "dog", "Find Next");
    EXPECT_EQ(model.SelectedText(), "cat");
    replace("cat", "dog", "Replace");
    EXPECT_EQ(model.Text(), "dog\nCat");
    // Takes the "Cat" that the replacement before it selected. No search is pressed in between.
    replace("cat", "dog", "Replace");
    EXPECT_EQ(model.Text(), "dog\ndog");
    EXPECT_TRUE(newlyShown().empty()) << "no message while a match was selected";
    // The selection is used up and nothing is left ahead, so only this fourth press complains.
    replace("cat", "dog", "Replace");
    EXPECT_EQ(newlyShown(), complaint("Search string 'cat' could not be replaced!"));
    form->Undo1Click();
    EXPECT_EQ(model.Text(), "dog\nCat") << "each replacement is one undo step";
}

TEST_F(SearchCommandsTest, ReplaceAllChangesEveryMatchAfterTheCaret)
{
    // The caret stands at the end of the first "cat", which therefore stays. The other three
    // change, the two on the next line included, and a single undo brings them all back.
    EditorModel& model = documentWith("cat cat\ncat cat", { 0, 3 });
    replace("cat", "dog", "Replace All");
    EXPECT_EQ(model.Text(), "cat dog\ndog dog");
    EXPECT_TRUE(newlyShown().empty());
    form->Undo1Click();
    EXPECT_EQ(model.Text(), "cat cat\ncat cat") << "one undo step";
}

// The match Find Next selected is the first of all, whichever way it was found.
TEST_F(SearchCommandsTest, ReplaceAllStartsAtTheSelectedMatch)
{
    // Both starts select the middle match, 4 to 7, but leave the caret at 7 going down and at 4
    // going up. Replacing from the caret alone would miss the middle one in the first case; the
    // first "cat" stays in both.
    const struct {
        const char* name;
        TFindOptions direction;
        TextPos start;
    } cases[] = {
        { "found downwards", frDown, { 0, 3 } },
        { "found upwards", 0, { 0, 8 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel& model = documentWith("cat cat cat", c.start);
        find("cat", c.direction);
        ASSERT_EQ(model.SelectedText(), "cat");
        replace("cat", "dog", "Replace All");
        EXPECT_EQ(model.Text(), "cat dog dog");
        EXPECT_TRUE(newlyShown().empty());
    }
}

TEST_F(SearchCommandsTest, ReplacingWhatOnlyStandsBeforeTheCaretReportsIt)
{
    for (const char* button : { "Replace", "Replace All" }) {
        SCOPED_TRACE(button);
        // Byte 12 is the end of the text, so the only match lies behind the caret. Neither button
        // may go round to it unless wrapping is asked for.
        EditorModel& model = documentWith("cat and more", { 0, 12 });
        replace("cat", "dog", button);
        EXPECT_EQ(model.Text(), "cat and more");
        EXPECT_EQ(newlyShown(), complaint("Search string 'cat' could not be replaced!"));
    }
}

TEST_F(SearchCommandsTest, TheReplaceDialogsFindNextOnlySelects)
{
    // The caret is inside the first "cat", so the next whole match is the one at 4.
    EditorModel& model = documentWith("cat cat", { 0, 1 });
    replace("cat", "dog", "Find Next");
    EXPECT_EQ(model.Text(), "cat cat");
    EXPECT_EQ(selectionOf(model), (Selected { { 0, 4 }, { 0, 7 } }));
}

TEST_F(SearchCommandsTest, EmptyTextsAreRefused)
{
    EditorModel& model = documentWith("text", { 0, 0 });
    // The handlers are called directly instead of through press, which insists on an enabled
    // button. FindDlg1Find serves both dialogs and takes the text from the one it is given.
    const struct {
        const char* name;
        void (*run)(TMainForm&);
        const char* message;
    } cases[] = {
        { "find", [](TMainForm& f) { f.FindDlg1Find(*f.FindDlg1); }, "Can't search for empty text!" },
        { "the replace dialog's find", [](TMainForm& f) { f.FindDlg1Find(*f.ReplaceDlg1); }, "Can't search for empty text!" },
        { "replace", [](TMainForm& f) { f.ReplaceDlg1Replace(); }, "Can't replace an empty text!" },
    };
    form->FindDlg1->SetFindText("");
    form->ReplaceDlg1->SetFindText("");
    // Only the text to look for is empty; with a replacement typed, the refusal can't be about
    // that.
    form->ReplaceDlg1->SetReplaceText("x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(*form);
        EXPECT_EQ(newlyShown(), complaint(c.message));
        EXPECT_EQ(model.Text(), "text");
    }
}

// Off, the search stops at the end as it always did; on, it goes on from the
// other end and the document's status bar says so.
TEST_F(SearchCommandsTest, WrapAroundGoesOnFromTheOtherEndAndSaysSo)
{
    // Down starts at 9, inside the last match, so nothing is left ahead and the search takes 0 to
    // 3 from the top. Up starts at 2, inside the first, and takes the last one from the end, with
    // the caret at its start, 8.
    const struct {
        const char* name;
        TFindOptions options;
        TextPos start;
        Selected found;
    } cases[] = {
        { "down", frDown | frWrapAround, { 0, 9 }, { { 0, 0 }, { 0, 3 } } },
        { "up", frWrapAround, { 0, 2 }, { { 0, 11 }, { 0, 8 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel& model = documentWith("two one two", c.start);
        find("two", c.options);
        EXPECT_EQ(selectionOf(model), c.found);
        EXPECT_EQ(form->ActiveDocument()->StatusBar->currentMessage(), "Search wrapped");
        EXPECT_TRUE(newlyShown().empty());
    }
    // The same text and start as the "down" case, without frWrapAround: the search complains, the
    // caret stays at 9 and the new document's status bar stays empty.
    EditorModel& model = documentWith("two one two", { 0, 9 });
    find("two", frDown);
    EXPECT_EQ(newlyShown(), complaint("Search string 'two' not found!"));
    EXPECT_EQ(selectionOf(model), (Selected { { 0, 9 }, { 0, 9 } }));
    EXPECT_EQ(form->ActiveDocument()->StatusBar->currentMessage(), "");
}

TEST_F(SearchCommandsTest, ARegularExpressionFindsAndReplacesWithItsGroups)
{
    EditorModel& model = documentWith("width=10 height=20", { 0, 0 });
    find("\\d+", frDown | frRegex);
    EXPECT_EQ(model.SelectedText(), "10");
    // The search left the caret behind "10", past the first pair. Replace All works from the
    // caret, so without this step "width=10" would stay.
    model.SetCaret({ 0, 0 });
    // "$1" and "$2" stand for the groups of each match on its own: "width" and "10" give "width:
    // 10px", "height" and "20" give "height: 20px".
    replace("(\\w+)=(\\d+)", "$1: $2px", "Replace All", frRegex);
    EXPECT_EQ(model.Text(), "width: 10px height: 20px");
    EXPECT_TRUE(newlyShown().empty());
}

// Each command that searches complains of the pattern alone, and changes nothing.
TEST_F(SearchCommandsTest, AnInvalidRegularExpressionIsABeepAndPcresWords)
{
    // The text holds the pattern letter for letter, so falling back to a plain search would find
    // or replace it and be noticed.
    EditorModel& model = documentWith("a(b", { 0, 0 });
    // This hides the fixture's function of the same name: the pattern's fault is shown as an
    // error, not as the plain message of a search that found nothing.
    const std::vector<ShownDialog> complaint = { { .kind = Shown::Beep },
        { .kind = Shown::Error, .text = "'a(b' is not a valid regular expression: missing closing parenthesis (at character 3)." } };
    find("a(b", frDown | frRegex);
    EXPECT_EQ(newlyShown(), complaint);
    for (const char* button : { "Replace", "Replace All" }) {
        SCOPED_TRACE(button);
        replace("a(b", "x", button, frRegex);
        EXPECT_EQ(newlyShown(), complaint);
    }
    EXPECT_EQ(model.Text(), "a(b");
    EXPECT_FALSE(model.DirtyFlag());
}

// Shift+F3 looks upwards with the find dialog's text and options and leaves
// its direction as it was; Ctrl+H shows the replace dialog.
TEST_F(SearchCommandsTest, ShiftF3FindsThePreviousMatchAndCtrlHOpensReplace)
{
    // The caret starts at the end. The first two searches select 8 to 11 and 4 to 7, each with the
    // caret at the match's start; the third has only "Two" left, which the case rules out.
    EditorModel& model = documentWith("Two two two", { 0, 11 });
    TCustomEditor* editor = form->ActiveDocument()->edit_hl;
    form->FindDlg1->SetFindText("two");
    form->FindDlg1->SetOptions(frDown | frMatchCase);
    QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selectionOf(model), (Selected { { 0, 11 }, { 0, 8 } }));
    QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selectionOf(model), (Selected { { 0, 7 }, { 0, 4 } }));
    // frDown is still set after two upward searches: unlike F3, Shift+F3 doesn't write its
    // direction into the dialog.
    EXPECT_EQ(form->FindDlg1->Options(), frDown | frMatchCase);
    QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(newlyShown(), complaint("Search string 'two' not found!")) << "match case kept: 'Two' is no match";
    EXPECT_EQ(form->focusWidget(), editor);

    // The dialog has to be closed beforehand, or its being visible after the key would say nothing
    // about the key.
    ASSERT_FALSE(form->ReplaceDlg1->isVisible());
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(form->ReplaceDlg1->isVisible());
    EXPECT_EQ(model.Text(), "Two two two") << "the key does not reach the editor";
}

TEST_F(SearchCommandsTest, TheFindMenuShowsItsKeys)
{
    const struct {
        QAction* item;
        QKeySequence key;
    } items[] = {
        { form->Findandreplace1, QKeySequence(Qt::CTRL | Qt::Key_H) },
        { form->Findnext1, QKeySequence(Qt::Key_F3) },
        { form->Findprevious1, QKeySequence(Qt::SHIFT | Qt::Key_F3) },
    };
    for (const auto& i : items)
        EXPECT_EQ(i.item->text().section(u'\t', 1), i.key.toString(QKeySequence::NativeText)) << i.item->text().toStdString();
}

TEST_F(SearchCommandsTest, WithoutADocumentNothingIsSearched)
{
    form->FindDlg1->SetFindText("x");
    // Left empty on purpose: if the text were checked before the document, this would bring up the
    // complaint about an empty text.
    form->ReplaceDlg1->SetFindText("");
    form->FindDlg1Find(*form->FindDlg1);
    form->ReplaceDlg1Replace();
    form->Findnext1Click();
    form->Findprevious1Click();
    EXPECT_TRUE(newlyShown().empty());
}

// Many lines, so that the work reports several times; "e" on every one.
std::string manyLines()
{
    // Three times the steps between two reports, so the work passes several points where it can
    // notice a key. The text ends in a line break, so whatever is added to it starts a line of its
    // own.
    std::string text;
    for (int i = 0; i < 3 * kStepsPerReport; ++i)
        text += "line " + std::to_string(i) + " here\n";
    return text;
}

TEST_F(SearchCommandsTest, EscapeDuringReplaceAllTakesItAllBackAndNoOtherKeyArrives)
{
    const ProgressAtOnce atOnce;
    EditorModel& model = documentWith("", { 0, 0 });
    model.SetText(manyLines());
    model.SetCaret({ 2, 0 });
    // Makes one undo step of its own and moves the caret to 2:1. Both have to outlive the
    // cancelled work.
    model.TypeChar('#');
    // Typing has marked the text as changed. The mark is taken off so that one left by the
    // cancelled work would show.
    model.SetDirtyFlag(false);
    const std::string before = model.Text();
    form->Findandreplace1Click();
    // Both keys are queued before the work starts, so they are already waiting when it first looks
    // for Escape. The "x" is aimed at the editor and would appear in the text if it got through.
    postKey(form->ActiveDocument()->edit_hl, Qt::Key_X, QStringLiteral("x"));
    postKey(form->ReplaceDlg1, Qt::Key_Escape);
    replace("e", "E", "Replace All");
    // Runs whatever is still queued, so that a key merely held back during the work would arrive
    // now and spoil the comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.Text(), before);
    EXPECT_EQ(selectionOf(model), (Selected { { 2, 1 }, { 2, 1 } }));
    EXPECT_FALSE(model.DirtyFlag());
    // What was taken back must not be offered by Redo either.
    EXPECT_FALSE(model.RedoAvailable());
    model.UndoOne();
    EXPECT_EQ(model.Text(), manyLines()) << "the step before stays the last one";
    EXPECT_TRUE(newlyShown().empty());
    EXPECT_EQ(form->ActiveDocument()->StatusBar->currentMessage(), "Replacing cancelled: the text is as it was");
    EXPECT_TRUE(form->ReplaceDlg1->isVisible()) << "Escape went to the work, not to the dialog";
}

TEST_F(SearchCommandsTest, EscapeDuringASearchLeavesTheCaretAndTheSelection)
{
    const ProgressAtOnce atOnce;
    EditorModel& model = documentWith("", { 0, 0 });
    // The only match is behind all the lines, so the search can't end before it has come to a
    // report and seen the key.
    model.SetText(manyLines() + "needle");
    model.Select({ 1, 0 }, { 1, 4 });
    postKey(form->FindDlg1, Qt::Key_Escape);
    find("needle", frDown);
    EXPECT_EQ(selectionOf(model), (Selected { { 1, 0 }, { 1, 4 } }));
    EXPECT_TRUE(newlyShown().empty()) << "no 'not found'";
    EXPECT_EQ(form->ActiveDocument()->StatusBar->currentMessage(), "Search cancelled: the caret is where it was");
}

} // namespace
