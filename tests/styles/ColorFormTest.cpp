// The colour dialog: what showing it selects, what a selected row puts in the
// controls, what each control writes back to the row and the sample
// highlighter, how the number boxes take keys, and the pictures it draws.

#include "colorf.h"

#include "ColorPreview.h"
#include "CustomEditor.h"
#include "FlatButtons.h"
#include "HtmlSyn.h"
#include "JavaSyn.h"
#include "NumberEdit.h"
#include "PerlSyn.h"
#include "SampleTexts.h"
#include "ScanHelpers.h"
#include "ScriptedDialogs.h"
#include "SmartListView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>

// Found by argument-dependent lookup, so it stands at global scope with StyleRow rather than in
// the unnamed namespace below. It prints the caption and the sub-items but not the number between
// them, so two rows that differ just in that number look alike in a failure message.
static void PrintTo(const StyleRow& row, std::ostream* out)
{
    *out << row.caption << testing::PrintToString(row.subItems);
}

namespace {

// The samples test pairs this order by index with its own array of highlighters, so the two must
// be changed together.
constexpr std::array kLanguages = { Language::Html, Language::Java, Language::Perl };
constexpr int kRowOne = 1; // "Reserved words" in every language, KeyAttri
// 0xFFFFFF, all three channels at 255.
constexpr int kWhite = 16777215;

// The defaulted comparison looks at all three members, which lets whole snapshots be compared with
// one EXPECT_EQ.
struct Values {
    TColor background;
    TColor foreground;
    std::uint8_t style;
    bool operator==(const Values&) const = default;
};

// Cases print by their names.
template <class Case>
requires std::is_same_v<decltype(Case::name), const char*>
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// The style is cast to int because a std::uint8_t would be streamed as a character.
void PrintTo(const Values& v, std::ostream* out)
{
    *out << "{bg " << v.background << ", fg " << v.foreground << ", style " << int(v.style) << '}';
}

using Snapshot = std::map<const THighlightAttributes*, Values>;

// Copies the colours and style bits of every attribute, keyed by the attribute's address. A test
// takes one before acting, edits the single entry it expects to change and compares the whole map,
// so a stray write to another attribute fails too. The keys mean something just as long as the
// highlighter lives.
Snapshot snapshot(const TCustomHighlighter& h)
{
    Snapshot values;
    for (int i = 0; i < h.AttributeCount(); ++i) {
        const THighlightAttributes* a = h.AttributeAt(i);
        values[a] = { a->Background(), a->Foreground(), a->Style().Bits() };
    }
    return values;
}

// Listens from construction to destruction. It keeps a reference and unregisters through it, so it
// must die before the highlighter; as a local in a test body it goes before the fixture's form
// does.
class ChangeCounter final : public HighlighterListener {
public:
    explicit ChangeCounter(TCustomHighlighter& h)
        : h_(h)
    {
        h_.AddChangeListener(this);
    }
    ~ChangeCounter() { h_.RemoveChangeListener(this); }
    void HighlighterChanged(TCustomHighlighter&) override { ++changes; }
    void HighlighterDestroyed(TCustomHighlighter&) override { }
    int changes = 0;

private:
    TCustomHighlighter& h_;
};

// Red, green, blue: bar 0 holds the lowest byte of a TColor and bar 2 the highest of the three.
std::array<int, 3> barValues(const ColorPage& page)
{
    return { page.bars[0]->value(), page.bars[1]->value(), page.bars[2]->value() };
}

std::array<QString, 3> numberTexts(const ColorPage& page)
{
    return { page.numbers[0]->text(), page.numbers[1]->text(), page.numbers[2]->text() };
}

// Clicks 6 pixels from the left edge at half height. Without a position QTest would click the
// centre of the widget, which on a wide button can be far from its left end.
void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// '\r' stands for the Enter key.
void type(QWidget* widget, const std::string& keys)
{
    // Each character is a press and release of its own. Characters other than '\r' go through the
    // char overload of keyClick, including the '\b' that one number case uses for Backspace.
    for (const char key : keys) {
        if (key == '\r')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::keyClick(widget, key);
    }
}

// Hands the widget a focus-out event directly, so its handler has run when this returns and the
// real focus has not moved. The reason is passed on because the number boxes treat a change of
// window differently from a move to another control.
void leave(QWidget* widget, Qt::FocusReason reason)
{
    QFocusEvent event(QEvent::FocusOut, reason);
    QApplication::sendEvent(widget, &event);
}

// Every test starts with the dialog shown, which leaves row 0 selected on each page, the
// Background radio checked and all bars at 255. Tests that need row 0 to be newly selected must
// therefore select another row first.
class ColorFormTest : public testing::Test {
protected:
    void SetUp() override { form.show(); }

    // Selects row 1 with the Foreground radio checked when `foreground`, then `row`.
    void selectWithRadio(int row, bool foreground)
    {
        // The radios are disabled on the window and Space rows, so Foreground has to be checked
        // while a style row is selected; the check then stays when the selection moves on. Going
        // through row 1 also makes selecting row 0 a real change. If `row` is row 1 itself, the
        // last call does nothing and the radio click has already loaded the colour.
        html.list->SelectRow(kRowOne);
        if (foreground)
            click(html.cf);
        html.list->SelectRow(row);
    }

    // Declared before the form, so it is built first and destroyed last and is in place for the
    // form's whole life.
    ScriptedDialogs dialogs;
    TColorForm form;
    // This and the two references below point into `form`, so they must stay declared after it.
    ColorPage& html = form.Page(Language::Html);
    THighlightAttributes& key = form.h_c->KeyAttri();
    THighlightAttributes& space = form.h_c->SpaceAttri();
    // The :: is needed: inside the class the plain name means this member, not the function.
    const int spaceRow = ::spaceRow(Language::Html);
};

TEST_F(ColorFormTest, ShowingSelectsTheFirstRowsAndOpensTheHtmlPage)
{
    // SetUp has already shown the form once. Hiding it, moving to another row and page and showing
    // it again proves that each showing resets them, not just the first.
    form.hide();
    form.java_list->SelectRow(kRowOne);
    form.pc1->setCurrentIndex(2);
    form.show();

    EXPECT_EQ(form.pc1->currentIndex(), 0);
    EXPECT_EQ(form.pc1->tabText(0), "HTML color");
    for (const Language language : kLanguages) {
        const ColorPage& page = form.Page(language);
        SCOPED_TRACE(static_cast<int>(language));
        EXPECT_EQ(page.list->SelectedRow(), 0);
        EXPECT_FALSE(page.l1->isEnabled());
        for (const TFlatCheckBox* box : page.styleBoxes)
            EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(page.cb->isEnabled());
        EXPECT_FALSE(page.cf->isEnabled());
        EXPECT_TRUE(page.cb->isChecked());
        EXPECT_EQ(barValues(page), (std::array { 255, 255, 255 }));
        EXPECT_EQ(numberTexts(page), (std::array<QString, 3> { "255", "255", "255" }));
        EXPECT_EQ(page.Shape1->Color(), kWhite);
        EXPECT_EQ(page.editor->Color(), kWhite);
    }
}

// The values are plain constants made without a form, so the Space row is given as -1 and turned
// into its real index in the test body.
struct ShownCase {
    const char* name;
    int row;         // -1: the Space row
    bool foreground; // checked before the row is selected
    int colourItem;  // the sub-item the bars show
    bool styleControls;
};

class RowShown : public ColorFormTest, public testing::WithParamInterface<ShownCase> { };

// The two colours share no channel value, so the bars tell which sub-item was read. Both are set
// before the row is selected, because changing a sub-item does not refresh the controls by itself.
TEST_P(RowShown, BarsShowTheRowsColourAndControlsFollowTheRowKind)
{
    const ShownCase& c = GetParam();
    const int row = c.row < 0 ? spaceRow : c.row;
    html.list->SetSubItem(row, 4, "1193046"); // 0x123456
    html.list->SetSubItem(row, 5, "6636321"); // 0x654321
    selectWithRadio(row, c.foreground);

    // The lowest byte is red, so the hex digits appear back to front: 0x123456 gives red 0x56,
    // green 0x34, blue 0x12.
    const std::array<int, 3> expected = c.colourItem == 4 ? std::array { 0x56, 0x34, 0x12 } : std::array { 0x21, 0x43, 0x65 };
    EXPECT_EQ(barValues(html), expected);
    // On the window and Space rows the Foreground radio stays checked though it is disabled, yet
    // the bars show the background colour.
    EXPECT_EQ(html.cf->isChecked(), c.foreground);
    EXPECT_EQ(html.l1->isEnabled(), c.styleControls);
    EXPECT_EQ(html.styleBoxes[3]->isEnabled(), c.styleControls);
    EXPECT_EQ(html.cf->isEnabled(), c.styleControls);
}

// The last two cases are the ones where the radio must be ignored: those rows use sub-item 4 even
// with Foreground checked.
INSTANTIATE_TEST_SUITE_P(ColorForm, RowShown,
    testing::Values(ShownCase { "StyleRowBackground", 2, false, 4, true },
        ShownCase { "StyleRowForeground", 2, true, 5, true },
        ShownCase { "SpaceWithForegroundChecked", -1, true, 4, false },
        ShownCase { "WindowWithForegroundChecked", 0, true, 4, false }),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// Only "1" and "0" move a box; any other text leaves it as the previous row had it. Row 3 gets "",
// "1", "0" and "x", so boxes 0 and 3 keep the checks they had on row 2, box 1 becomes checked and
// box 2 is clear.
TEST_F(ColorFormTest, StyleFlagsCheckOnOneClearOnZeroAndIgnoreOtherTexts)
{
    html.list->SelectRow(2); // "Identifier": bold
    ASSERT_TRUE(html.styleBoxes[0]->isChecked());
    // Gives box 3 a check that the "x" below must leave alone.
    html.styleBoxes[3]->setChecked(true);
    for (int k = 0; k < 4; ++k)
        html.list->SetSubItem(3, k, std::array { "", "1", "0", "x" }[k]);
    html.list->SelectRow(3);

    EXPECT_TRUE(html.styleBoxes[0]->isChecked());
    EXPECT_TRUE(html.styleBoxes[1]->isChecked());
    EXPECT_FALSE(html.styleBoxes[2]->isChecked());
    EXPECT_TRUE(html.styleBoxes[3]->isChecked());
}

// One click has to reach three places together: the attribute, the row's text and the listeners,
// the last exactly once. The expected values are copies of the full state with a single entry
// edited, so changes elsewhere fail as well.
TEST_F(ColorFormTest, StyleBoxSetsTheFlagOfTheRowsAttributeOnly)
{
    html.list->SelectRow(kRowOne);
    Snapshot expected = snapshot(*form.h_c);
    StyleRows rows = html.list->Rows();
    ChangeCounter counter(*form.h_c);

    click(html.styleBoxes[0]);
    // The comparison asks for bold and no other style bit.
    expected[&key].style = fsBold;
    rows[kRowOne].subItems[0] = "1";
    EXPECT_EQ(snapshot(*form.h_c), expected);
    EXPECT_EQ(html.list->Rows(), rows);
    EXPECT_EQ(counter.changes, 1);

    click(html.styleBoxes[0]);
    EXPECT_FALSE(key.Style().Contains(fsBold));
    EXPECT_EQ(html.list->SubItem(kRowOne, 0), "0");
}

// The boxes are disabled on these rows, so a mouse click would not get through. setChecked still
// toggles them, which makes their handlers run and shows that the handlers themselves leave the
// highlighter and the rows alone.
TEST_F(ColorFormTest, StyleBoxesChangeNothingOnBackgroundRows)
{
    for (const int row : { 0, spaceRow }) {
        html.list->SelectRow(row);
        const Snapshot before = snapshot(*form.h_c);
        const StyleRows rows = html.list->Rows();
        for (TFlatCheckBox* box : html.styleBoxes)
            box->setChecked(!box->isChecked());
        EXPECT_EQ(snapshot(*form.h_c), before) << row;
        EXPECT_EQ(html.list->Rows(), rows) << row;
    }
}

TEST_F(ColorFormTest, OnlyCheckingTheOtherRadioReloadsTheRow)
{
    // The changed text acts as a probe: the bars turn black only if the row is read again.
    // Clicking the radio that is already checked does not do that, so they stay at 255.
    html.list->SelectRow(kRowOne);
    html.list->SetSubItem(kRowOne, 4, "0");
    click(html.cb);
    EXPECT_EQ(barValues(html), (std::array { 255, 255, 255 }));

    // 16711680 is 0xFF0000, and the high byte is blue, hence bars 0, 0, 255. Going back to
    // Background then reads the "0" set above, which also shows that loading the foreground did
    // not overwrite sub-item 4.
    click(html.cf); // 16711680: blue
    EXPECT_EQ(barValues(html), (std::array { 0, 0, 255 }));
    click(html.cb);
    EXPECT_EQ(barValues(html), (std::array { 0, 0, 0 }));
}

// The row's colour text is changed behind the controls. Had the second SelectRow run the handler,
// the bars would drop to 0.
TEST_F(ColorFormTest, SelectingTheSelectedRowRunsNothing)
{
    html.list->SelectRow(kRowOne);
    html.list->SetSubItem(kRowOne, 4, "0");
    html.list->SelectRow(kRowOne);
    EXPECT_EQ(barValues(html), (std::array { 255, 255, 255 }));
}

// The text "kept" and the red shape are marks that a moving bar would overwrite. Rows 1 and 2 are
// both white, a slider signals only real changes of value, and so the marks survive the change of
// row.
TEST_F(ColorFormTest, LoadingTheColourTheBarsHoldRunsNoChange)
{
    html.list->SelectRow(kRowOne);
    html.numbers[0]->setText("kept");
    html.Shape1->SetColor(clRed);
    html.list->SelectRow(2); // also white
    EXPECT_EQ(html.numbers[0]->text(), "kept");
    EXPECT_EQ(html.Shape1->Color(), clRed);
}

TEST_F(ColorFormTest, ColourTextThatIsNoNumberIsReportedAndLeavesTheBars)
{
    // A flag is set along with the bad colour, so the test can see how far loading got before the
    // error.
    html.list->SetSubItem(2, 1, "1");
    html.list->SetSubItem(2, 4, "white");
    html.list->SelectRow(kRowOne);
    // A value other than 255 shows whether the bars were left as they were or reset to white.
    html.bars[0]->setValue(7);
    html.list->SelectRow(2);

    EXPECT_EQ(dialogs.shown(), (std::vector<ShownDialog> { { Shown::Error, "'white' is not a valid integer value" } }));
    EXPECT_EQ(barValues(html), (std::array { 7, 255, 255 }));
    EXPECT_TRUE(html.styleBoxes[1]->isChecked()); // set before the colour was read
}

// Another writer's rows may end early: a colour a row lacks leaves the bars.
TEST_F(ColorFormTest, ColourTheRowLacksLeavesTheBars)
{
    StyleRows rows = html.list->Rows();
    // Four sub-items leave index 4 absent on the window row. Row 2 below keeps two, enough for its
    // second flag but for neither colour.
    rows[0].subItems.resize(4);
    rows[2].subItems = { "0", "1" };
    html.list->SetRows(rows);
    // SetRows drops the selection, so a row is selected again before the bar gets its mark.
    html.list->SelectRow(kRowOne);
    html.bars[0]->setValue(7);

    html.list->SelectRow(0);
    EXPECT_EQ(barValues(html), (std::array { 7, 255, 255 }));
    html.list->SelectRow(2);
    EXPECT_EQ(barValues(html), (std::array { 7, 255, 255 }));
    // The flags that are present are still applied when the colour is absent.
    EXPECT_TRUE(html.styleBoxes[1]->isChecked());
    EXPECT_TRUE(dialogs.shown().empty());
}

// The one place a moved bar may write to, apart from the row's own text.
enum class Target {
    KeyBackground,
    KeyForeground,
    Window,
    Space
};

// `item` is the sub-item that receives the colour as decimal text: 5 for the foreground of a style
// row, otherwise 4.
struct BarCase {
    const char* name;
    int row; // -1: the Space row
    bool foreground;
    Target target;
    int item;
};

class BarWrites : public ColorFormTest, public testing::WithParamInterface<BarCase> { };

// Moves one bar and compares the attributes, the rows and the editor's background with copies that
// differ in the expected target alone. The shape and the number box follow in every case.
TEST_P(BarWrites, ToTheSelectedRowsTargetOnly)
{
    const BarCase& c = GetParam();
    const int row = c.row < 0 ? spaceRow : c.row;
    selectWithRadio(row, c.foreground);
    Snapshot expected = snapshot(*form.h_c);
    StyleRows rows = html.list->Rows();
    TColor window = html.editor->Color();

    html.bars[1]->setValue(0x80);
    // Shifts bind tighter than |, so this is red, green times 256 and blue times 65536. For a
    // white background with green at 128 it gives 255 + 32768 + 16711680 = 16744703, or 0xFF80FF.
    const TColor colour = html.bars[0]->value() | 0x80 << 8 | html.bars[2]->value() << 16;
    // The window colour belongs to the editor and not to an attribute, so in that case the
    // snapshot has to stay as it was.
    switch (c.target) {
    case Target::KeyBackground: expected[&key].background = colour; break;
    case Target::KeyForeground: expected[&key].foreground = colour; break;
    case Target::Window: window = colour; break;
    case Target::Space: expected[&space].background = colour; break;
    }
    rows[static_cast<std::size_t>(row)].subItems[static_cast<std::size_t>(c.item)] = std::to_string(colour);

    EXPECT_EQ(snapshot(*form.h_c), expected);
    EXPECT_EQ(html.list->Rows(), rows);
    EXPECT_EQ(html.editor->Color(), window);
    EXPECT_EQ(html.Shape1->Color(), colour);
    EXPECT_EQ(html.numbers[1]->text(), "128");
}

// The window and Space rows write sub-item 4 whichever radio is checked, matching what they show
// when selected.
INSTANTIATE_TEST_SUITE_P(ColorForm, BarWrites,
    testing::Values(BarCase { "StyleRowBackground", kRowOne, false, Target::KeyBackground, 4 },
        BarCase { "StyleRowForeground", kRowOne, true, Target::KeyForeground, 5 },
        BarCase { "WindowWithBackground", 0, false, Target::Window, 4 },
        BarCase { "WindowWithForeground", 0, true, Target::Window, 4 },
        BarCase { "SpaceWithForeground", -1, true, Target::Space, 4 }),
    [](const testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

// The bars keep the white of row 0 after the selection is cleared. Setting blue to 1 gives
// 0x0001FFFF, and the shape and the numbers follow while no row, attribute or editor colour is
// written.
TEST_F(ColorFormTest, BarsWithoutSelectedRowOnlyShowTheColour)
{
    html.list->clearSelection();
    const Snapshot before = snapshot(*form.h_c);
    const StyleRows rows = html.list->Rows();
    html.bars[2]->setValue(1);
    EXPECT_EQ(html.Shape1->Color(), 0x0001FFFF);
    EXPECT_EQ(numberTexts(html), (std::array<QString, 3> { "255", "255", "1" }));
    EXPECT_EQ(snapshot(*form.h_c), before);
    EXPECT_EQ(html.list->Rows(), rows);
    EXPECT_EQ(html.editor->Color(), kWhite);
}

// `bars` holds one result per channel, because the page step is 10 for the first bar and 2 for the
// other two.
struct StepCase {
    const char* name;
    Qt::Key key;
    std::array<int, 3> bars; // from 100 each
};

class BarSteps : public ColorFormTest, public testing::WithParamInterface<StepCase> { };

// Down and Page Down raise the value and Up and Page Up lower it, the reverse of QSlider's
// defaults. From 100, Page Down gives 110, 102 and 102; an arrow key moves each bar by 1.
TEST_P(BarSteps, KeysMoveAsOnWindows)
{
    for (QSlider* bar : html.bars) {
        bar->setValue(100);
        QTest::keyClick(bar, GetParam().key);
    }
    EXPECT_EQ(barValues(html), GetParam().bars);
}

INSTANTIATE_TEST_SUITE_P(ColorForm, BarSteps,
    testing::Values(StepCase { "PageDown", Qt::Key_PageDown, { 110, 102, 102 } },
        StepCase { "PageUp", Qt::Key_PageUp, { 90, 98, 98 } }, StepCase { "Right", Qt::Key_Right, { 101, 101, 101 } },
        StepCase { "Down", Qt::Key_Down, { 101, 101, 101 } }, StepCase { "Left", Qt::Key_Left, { 99, 99, 99 } },
        StepCase { "Up", Qt::Key_Up, { 99, 99, 99 } }),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// Leave moves the focus to another control, which commits the number; LeaveWindow is a switch to
// another window, which must not.
enum class Finish {
    None,
    Leave,
    LeaveWindow
};

// `text` is put in with setText, past the key filter, so a box can start with content that could
// not be typed, such as "-5".
struct NumberCase {
    const char* name;
    int bar;          // before
    const char* text; // before the keys
    std::string keys; // '\r' is Enter
    Finish finish;
    const char* shown;
    int barAfter;
};

class NumberBox : public ColorFormTest, public testing::WithParamInterface<NumberCase> { };

TEST_P(NumberBox, TakesDigitsAndCommitsOnEnterOrLeaving)
{
    const NumberCase& c = GetParam();
    NumberEdit* box = html.numbers[0];
    // The bar goes first: when it moves it writes its value into the box, which would replace the
    // starting text.
    html.bars[0]->setValue(c.bar);
    box->setText(QString::fromLatin1(c.text));
    type(box, c.keys);
    if (c.finish != Finish::None)
        leave(box, c.finish == Finish::Leave ? Qt::TabFocusReason : Qt::ActiveWindowFocusReason);

    EXPECT_EQ(box->text(), c.shown);
    EXPECT_EQ(html.bars[0]->value(), c.barAfter);
    EXPECT_TRUE(dialogs.shown().empty());
}

// Enter clamps to 0..255 and rewrites the box even if the bar already stands at the limit. A typed
// digit clamps the old text first: "300" becomes "255" and then "2551", "-5" becomes "0" and then
// "01", and the bar waits for the commit. "007" equals the bar's 7, so nothing moves and the zeros
// stay. An empty box commits nothing and raises no error.
INSTANTIATE_TEST_SUITE_P(ColorForm, NumberBox,
    testing::Values(NumberCase { "AboveRangeOnEnter", 0, "", "300\r", Finish::None, "255", 255 },
        NumberCase { "AboveRangeOnEnterWithTheBarThere", 255, "", "300\r", Finish::None, "255", 255 },
        NumberCase { "DigitAfterAboveRange", 0, "300", "1", Finish::None, "2551", 0 },
        NumberCase { "SameValueKeepsItsText", 7, "", "007\r", Finish::None, "007", 7 },
        NumberCase { "EmptyOnEnter", 5, "", "\r", Finish::None, "", 5 },
        NumberCase { "EmptyOnLeaving", 5, "", "", Finish::Leave, "", 5 },
        NumberCase { "OnLeaving", 0, "", "12", Finish::Leave, "12", 12 },
        NumberCase { "NotOnLeavingTheWindow", 0, "", "12", Finish::LeaveWindow, "12", 0 },
        NumberCase { "OnlyDigitsGoIn", 0, "", "4a-+ x2\r", Finish::None, "42", 42 },
        NumberCase { "BackspaceGoesIn", 0, "", "45\b\r", Finish::None, "4", 4 },
        NumberCase { "NegativeOnEnter", 9, "-5", "\r", Finish::None, "0", 0 },
        NumberCase { "DigitAfterNegative", 9, "-5", "1", Finish::None, "01", 9 }),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    std::string keys;
    Finish finish;
};

class NumberError : public ColorFormTest, public testing::WithParamInterface<ErrorCase> { };

// The list of dialogs is compared whole, so a second report of the same text would fail. After the
// error both the box and the bar keep what they had.
TEST_P(NumberError, TextThatIsNoNumberIsReportedOnceAndLeavesTheBar)
{
    NumberEdit* box = html.numbers[0];
    html.bars[0]->setValue(3);
    box->setText("abc");
    type(box, GetParam().keys);
    if (GetParam().finish == Finish::Leave)
        leave(box, Qt::MouseFocusReason);

    EXPECT_EQ(dialogs.shown(), (std::vector<ShownDialog> { { Shown::Error, "'abc' is not a valid integer value" } }));
    EXPECT_EQ(box->text(), "abc");
    EXPECT_EQ(html.bars[0]->value(), 3);
}

// A typed digit is enough to bring the report, since the text already there is checked first; the
// digit then does not go in and "abc" remains.
INSTANTIATE_TEST_SUITE_P(ColorForm, NumberError,
    testing::Values(ErrorCase { "OnEnter", "\r", Finish::None }, ErrorCase { "OnLeaving", "", Finish::Leave },
        ErrorCase { "OnTyping", "1", Finish::None }),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(ColorFormTest, PressingANumberBoxSelectsItsText)
{
    NumberEdit* box = html.numbers[1];
    box->setText("123");
    // The press lands near the left edge, where a plain line edit would just place the cursor.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    EXPECT_EQ(box->selectedText(), "123");
}

TEST_F(ColorFormTest, StripsShadeEachChannelAcrossTheWidth)
{
    // Each shade is x * 255 / 201 rounded to the nearest whole number: x 2 gives 2.54, so 3; x 6
    // gives 7.61, so 8; x 200 gives 253.73, so 254. The last column therefore stops short of 255.
    // The samples sit at both ends and the middle, where a different divisor or rounding shows.
    const std::map<int, int> kShades = { { 0, 0 }, { 1, 1 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 5, 6 }, { 6, 8 }, { 100, 127 },
        { 197, 250 }, { 198, 251 }, { 199, 252 }, { 200, 254 } };
    for (const Language language : kLanguages)
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const QImage strip = form.Page(language).strips[channel]->pixmap().toImage();
            // An assertion, since the pixels read below need these dimensions.
            ASSERT_EQ(strip.size(), QSize(201, 17));
            for (const auto& [x, shade] : kShades)
                for (const int y : { 0, 16 }) {
                    // Starts as zeros, so the other two channels must be black at every sampled
                    // point.
                    std::array<int, 3> expected {};
                    expected[channel] = shade;
                    const QColor pixel = strip.pixelColor(x, y);
                    EXPECT_EQ((std::array { pixel.red(), pixel.green(), pixel.blue() }), expected)
                        << "language " << static_cast<int>(language) << " channel " << channel << " x " << x << " y " << y;
                }
        }
}

TEST_F(ColorFormTest, SaveAcceptsCancelAndTheCloseBoxRejectAndNoKeyCloses)
{
    // QDialog closes on Escape by default, and Enter can press a default button; here neither may
    // do so.
    QTest::keyClick(&form, Qt::Key_Escape);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());

    click(form.save_but);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);

    form.show();
    click(form.cancel_but);
    EXPECT_EQ(form.result(), QDialog::Rejected);

    form.show();
    // The cancel click above already left Rejected as the result. Accepted is put in its place so
    // that the last check can pass only if closing sets the result itself.
    form.setResult(QDialog::Accepted);
    form.close();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// Scans each sample text and compares the token kinds it produced with all the kinds the
// highlighter names. A kind added to a highlighter without an example in its sample fails here.
TEST(ColorFormSamples, EachShowsEveryTokenKindOfItsLanguage)
{
    // Same order as kLanguages; the loop uses one index for both.
    const std::array<std::unique_ptr<TCustomHighlighter>, 3> highlighters = { std::make_unique<THtmlSyn>(),
        std::make_unique<TJavaSyn>(), std::make_unique<TPerlSyn>() };
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        TCustomHighlighter& h = *highlighters[i];
        std::vector<std::string> lines;
        std::istringstream text { std::string(sampleText(kLanguages[i])) };
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        // The scan starts from the state a reset highlighter reports, as at the top of a document.
        h.ResetRangeState();
        std::set<std::string> seen;
        for (const ScannedLine& line : scanLines(h, lines, h.GetRangeState()))
            for (const ScannedToken& token : line.tokens)
                seen.insert(token.kind);
        std::set<std::string> kinds;
        // Kinds are numbered from 0 without gaps, and the first empty name ends the list.
        for (int kind = 0; !h.TokenKindName(kind).empty(); ++kind)
            kinds.insert(std::string(h.TokenKindName(kind)));
        // getline has removed the line breaks and the lines are scanned singly, so this kind is
        // not expected among the tokens.
        kinds.erase("LineEnd");
        EXPECT_EQ(seen, kinds) << h.LanguageName();
    }
}

} // namespace
