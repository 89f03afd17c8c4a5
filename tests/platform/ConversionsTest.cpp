// StrToInt's rules and its error, IntToStr back.

#include "Conversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Runs StrToInt over a table of accepted texts and a table of refused ones, then checks its error
// message and the way back from IntToStr. Leading spaces and one sign are accepted, trailing
// spaces are not. Hexadecimal may fill all 32 bits and wrap, so $FFFFFFFF is -1, while decimal
// 2147483648 is refused.
struct Valid {
    const char* text;
    int value;
};

// clang-format off
const Valid kValid[] = {
    {"0", 0},
    {"42", 42},
    {"007", 7},
    {"   42", 42},
    {"+7", 7},
    {"-7", -7},
    {"  -7", -7},
    {"2147483647", INT_MAX},
    {"-2147483648", INT_MIN},
    {"$ff", 255},
    {"$FF", 255},
    {"0x1f", 31},
    {"0X1F", 31},
    {"-$10", -16},
    {"$7FFFFFFF", INT_MAX},
    {"$FFFFFFFF", -1},
    {"$80000005", static_cast<int>(0x80000005u)},
    {"00000000000000000000042", 42},
};
// clang-format on

TEST(StrToInt, ReadsDecimalAndHexadecimal)
{
    for (const Valid& c : kValid)
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value) << c.text;
}

// clang-format off
const char* const kInvalid[] = {
    "", "   ", "abc", "12a", "1 2", "12 ", "+", "-", "--1", "+-1", "- 1", "1.5", "1e3",
    "$", "0x", "$-1", "$ 1", "$G", "0x1g", "x1f",
    "2147483648", "-2147483649", "$100000000", "99999999999999999999999",
    "\xd9\xa3",         // ARABIC-INDIC DIGIT THREE
    "\xef\xbc\x91",     // FULLWIDTH DIGIT ONE
};
// clang-format on

TEST(StrToInt, RefusesAnythingElse)
{
    for (const char* text : kInvalid)
        EXPECT_THROW(StrToInt(QString::fromUtf8(text)), EConvertError) << "'" << text << "'";
}

std::string messageFor(const char* text)
{
    try {
        StrToInt(QString::fromUtf8(text));
    } catch (const EConvertError& error) {
        return error.what();
    }
    // Returned when nothing was thrown, so that a wrongly accepted text fails the comparison with
    // a readable difference.
    return "no error";
}

TEST(StrToInt, QuotesTheTextAsGivenInTheVclMessage)
{
    EXPECT_EQ(messageFor("abc"), "'abc' is not a valid integer value");
    EXPECT_EQ(messageFor(" 12 "), "' 12 ' is not a valid integer value");
    EXPECT_EQ(messageFor(""), "'' is not a valid integer value");
}

TEST(IntToStr, ReadsBackThroughStrToInt)
{
    // INT_MIN is the hard case: its digits without the sign, 2147483648, are already beyond
    // INT_MAX.
    for (const int value : { 0, 1, -1, 255, INT_MAX, INT_MIN })
        EXPECT_EQ(StrToInt(IntToStr(value)), value) << value;
    // The round trip would also pass if IntToStr wrote hexadecimal, so the decimal form is checked
    // by itself.
    EXPECT_EQ(IntToStr(-42), QStringLiteral("-42"));
}

} // namespace
