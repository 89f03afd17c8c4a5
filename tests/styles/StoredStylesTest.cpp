// Applying stored styles: which row drives which attribute, how sub-item texts
// are read, where a bad text stops, and the rows and values a style starts with.

#include "StoredStyles.h"
#include "AttributeValues.h"
#include "Conversions.h"
#include "HtmlSyn.h"
#include "JavaSyn.h"
#include "PerlSyn.h"
#include "SmartListView.h"
#include "StyleListCodec.h"
#include "StyleMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using Pick = std::function<THighlightAttributes&(TCustomHighlighter&)>;

// Turns a typed getter such as THtmlSyn::SpaceAttri into a function on the base class, so one
// table can serve the three languages. The cast is to a reference: a highlighter of another class
// throws std::bad_cast instead of yielding a wrong attribute. The getters are const but return a
// mutable reference, which the tests also use to change attributes.
template <class Syn>
Pick pick(THighlightAttributes& (Syn::*attribute)() const)
{
    return [attribute](TCustomHighlighter& h) -> THighlightAttributes& { return (dynamic_cast<Syn&>(h).*attribute)(); };
}

// Ties a language to its two exceptional attributes, so that one loop can check what holds for the
// three languages. Both functions must be given a highlighter of that same language.
struct LanguageCase {
    Language language;
    Pick space;
    Pick rowless; // the one attribute no row drives
};

const std::vector<LanguageCase>& languages()
{
    static const std::vector<LanguageCase> table = {
        { Language::Html, pick(&THtmlSyn::SpaceAttri), pick(&THtmlSyn::ASPAttri) },
        { Language::Java, pick(&TJavaSyn::SpaceAttri), pick(&TJavaSyn::InvalidAttri) },
        { Language::Perl, pick(&TPerlSyn::SpaceAttri), pick(&TPerlSyn::InvalidAttri) },
    };
    return table;
}

// A highlighter as it stands before a stored style is applied. The enum value is the index into
// kLanguageNames, so the names must keep the order of Language.
std::unique_ptr<TCustomHighlighter> defaultHighlighter(Language language)
{
    auto highlighter = makeHighlighter(kLanguageNames[static_cast<std::size_t>(language)]);
    setDefaultAttributes(language, *highlighter);
    return highlighter;
}

// Row 0 and `row`, which is given `subItems`.
StyleRows rowsUpTo(Language language, std::size_t row, std::vector<std::string> subItems)
{
    StyleRows rows = defaultRows(language);
    // Rows between 0 and `row` keep their default texts and the later ones are dropped: row 4 of
    // HTML leaves five rows. `row` should lie within the default list, as a larger one would
    // append blank rows.
    rows.resize(row + 1);
    rows[row].subItems = std::move(subItems);
    return rows;
}

// Counts notifications rather than attributes, so two changes to one attribute add two.
class CountingListener final : public HighlighterListener {
public:
    void HighlighterChanged(TCustomHighlighter&) override { ++changes; }
    void HighlighterDestroyed(TCustomHighlighter&) override { }
    int changes = 0;
};

} // namespace

TEST(StyleMap, DefaultRowsHaveTheirShapeAndSpaceRow)
{
    const std::vector<std::pair<Language, std::size_t>> counts = { { Language::Html, 10 }, { Language::Java, 9 }, { Language::Perl, 11 } };
    // Positions 0 to 3 hold the bold, italic, underline and strikeout flags, 4 the background and
    // 5 the foreground. Only position 4 is filled here, with 16777215, which is 0xFFFFFF or white.
    const std::vector<std::string> backgroundOnly = { "", "", "", "", "16777215", "" };
    for (const auto& [language, count] : counts) {
        const StyleRows rows = defaultRows(language);
        // An assertion that ends the test, because rows[0] and rows[space] are indexed below and
        // need the full list.
        ASSERT_EQ(rows.size(), count);
        for (const StyleRow& row : rows) {
            EXPECT_EQ(row.imageIndex, 0);
            EXPECT_EQ(row.subItems.size(), 6u) << row.caption;
        }
        EXPECT_EQ(rows[0].caption, "BackGround window");
        EXPECT_EQ(rows[0].subItems, backgroundOnly);
        const auto space = static_cast<std::size_t>(spaceRow(language));
        EXPECT_EQ(rows[space].caption, "Space");
        EXPECT_EQ(rows[space].subItems, backgroundOnly);
    }
    EXPECT_EQ(spaceRow(Language::Html), 4);
    EXPECT_EQ(spaceRow(Language::Java), 6);
    EXPECT_EQ(spaceRow(Language::Perl), 8);
}

// What "Save settings" writes before anything is changed: files of 457, 413 and
// 499 bytes, each refused when cut anywhere short of its end.
TEST(StyleMap, DefaultRowsMakeTheKnownFilesAndNoCutOfThemLoads)
{
    const std::vector<std::pair<Language, std::size_t>> sizes = { { Language::Html, 457 }, { Language::Java, 413 }, { Language::Perl, 499 } };
    // The name's first letter would join a hex escape: two literals on one line.
    // clang-format off
    const std::string start("Zelko\x0A\x00\x06\x00\x00\x00\x00\x00\x11\x00" "BackGround window", 32);
    // clang-format on
    for (const auto& [language, size] : sizes) {
        const std::string file = encodeStyleList(defaultRows(language));
        EXPECT_EQ(file.size(), size);
        EXPECT_EQ(decodeStyleList(file), defaultRows(language));
        // Starts at 0, so the empty file is among the refused ones, and stops one byte before the
        // full size, which is the length that loads.
        for (std::size_t cut = 0; cut < file.size(); ++cut)
            EXPECT_FALSE(decodeStyleList(std::string_view(file).substr(0, cut))) << size << " cut at " << cut;
    }
    EXPECT_EQ(encodeStyleList(defaultRows(Language::Html)).substr(0, start.size()), start);
}

// The default rows are the default values written out, the system colours
// resolved; the Space row gives the background only, and one attribute has no row.
TEST(ApplyStyle, DefaultRowsGiveTheDefaultValuesResolved)
{
    // A default may name a system colour, while the rows store a plain number. These two functions
    // map the first to the second and pass other colours through unchanged.
    const auto resolvedBackground = [](TColor c) { return c == clWindow ? TColor(16777215) : c; };
    const auto resolvedForeground = [](TColor c) {
        if (c == clWindowText)
            return clBlack;
        return c == clHighlight ? clNavy : c;
    };
    for (const LanguageCase& lc : languages()) {
        auto highlighter = defaultHighlighter(lc.language);
        // Taken before the style is applied and kept in AttributeAt order, so that index i means
        // the same attribute in both loops.
        std::vector<Values> before;
        for (int i = 0; i < highlighter->AttributeCount(); ++i)
            before.push_back(valuesOf(*highlighter->AttributeAt(i)));

        applyStyle(defaultRows(lc.language), lc.language, *highlighter, styleFileName(lc.language));

        for (int i = 0; i < highlighter->AttributeCount(); ++i) {
            const THighlightAttributes* attribute = highlighter->AttributeAt(i);
            // Starting from the old values makes the style flags, and whatever is not resolved
            // below, count as unchanged. The attributes are told apart by address: the one without
            // a row keeps both colours, Space has only its background resolved, and the rest have
            // both resolved.
            Values expected = before[static_cast<std::size_t>(i)];
            if (attribute != &lc.rowless(*highlighter))
                expected.background = resolvedBackground(expected.background);
            if (attribute != &lc.rowless(*highlighter) && attribute != &lc.space(*highlighter))
                expected.foreground = resolvedForeground(expected.foreground);
            EXPECT_EQ(valuesOf(*attribute), expected) << kLanguageNames[static_cast<std::size_t>(lc.language)] << ' '
                                                      << attribute->DisplayName();
        }
    }
}

// The values no row reaches: the attribute without a row, the Space foregrounds.
TEST(StyleMap, DefaultValuesNoRowReaches)
{
    THtmlSyn html;
    TJavaSyn java;
    TPerlSyn perl;
    setDefaultAttributes(Language::Html, html);
    setDefaultAttributes(Language::Java, java);
    setDefaultAttributes(Language::Perl, perl);
    EXPECT_EQ(valuesOf(html.ASPAttri()), (Values { clYellow, clBlack, 0 }));
    EXPECT_EQ(valuesOf(html.SpaceAttri()), (Values { clWhite, clWindowText, 0 }));
    EXPECT_EQ(valuesOf(java.InvalidAttri()), (Values { clWindow, clWindowText, 0 }));
    // Both colours stay symbolic here. Applying the default rows would turn the background into
    // 16777215, but the foreground would still be clWindow.
    EXPECT_EQ(valuesOf(java.SpaceAttri()), (Values { clWindow, clWindow, 0 }));
    EXPECT_EQ(valuesOf(perl.InvalidAttri()), (Values { clWindow, clBlack, 0 }));
    EXPECT_EQ(valuesOf(perl.SpaceAttri()), (Values { clWindow, clWindow, 0 }));
    EXPECT_EQ(valuesOf(perl.StringAttri()), (Values { clWindow, 0xA6CAF0, 0 }));
}

TEST(ApplyStyle, RowsCountByPositionNotCaption)
{
    THtmlSyn syn;
    setDefaultAttributes(Language::Html, syn);
    StyleRows rows = rowsUpTo(Language::Html, 1, { "0", "0", "0", "0", "255", "123" });
    // The caption now names another attribute than the one this position drives. Going by caption
    // would give 255 and 123 to the comment attribute; going by position, index 1, gives them to
    // the key attribute.
    rows[1].caption = "Comment";
    const Values comment = valuesOf(syn.CommentAttri());

    applyStyle(rows, Language::Html, syn, styleFileName(Language::Html));

    EXPECT_EQ(valuesOf(syn.KeyAttri()), (Values { 255, 123, 0 }));
    EXPECT_EQ(valuesOf(syn.CommentAttri()), comment);
}

TEST(ApplyStyle, OnlyExactlyOneSetsAFlag)
{
    constexpr TFontStyle flags[] = { fsBold, fsItalic, fsUnderline, fsStrikeOut };
    // The texts near to "1" show that nothing is trimmed and no number is parsed: a space on
    // either side, a byte A0 after it or a further digit all count as not set. None of them is an
    // error, unlike a bad colour text.
    const std::vector<std::pair<std::string, bool>> texts = { { "0", false }, { "", false }, { " 1", false }, { "1 ", false },
        { "10", false }, { "1\xA0", false }, { "yes", false }, { "1", true } };
    for (const auto& [text, sets] : texts) {
        for (std::size_t k = 0; k < 4; ++k) {
            // 0x0F has all four flags set. Starting from both extremes shows that a text other
            // than "1" clears a flag that was on, and that "1" sets one that was off.
            for (const TFontStyles start : { TFontStyles {}, TFontStyles::FromBits(0x0F) }) {
                TJavaSyn syn;
                syn.KeyAttri().SetStyle(start);
                // The other three flags are "0", so only flag k can remain. The colours are valid
                // numbers, as a bad one would throw.
                std::vector<std::string> subItems = { "0", "0", "0", "0", "16777215", "0" };
                subItems[k] = text;

                applyStyle(rowsUpTo(Language::Java, 1, subItems), Language::Java, syn, styleFileName(Language::Java));

                const TFontStyles expected = sets ? TFontStyles { flags[k] } : TFontStyles {};
                EXPECT_EQ(syn.KeyAttri().Style().Bits(), expected.Bits()) << '"' << text << "\" at " << k;
            }
        }
    }
}

TEST(ApplyStyle, SpaceRowGivesTheBackgroundOnly)
{
    for (const LanguageCase& lc : languages()) {
        auto highlighter = defaultHighlighter(lc.language);
        THighlightAttributes& space = lc.space(*highlighter);
        const Values before = valuesOf(space);
        const auto row = static_cast<std::size_t>(spaceRow(lc.language));

        // Every position holds a value that would show if it were used. Of the six only 255, the
        // background, may arrive; the four flags and the foreground 65280 must leave no trace.
        applyStyle(rowsUpTo(lc.language, row, { "1", "1", "1", "1", "255", "65280" }), lc.language, *highlighter, styleFileName(lc.language));

        EXPECT_EQ(valuesOf(space), (Values { 255, before.foreground, before.style }));
    }
}

TEST(ApplyStyle, AttributeWithoutRowIsUntouched)
{
    for (const LanguageCase& lc : languages()) {
        auto highlighter = defaultHighlighter(lc.language);
        const Values before = valuesOf(lc.rowless(*highlighter));
        StyleRows rows = defaultRows(lc.language);
        // Every row gets the same striking values, so the attribute would change if any row at all
        // drove it.
        for (StyleRow& row : rows)
            row.subItems = { "1", "1", "1", "1", "255", "255" };

        applyStyle(rows, lc.language, *highlighter, styleFileName(lc.language));

        EXPECT_EQ(valuesOf(lc.rowless(*highlighter)), before);
    }
}

TEST(ApplyStyle, BadIntegerStopsThereWithTheConversionError)
{
    THtmlSyn syn;
    setDefaultAttributes(Language::Html, syn);
    StyleRows rows = defaultRows(Language::Html);
    rows[2].subItems = { "0", "0", "0", "0", "11", "22" };
    // The background 33 and the bold flag come before the bad foreground and are already applied
    // when "abc" is met. Nothing is rolled back: this attribute ends half changed, row 2 stays
    // applied and row 5 is not reached.
    rows[3].subItems = { "1", "0", "0", "0", "33", "abc" };
    rows[5].subItems = { "0", "0", "0", "0", "44", "55" };
    const Values special = valuesOf(syn.AndAttri());

    try {
        applyStyle(rows, Language::Html, syn, styleFileName(Language::Html));
        // FAIL returns from the test, so the checks after the try block run only once the
        // conversion error has been caught.
        FAIL() << "no conversion error";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "htmlcr.cfg, row 4 (\"Value parameters\"): 'abc' is not a valid integer value");
    }

    EXPECT_EQ(valuesOf(syn.IdentifierAttri()), (Values { 11, 22, 0 }));
    EXPECT_EQ(valuesOf(syn.ValueAttri()), (Values { 33, clGreen, fsBold })); // up to the bad text
    EXPECT_EQ(valuesOf(syn.AndAttri()), special);
}

// A missing flag counts as not set; a missing colour, or row, changes nothing.
TEST(ApplyStyle, ShortListsChangeOnlyWhatTheyHold)
{
    TPerlSyn syn;
    setDefaultAttributes(Language::Perl, syn);
    // Italic and underline are set first so that the missing flags have something to clear. The
    // row holds only "1", which leaves bold alone, with both colours as they were.
    syn.KeyAttri().SetStyle({ fsItalic, fsUnderline });
    const Values identifier = valuesOf(syn.IdentifierAttri());

    applyStyle(rowsUpTo(Language::Perl, 1, { "1" }), Language::Perl, syn, styleFileName(Language::Perl));

    EXPECT_EQ(valuesOf(syn.KeyAttri()), (Values { clWindow, clBlue, fsBold }));
    EXPECT_EQ(valuesOf(syn.IdentifierAttri()), identifier);
}

// Editors repaint on each change; a flag change is one change of its own.
TEST(ApplyStyle, EveryChangeGoesThroughTheSetters)
{
    TJavaSyn syn;
    setDefaultAttributes(Language::Java, syn);
    // Clearing the flags makes bold and italic real changes. The listener is added only after this
    // setup, so the setup itself is not counted.
    syn.KeyAttri().SetStyle({});
    CountingListener listener;
    syn.AddChangeListener(&listener);

    applyStyle(rowsUpTo(Language::Java, 1, { "1", "1", "0", "0", "255", "16711680" }), Language::Java, syn, styleFileName(Language::Java));

    // Six texts give three notifications because a setter reports only a value that differs:
    // underline and strikeout were already off, and 16711680 is the foreground the attribute
    // already had.
    EXPECT_EQ(listener.changes, 3); // bold, italic, background
    // The listener is declared after the highlighter and so destroyed before it; it has to be
    // detached while both exist.
    syn.RemoveChangeListener(&listener);
}

// Whatever colour text is bad, the message says where it is stored: the file,
// the row counted from 1 as the list shows it, and the row's caption.
TEST(ApplyStyle, ABadTextIsNamedWithItsFileAndRow)
{
    // `row` and `subItem` are indexes from 0, while the message counts rows from 1: index 8 reads
    // as row 9.
    struct Case {
        Language language;
        std::size_t row, subItem;
        std::string text, caption;
        const char* message;
    };
    // An empty colour text is an error, although a missing one is not. The last case has %1 and %2
    // in its caption and text, which must come out as written and not be taken for places to fill
    // in; its single byte E9 appears as é in the message.
    const Case cases[] = {
        { Language::Html, 8, 4, "", "Comment", "htmlcr.cfg, row 9 (\"Comment\"): '' is not a valid integer value" },
        { Language::Java, 6, 4, "x", "Space", "javacr.cfg, row 7 (\"Space\"): 'x' is not a valid integer value" },
        { Language::Perl, 1, 5, "1e3", "", "perlcr.cfg, row 2 (\"\"): '1e3' is not a valid integer value" },
        { Language::Html, 1, 5, "%2", "%1 \xE9", "htmlcr.cfg, row 2 (\"%1 \u00E9\"): '%2' is not a valid integer value" },
    };
    for (const Case& c : cases) {
        StyleRows rows = defaultRows(c.language);
        rows[c.row].caption = c.caption;
        rows[c.row].subItems[c.subItem] = c.text;
        auto highlighter = defaultHighlighter(c.language);
        try {
            applyStyle(rows, c.language, *highlighter, styleFileName(c.language));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no conversion error for " << c.message;
        } catch (const EConvertError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(StoredBackground, IsRowZerosColour)
{
    TSmartListView list;
    EXPECT_EQ(storedBackground(list, "htmlcr.cfg"), std::nullopt);

    StyleRows rows = defaultRows(Language::Html);
    // The number is 0x80000005 read as a signed 32-bit value. It comes back as the system colour
    // itself, not resolved to white as applying a row does.
    rows[0].subItems[4] = "-2147483643"; // clWindow
    list.SetRows(rows);
    EXPECT_EQ(storedBackground(list, "htmlcr.cfg"), std::optional<TColor>(clWindow));

    // A text that is present but unreadable throws; it is not treated like a background that was
    // never stored.
    rows[0].subItems[4] = "white";
    list.SetRows(rows);
    try {
        storedBackground(list, "htmlcr.cfg");
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "htmlcr.cfg, row 1 (\"BackGround window\"): 'white' is not a valid integer value");
    }

    // Leaves positions 0 to 3, the flags, so position 4 does not exist. An absent text gives no
    // value, as an empty list does.
    rows[0].subItems.resize(4); // another writer's short row: no background stored
    list.SetRows(rows);
    EXPECT_EQ(storedBackground(list, "htmlcr.cfg"), std::nullopt);
}
