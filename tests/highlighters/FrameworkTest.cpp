/*
 * Exercises the highlighter base class through a deliberately small scanner, and then the splitter
 * that cuts a text into lines. The scanner registers its attributes in the constructor; the tests
 * change them and look at what the registered listeners have logged. A listener has to outlive the
 * highlighter or be removed first, because the end of the highlighter is reported to it as well.
 * BeginLine leaves the first token current, so ScanToLineEnd carries on from there.
 */
#include "CustomHighlighter.h"
#include "LineScanner.h"
#include "LineSplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class TinyKind : std::uint8_t {
    LineEnd,
    Space,
    Word
};
constexpr std::array<std::string_view, 3> kTinyKindNames = { "LineEnd", "Space", "Word" };

// A highlighter whose attributes are registered out of alphabetical order.
class TinySyn final : public LineScanner<TinyKind, 3> {
public:
    TinySyn()
        : LineScanner(kTinyKindNames)
    {
        for (const char* name : { "beta", "Gamma", "alpha", "Delta" })
            addAttribute(name, { fsBold }, clRed);
        // Runs after the loop, when all four attributes exist; the notification tests below change
        // two of them and expect the listeners to hear of it.
        InstallChangeHandler();
    }
    std::string LanguageName() const override { return "Tiny"; }
    void BeginLine(const char* text, int) override
    {
        startLine(text);
        NextToken();
    }
    void NextToken() override
    {
        tokenStart_ = pos_;
        // The NUL ends the line without moving pos_, so "ab" gives one-byte words at 0 and 1 and
        // then the line end at 2.
        if (line_[pos_] == 0)
            scanLineEnd();
        else {
            ++pos_;
            kind_ = TinyKind::Word;
        }
    }
    void ResetRangeState() override { range_ = 0; }
};

struct RecordingListener : HighlighterListener {
    std::vector<std::string> events;
    TCustomHighlighter* removeOnChange = nullptr;
    HighlighterListener* toRemove = nullptr;
    // Logs the event first, then may take a listener off the list while the highlighter is still
    // notifying.
    void HighlighterChanged(TCustomHighlighter& sender) override
    {
        events.push_back("changed " + sender.LanguageName());
        if (removeOnChange)
            removeOnChange->RemoveChangeListener(toRemove);
    }
    void HighlighterDestroyed(TCustomHighlighter&) override { events.push_back("destroyed"); }
};

TEST(THighlightAttributes, SettingADifferentValueCallsBackOnceAndTheSameValueNever)
{
    THighlightAttributes a("Comment");
    EXPECT_EQ(a.Background(), clWindow);
    EXPECT_EQ(a.Foreground(), clWindowText);
    EXPECT_TRUE(a.Style().Empty());

    int calls = 0;
    a.SetChangeCallback([&](THighlightAttributes& sender) {
        EXPECT_EQ(&sender, &a);
        ++calls;
    });
    // These three equal the defaults checked above, so the count stays at 0; the three different
    // values further down bring it to 3.
    a.SetBackground(clWindow);
    a.SetForeground(clWindowText);
    a.SetStyle({});
    EXPECT_EQ(calls, 0);

    a.SetBackground(clYellow);
    a.SetForeground(clBlue);
    a.SetStyle({ fsItalic, fsStrikeOut });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(a.Background(), clYellow);
    EXPECT_EQ(a.Foreground(), clBlue);
    EXPECT_EQ(a.Style().Bits(), fsItalic | fsStrikeOut);
}

TEST(TCustomHighlighter, ListsAttributesByDisplayNameIgnoringCase)
{
    TinySyn h;
    ASSERT_EQ(h.AttributeCount(), 4);
    std::vector<std::string> names;
    for (int i = 0; i < h.AttributeCount(); ++i)
        names.push_back(h.AttributeAt(i)->DisplayName());
    // Plain byte order would put "Delta" and "Gamma" ahead of "alpha" and "beta".
    EXPECT_EQ(names, (std::vector<std::string> { "alpha", "beta", "Delta", "Gamma" }));
    EXPECT_EQ(h.AttributeAt(-1), nullptr);
    EXPECT_EQ(h.AttributeAt(4), nullptr);
    EXPECT_EQ(h.AttributeAt(0)->Style().Bits(), fsBold);
    EXPECT_EQ(h.AttributeAt(0)->Foreground(), clRed);
}

TEST(TCustomHighlighter, AnAttributeChangeReachesEveryListenerOnce)
{
    RecordingListener a, b; // outlive the highlighter, which tells them of its end
    TinySyn h;
    h.AddChangeListener(&a);
    h.AddChangeListener(&b);
    h.AddChangeListener(&a); // once only
    // Index 2 is "Delta" in the sorted list. Its style goes from bold to underline here and to
    // empty further down, so there are two real changes.
    h.AttributeAt(2)->SetStyle({ fsUnderline });
    EXPECT_EQ(a.events, std::vector<std::string> { "changed Tiny" });
    EXPECT_EQ(b.events, std::vector<std::string> { "changed Tiny" });

    h.RemoveChangeListener(&a);
    h.AttributeAt(2)->SetStyle({});
    EXPECT_EQ(a.events.size(), 1u);
    EXPECT_EQ(b.events.size(), 2u);
}

TEST(TCustomHighlighter, AListenerRemovedDuringANotificationIsNotToldAgain)
{
    RecordingListener first, second;
    TinySyn h;
    first.removeOnChange = &h;
    first.toRemove = &second;
    h.AddChangeListener(&first);
    h.AddChangeListener(&second);
    // Listeners are told in the order they were added, so first removes second before second's
    // turn comes.
    h.AttributeAt(0)->SetForeground(clLime);
    EXPECT_EQ(first.events.size(), 1u);
    EXPECT_TRUE(second.events.empty());
}

TEST(TCustomHighlighter, TellsItsListenersWhenItIsDestroyed)
{
    RecordingListener listener;
    {
        TinySyn h;
        h.AddChangeListener(&listener);
    }
    EXPECT_EQ(listener.events, std::vector<std::string> { "destroyed" });
}

TEST(TCustomHighlighter, BaseServices)
{
    TinySyn h;
    const TCharSet ident = h.IdentChars();
    // The codes from '!' (33) to 255 make 255 - 33 + 1 = 223.
    EXPECT_EQ(ident.count(), 223u);
    EXPECT_FALSE(ident.test(' '));
    EXPECT_TRUE(ident.test('!'));
    EXPECT_TRUE(ident.test(255));

    EXPECT_EQ(h.DefaultFilter(), "");
    h.SetDefaultFilter("Tiny (*.t)|*.t");
    EXPECT_EQ(h.DefaultFilter(), "Tiny (*.t)|*.t");

    h.BeginLine("ab", 0);
    h.ScanToLineEnd();
    EXPECT_TRUE(h.AtLineEnd());
    EXPECT_EQ(h.TokenStart(), 2);
    EXPECT_EQ(h.TokenText(), "");
    EXPECT_EQ(h.TokenAttributes(), nullptr);
    // Only the low byte of a range state is kept: 0x1234 comes back as 0x34.
    h.SetRangeState(0x1234);
    EXPECT_EQ(h.GetRangeState(), 0x34u);
}

TEST(LineSplit, SplitsAtEveryKindOfLineBreakAndKeepsOtherBytes)
{
    using namespace std::string_literals;
    // A break ends a line and does not open another, so "a\n" is one line, while an empty text
    // still gives one empty line. "\r\n" counts as one break but "\n\r" as two. The s suffix keeps
    // the bytes after the embedded NUL.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        { "", { "" } },
        { "a", { "a" } },
        { "a\n", { "a" } },
        { "\n", { "" } },
        { "a\r\nb\rc\nd", { "a", "b", "c", "d" } },
        { "\r\n\r\n", { "", "" } },
        { "\n\r", { "", "" } },
        { "a\0b\tc\x80"s, { "a\0b\tc\x80"s } },
        { "x\r", { "x" } },
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        forEachLine(c.text, [&](std::string_view line) { lines.emplace_back(line); });
        // Reports the size because the text itself may hold NUL and control bytes.
        EXPECT_EQ(lines, c.lines) << "text of " << c.text.size() << " bytes";
    }
}

} // namespace
