// The find and replace dialogs, driven through their buttons and fields as a
// user would: which callback each button fires, with which options, and what
// the dialogs keep between uses.

#include "FindDialogs.h"

#include <QCheckBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A caption as the user reads it: without the marker of its access letter.
QString shown(QString caption)
{
    // Drops the marker and keeps the character after it, so "Find &Next" reads "Find Next" and
    // "&&" reads "&".
    static const QRegularExpression marker(QStringLiteral("&(.)"));
    return caption.replace(marker, QStringLiteral("\\1"));
}

// Finds a control of the given type by the caption the user reads, so a test does not depend on
// which letter is marked. The first match wins. Without a match it records a failure and returns
// null.
template <typename Control>
Control* control(QWidget& dialog, const QString& text)
{
    for (Control* c : dialog.findChildren<Control*>())
        if (shown(c->text()) == text)
            return c;
    ADD_FAILURE() << "no control reads " << text.toStdString();
    return nullptr;
}

// Goes from the label to its buddy, so it also relies on each field's label being tied to it. The
// result is null if the buddy is not a line edit.
QLineEdit* field(QWidget& dialog, const QString& caption)
{
    return qobject_cast<QLineEdit*>(control<QLabel>(dialog, caption)->buddy());
}

void click(QAbstractButton* button)
{
    // On the indicator of a check box or radio button; anywhere on a push button.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// What Tab visits from the find text on, by caption: the fields by their
// labels, the buttons by their text.
QStringList tabOrder(QWidget& dialog)
{
    QStringList captions;
    QHash<QWidget*, QString> fieldCaptions;
    // Labels without a buddy all land under the null key, which the walk below never looks up.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        fieldCaptions.insert(label->buddy(), shown(label->text()));
    QWidget* first = field(dialog, "Find what:");
    QWidget* w = first;
    // The focus chain is a ring, so the walk ends when it is back at the find text. Testing at the
    // end lets the first widget be visited before it is compared with itself.
    do {
        // The chain also holds widgets that Tab does not stop at, such as labels. Whatever is
        // neither a button nor a captioned field is passed over.
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            captions << shown(button->text());
        else if (fieldCaptions.contains(w))
            captions << fieldCaptions.value(w);
        w = w->nextInFocusChain();
    } while (w != first);
    return captions;
}

// Every control has an access letter of its own, and Alt with it reaches the
// control: a label gives the focus to its field, a button goes down (it is
// clicked when it comes up again).
void expectOneAccessLetterEach(TFindDialogBase& dialog)
{
    dialog.SetFindText("x"); // else the find buttons are disabled
    // Access letters act only in the active window, so being visible is not enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Remembers which caption took each letter, so that a clash can name both controls.
    QHash<QKeySequence, QString> owners;
    // Checks one control. The reached argument is a question asked twice, before the key press and
    // after it. A failed ASSERT leaves only this lambda, so the remaining controls are still
    // checked.
    const auto reach = [&](const QString& caption, const auto& reached) {
        SCOPED_TRACE(caption.toStdString());
        // Gives Alt with the marked letter, for example Alt+N for "Find &Next", and an empty
        // sequence when the caption has no marker.
        const QKeySequence letter = QKeySequence::mnemonic(caption);
        ASSERT_FALSE(letter.isEmpty());
        EXPECT_FALSE(owners.contains(letter)) << "also " << owners.value(letter).toStdString();
        owners.insert(letter, caption);
        // Takes the focus away from the control reached last. The ASSERT below then makes sure
        // that only the key press can account for the control being reached.
        dialog.setFocus();
        ASSERT_FALSE(reached());
        // Only the bare key is taken from the sequence, as keyClick is given Alt separately.
        QTest::keyClick(&dialog, static_cast<Qt::Key>(letter[0].key()), Qt::AltModifier);
        EXPECT_TRUE(reached()) << "not reached by " << letter.toString().toStdString();
    };
    // Labels without a buddy have no field to lead to and need no letter.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (QWidget* buddy = label->buddy())
            reach(label->text(), [&] { return buddy->hasFocus(); });
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        reach(button->text(), [&] { return button->isDown(); });
}

// Shows the dialog and lets the events of showing it run, as the event loop
// would before the user does anything.
void open(TFindDialogBase& dialog)
{
    // Execute has to return while the dialog is still on screen, since the waiting and all the
    // user's steps come after it.
    dialog.Execute();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
}

// What the callbacks saw, shared by both fixtures. Tests assign an empty one just before a click,
// so that the counts belong to that click alone.
struct Recorder {
    int finds = 0;
    int replaces = 0;
    TFindOptions options = 0;
    QString findText;
    QString replaceText;
};

class FindDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Options and text are read inside the callback, because that is the moment at which the
        // program would read them.
        dialog.OnFind = [this] {
            ++seen.finds;
            seen.options = dialog.Options();
            seen.findText = dialog.FindText();
        };
        open(dialog);
    }

    // The owner must be declared before the dialog. Members are destroyed in reverse order, so the
    // dialog leaves its parent first; otherwise the owner would delete a child that is not on the
    // heap.
    QWidget owner;
    TFindDialog dialog { &owner };
    Recorder seen;
};

TEST_F(FindDialogTest, FindNextReportsTheBoxesAndTheDirectionAsTicked)
{
    // The direction has no flag for up: it shows as a missing frDown, so a row with matchCase and
    // up expects frMatchCase alone. The last two members default to false, and the first four rows
    // leave them out.
    struct Case {
        bool wholeWord, matchCase, up;
        TFindOptions expected;
        bool wrapAround = false, regex = false;
    };
    const Case cases[] = {
        { false, false, false, frDown },
        { true, false, false, frDown | frWholeWord },
        { false, true, true, frMatchCase },
        { true, true, true, frWholeWord | frMatchCase },
        { false, false, false, frDown | frWrapAround, true, false },
        { false, true, true, frMatchCase | frRegex, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "options " << c.expected);
        // Clears the boxes left from the previous case. A click toggles, so on a box still ticked
        // it would untick it.
        dialog.SetOptions(frDown);
        const std::pair<bool, const char*> boxes[] = {
            { c.wholeWord, "Match whole word only" },
            { c.matchCase, "Match case" },
            { c.wrapAround, "Wrap around" },
            { c.regex, "Regular expression" },
        };
        for (const auto& [ticked, caption] : boxes)
            if (ticked)
                click(control<QCheckBox>(dialog, caption));
        click(control<QRadioButton>(dialog, c.up ? "Up" : "Down"));
        field(dialog, "Find what:")->setText("needle");
        // Reset after all the preparation, so that a find fired by a box, a direction or the text
        // would not be mistaken for the button's.
        seen = {};
        click(control<QPushButton>(dialog, "Find Next"));
        EXPECT_EQ(seen.finds, 1);
        EXPECT_EQ(seen.options, c.expected);
        EXPECT_EQ(seen.findText, "needle");
    }
}

TEST_F(FindDialogTest, OptionsSetAreOptionsRead)
{
    const TFindOptions boxes = frDown | frMatchCase | frWholeWord | frWrapAround | frRegex;
    // Counts through the numbers up to all flags together and skips those with a foreign bit,
    // which leaves every combination of the five flags, the empty one included.
    for (TFindOptions options = 0; options <= boxes; ++options) {
        if (options & ~boxes)
            continue;
        dialog.SetOptions(options);
        EXPECT_EQ(dialog.Options(), options);
    }
    // The last round of the loop set all five flags, so frDown is on here and SetDown(false) has
    // something to clear.
    dialog.SetDown(false);
    EXPECT_EQ(dialog.Options() & frDown, 0u);
    dialog.SetDown(true);
    EXPECT_EQ(dialog.Options() & frDown, frDown);
}

TEST_F(FindDialogTest, EnterInTheTextFieldFinds)
{
    QLineEdit* text = field(dialog, "Find what:");
    text->setFocus();
    QTest::keyClicks(text, "abc");
    // Return goes to the text field, not to the button, and must still find exactly once.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(seen.finds, 1);
    EXPECT_EQ(seen.findText, "abc");
}

TEST_F(FindDialogTest, NothingToFindWithoutAText)
{
    QLineEdit* text = field(dialog, "Find what:");
    text->setFocus();
    // The field is still empty after opening. Return must not get around the disabled Find Next
    // button.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(seen.finds, 0);
    EXPECT_FALSE(control<QPushButton>(dialog, "Find Next")->isEnabled());
}

TEST_F(FindDialogTest, CancelHidesAndTheNextUseFindsEverythingAsLeft)
{
    dialog.SetFindText("kept");
    // frDown is left out on purpose, so the upward direction has to survive the hiding as well.
    dialog.SetOptions(frMatchCase | frWholeWord);
    click(control<QPushButton>(dialog, "Cancel"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(seen.finds, 0);

    open(dialog);
    EXPECT_EQ(dialog.FindText(), "kept");
    EXPECT_EQ(dialog.Options(), frMatchCase | frWholeWord);
    // The old text comes back fully selected, so typing replaces it at once.
    EXPECT_EQ(field(dialog, "Find what:")->selectedText(), "kept");
}

TEST_F(FindDialogTest, ExecuteWhileShownSelectsTheTextAgainAndCloseDialogHides)
{
    dialog.SetFindText("again");
    // Without this the text might be selected already, and the check below could pass with Execute
    // doing nothing.
    field(dialog, "Find what:")->deselect();
    dialog.Execute();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(field(dialog, "Find what:")->selectedText(), "again");
    dialog.CloseDialog();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FindDialogTest, TabGoesInReadingOrder)
{
    // Up and Down both appear because the walk follows the focus chain, in which each radio button
    // has its own place, whichever is checked.
    EXPECT_EQ(tabOrder(dialog), QStringList({ "Find what:", "Match whole word only", "Match case", "Wrap around", "Regular expression", "Up", "Down", "Find Next", "Cancel" }));
}

TEST_F(FindDialogTest, EveryControlHasAnAccessLetterOfItsOwn)
{
    expectOneAccessLetterEach(dialog);
}

class ReplaceDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both callbacks go through record and differ only in the counter they raise, so a button
        // wired to the wrong one shows up in the counts.
        dialog.OnFind = [this] { record(seen.finds); };
        dialog.OnReplace = [this] { record(seen.replaces); };
        open(dialog);
    }

    // Takes the counter by reference into seen. It must run within the callback, since the flag of
    // the pressed button is expected in the options at that time.
    void record(int& count)
    {
        ++count;
        seen.options = dialog.Options();
        seen.findText = dialog.FindText();
        seen.replaceText = dialog.ReplaceText();
    }

    // Declared before the dialog for the same reason as in FindDialogTest.
    QWidget owner;
    TReplaceDialog dialog { &owner };
    Recorder seen;
};

TEST_F(ReplaceDialogTest, EachButtonFiresItsCallbackAndSaysWhichItWas)
{
    // The pressed member is the flag the button adds to the ticked options. Replace, for instance,
    // must report frDown, frMatchCase and frReplace together, and Find Next adds nothing.
    struct Case {
        const char* button;
        int finds, replaces;
        TFindOptions pressed;
    };
    // Find Next after Replace All: the pressed button is forgotten again.
    const Case cases[] = {
        { "Replace", 0, 1, frReplace },
        { "Replace All", 0, 1, frReplaceAll },
        { "Find Next", 1, 0, 0 },
    };
    // Set once for all the cases, so the texts and the ticked box must also outlast each press.
    field(dialog, "Find what:")->setText("old");
    field(dialog, "Replace with:")->setText("new");
    click(control<QCheckBox>(dialog, "Match case"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        seen = {};
        click(control<QPushButton>(dialog, c.button));
        EXPECT_EQ(seen.finds, c.finds);
        EXPECT_EQ(seen.replaces, c.replaces);
        // The test never chooses a direction; frDown is expected because this dialog searches
        // downwards by itself.
        EXPECT_EQ(seen.options, frDown | frMatchCase | c.pressed);
        EXPECT_EQ(seen.findText, "old");
        EXPECT_EQ(seen.replaceText, "new");
    }
}

TEST_F(ReplaceDialogTest, TabGoesInReadingOrder)
{
    // Unlike the find dialog's list, this one has no Up and Down.
    EXPECT_EQ(tabOrder(dialog), QStringList({ "Find what:", "Replace with:", "Match whole word only", "Match case", "Wrap around", "Regular expression", "Find Next", "Replace", "Replace All", "Cancel" }));
}

TEST_F(ReplaceDialogTest, EveryControlHasAnAccessLetterOfItsOwn)
{
    expectOneAccessLetterEach(dialog);
}

TEST_F(ReplaceDialogTest, ButtonsWaitForAFindText)
{
    const char* buttons[] = { "Find Next", "Replace", "Replace All" };
    // The dialog has just opened with an empty find text, so all three buttons must start out
    // disabled.
    for (const char* b : buttons)
        EXPECT_FALSE(control<QPushButton>(dialog, b)->isEnabled()) << b;
    // Typed as key presses instead of set by the program, and a single character must be enough to
    // enable them.
    QTest::keyClicks(field(dialog, "Find what:"), "x");
    for (const char* b : buttons)
        EXPECT_TRUE(control<QPushButton>(dialog, b)->isEnabled()) << b;
}

TEST_F(ReplaceDialogTest, CancelHidesAndBothTextsAndTheOptionsStay)
{
    dialog.SetFindText("this");
    dialog.SetReplaceText("that");
    dialog.SetOptions(frWholeWord);
    click(control<QPushButton>(dialog, "Cancel"));
    EXPECT_FALSE(dialog.isVisible());
    // Neither counter can go below 0, so a sum of 0 means that neither callback ran.
    EXPECT_EQ(seen.finds + seen.replaces, 0);

    open(dialog);
    EXPECT_EQ(dialog.FindText(), "this");
    EXPECT_EQ(dialog.ReplaceText(), "that");
    // frDown comes back although SetOptions was given only frWholeWord, because the replace dialog
    // offers no other direction.
    EXPECT_EQ(dialog.Options(), frDown | frWholeWord);
}

} // namespace
