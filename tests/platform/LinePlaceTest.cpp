// Places typed as "LINE" or "LINE:COLUMN", and where they put the caret.

#include "LinePlace.h"

#include <QString>

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(LinePlace, ParsesALineOrALineAndColumn)
{
    const struct {
        const char* typed;
        std::optional<LinePlace> place;
    } cases[] = {
        { "42", LinePlace { 42, std::nullopt } },
        { " 7 ", LinePlace { 7, std::nullopt } },
        { "3:9", LinePlace { 3, 9 } },
        { "3 : 9", LinePlace { 3, 9 } },
        { "0", LinePlace { 0, std::nullopt } },
        { "99999999999999999999", LinePlace { INT_MAX, std::nullopt } },
        { "2:99999999999999999999", LinePlace { 2, INT_MAX } },
        { "", std::nullopt },
        { "  ", std::nullopt },
        { "x", std::nullopt },
        { "-3", std::nullopt },
        { "+3", std::nullopt },
        { "3:", std::nullopt },
        { ":3", std::nullopt },
        { "3:4:5", std::nullopt },
        { "3.5", std::nullopt },
        { "\xd9\xa3", std::nullopt }, // an Arabic-Indic three is no line number here
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseLinePlace(QString::fromUtf8(c.typed)), c.place) << c.typed;
}

TEST(LinePlace, ClampsToTheText)
{
    EditorModel model;
    model.SetOptions(eoScrollPastEol);
    model.SetText("one\n\tab\nlast");
    const struct {
        LinePlace place;
        TextPos caret;
    } cases[] = {
        { { 2, std::nullopt }, { 1, 0 } },
        { { 0, std::nullopt }, { 0, 0 } },
        { { INT_MAX, std::nullopt }, { 2, 0 } },
        { { 1, 2 }, { 0, 1 } },
        { { 1, 0 }, { 0, 0 } },
        { { 1, 50 }, { 0, 3 } }, // not past the line's end, though the caret may go there
        { { 2, 9 }, { 1, 1 } },  // the column after the tab
        { { 2, 4 }, { 1, 0 } },  // a column inside the tab: its start
        { { INT_MAX, INT_MAX }, { 2, 4 } },
    };
    for (const auto& c : cases) {
        const TextPos caret = caretPlace(model, c.place);
        EXPECT_EQ(caret, c.caret) << c.place.line << ":" << c.place.column.value_or(-1) << " gave " << caret.line << "," << caret.byte;
    }
}

} // namespace
