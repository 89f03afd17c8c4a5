/*
 * Checks how bytes become characters, screen cells and caret stops, in UTF-8 and Windows-1252.
 * Most checks play two directions against each other: decoding forwards against stepping
 * backwards, encoding against decoding, and caret stops to the right against those to the left.
 * Tables pin down the boundary cases, while random texts from fixed seeds look for disagreements
 * that the tables do not list. Detection is held to the decoder in the same way: text without a
 * byte order mark counts as UTF-8 exactly when it decodes without an invalid byte.
 */
#include "TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

const TextCodec& utf8 = codecOf(Encoding::Utf8);
const TextCodec& windows1252 = codecOf(Encoding::Windows1252);

// Stands for an invalid byte in the tables. The same code can also be real content, encoded in
// three bytes, so the code alone does not prove an error.
constexpr char32_t kBad = kReplacementCharacter;

// A decoded character and the byte offset where it begins. Comparing both catches a decoder that
// finds the right characters at the wrong places.
struct Char {
    std::size_t start;
    char32_t code;
    friend bool operator==(const Char&, const Char&) = default;
};

void PrintTo(const Char& c, std::ostream* out) { *out << c.start << ":U+" << std::hex << static_cast<unsigned long>(c.code); }

// Walks the text by the length that each decoding reports. A length of zero would keep the loop
// from ending, so the codec has to consume at least one byte even where the input is invalid.
std::vector<Char> forwards(const TextCodec& codec, std::string_view text)
{
    std::vector<Char> chars;
    for (std::size_t at = 0; at < text.size();) {
        const DecodedChar c = codec.Decode(text, at);
        chars.push_back({ at, c.code });
        at += static_cast<std::size_t>(c.length);
    }
    return chars;
}

// Walks from the end to 0 and puts each start in front, so the result is in ascending order like
// that of startsOf(). For C3 A9 A9 it goes from 3 to 2 and then to 0, giving 0 and 2. It ends only
// if PreviousStart() returns less than it was given.
std::vector<std::size_t> startsBackwards(const TextCodec& codec, std::string_view text)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = text.size(); at > 0;)
        starts.insert(starts.begin(), at = codec.PreviousStart(text, at));
    return starts;
}

// Drops the codes, because stepping backwards yields positions alone.
std::vector<std::size_t> startsOf(const std::vector<Char>& chars)
{
    std::vector<std::size_t> starts;
    for (const Char& c : chars)
        starts.push_back(c.start);
    return starts;
}

// The bytes and the characters expected from them, invalid bytes included as one kBad each.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<Char> chars;
};

// Every invalid byte is a character of its own: the forms that RFC 3629 rules out.
// clang-format off
const std::vector<DecodeCase> kUtf8Cases = {
    { "Ascii", "a\x7F", { { 0, 'a' }, { 1, 0x7F } } },
    { "TwoBytes", "\xC2\x80" "\xC3\xA9" "\xDF\xBF", { { 0, 0x80 }, { 2, 0xE9 }, { 4, 0x7FF } } },
    { "ThreeBytes", "\xE0\xA0\x80" "\xE2\x82\xAC" "\xED\x9F\xBF" "\xEE\x80\x80" "\xEF\xBF\xBF",
        { { 0, 0x800 }, { 3, 0x20AC }, { 6, 0xD7FF }, { 9, 0xE000 }, { 12, 0xFFFF } } },
    { "FourBytes", "\xF0\x90\x80\x80" "\xF0\x9F\x98\x80" "\xF4\x8F\xBF\xBF", { { 0, 0x10000 }, { 4, 0x1F600 }, { 8, 0x10FFFF } } },
    { "ReplacementCharacterItself", "\xEF\xBF\xBD", { { 0, 0xFFFD } } },
    { "StrayContinuation", "\x80" "a\xBF", { { 0, kBad }, { 1, 'a' }, { 2, kBad } } },
    { "ContinuationAfterACharacter", "\xC3\xA9\xA9", { { 0, 0xE9 }, { 2, kBad } } },
    { "CharacterAfterAStrayByte", "\x80\xC3\xA9", { { 0, kBad }, { 1, 0xE9 } } },
    { "CutAtTheEnd", "a\xE2\x82", { { 0, 'a' }, { 1, kBad }, { 2, kBad } } },
    { "CutBeforeAscii", "\xF0\x9F\x98" "a", { { 0, kBad }, { 1, kBad }, { 2, kBad }, { 3, 'a' } } },
    { "CutBeforeALeadByte", "\xC3\xE2\x82\xAC", { { 0, kBad }, { 1, 0x20AC } } },
    { "OverlongTwoBytes", "\xC0\xAF\xC1\xBF", { { 0, kBad }, { 1, kBad }, { 2, kBad }, { 3, kBad } } },
    { "OverlongThreeBytes", "\xE0\x9F\xBF", { { 0, kBad }, { 1, kBad }, { 2, kBad } } },
    { "OverlongFourBytes", "\xF0\x8F\xBF\xBF", { { 0, kBad }, { 1, kBad }, { 2, kBad }, { 3, kBad } } },
    { "SurrogateD800", "\xED\xA0\x80", { { 0, kBad }, { 1, kBad }, { 2, kBad } } },
    { "SurrogateDFFF", "\xED\xBF\xBF", { { 0, kBad }, { 1, kBad }, { 2, kBad } } },
    { "Above10FFFF", "\xF4\x90\x80\x80", { { 0, kBad }, { 1, kBad }, { 2, kBad }, { 3, kBad } } },
    { "F5ToFF", "\xF5\x80\x80\x80\xFF\xFE", { { 0, kBad }, { 1, kBad }, { 2, kBad }, { 3, kBad }, { 4, kBad }, { 5, kBad } } },
};
// clang-format on

TEST(TextCodec, Utf8DecodesForwardsAndBackwardsToTheSameCharacters)
{
    for (const DecodeCase& test : kUtf8Cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(forwards(utf8, test.bytes), test.chars);
        // Going backwards must split invalid sequences just as going forwards does. A cut E2 82 at
        // the end is two characters from either side, not one.
        EXPECT_EQ(startsBackwards(utf8, test.bytes), startsOf(test.chars));
    }
}

TEST(TextCodec, Utf8StartsAgreeBothWaysOnRandomBytes)
{
    // Bytes that make every kind of sequence, valid and not, likely.
    const std::string alphabet = "a\t\x80\x8F\x90\x9F\xA0\xBF\xC0\xC2\xC3\xDF\xE0\xE2\xED\xEF\xF0\xF4\xF5\xFF\xCC\x81";
    // The fixed seed gives the same texts on each run, so a failure can be repeated. Lengths run
    // from 0 to 23, which includes the empty text.
    std::mt19937 random(12);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 24, '\0');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        // The failing text is random, so it has to be in the message for anyone to find the cause.
        SCOPED_TRACE(testing::PrintToString(text));
        ASSERT_EQ(startsBackwards(utf8, text), startsOf(forwards(utf8, text)));
    }
}

// The codes sit at the edges where the encoded length changes: U+007F is the last of one byte,
// U+07FF the last of two and U+FFFF the last of three.
TEST(TextCodec, Utf8EncodesWhatItDecodes)
{
    for (const char32_t code : { U'a', U'\u0080', U'\u00E9', U'\u07FF', U'\u0800', U'\u20AC', U'\uFFFF', U'\U00010000', U'\U0010FFFF' }) {
        const std::optional<std::string> bytes = utf8.Encode(code);
        // Stops the test here when there is no value, since the next lines read it.
        ASSERT_TRUE(bytes);
        EXPECT_EQ(utf8.Decode(*bytes, 0).code, code);
        // Decoding must use up all the bytes that encoding produced, not just arrive at the right
        // code.
        EXPECT_EQ(static_cast<std::size_t>(utf8.Decode(*bytes, 0).length), bytes->size());
    }
    // A round trip alone would pass if both directions were wrong in the same way, so some bytes
    // are spelled out. U+00E9 splits into 3 and 0x29, which give C3 and A9.
    EXPECT_EQ(utf8.Encode(U'\u00E9'), "\xC3\xA9");
    EXPECT_EQ(utf8.Encode(U'\u65E5'), "\xE6\x97\xA5");
    EXPECT_EQ(utf8.Encode(U'\U0010FFFF'), "\xF4\x8F\xBF\xBF");
    // Surrogates and codes above U+10FFFF have no UTF-8 form, and the codec reports that with an
    // empty optional instead of substitute bytes.
    EXPECT_EQ(utf8.Encode(0xD800), std::nullopt);
    EXPECT_EQ(utf8.Encode(0xDFFF), std::nullopt);
    EXPECT_EQ(utf8.Encode(0x110000), std::nullopt);
}

TEST(TextCodec, Windows1252IsOneCharacterAByte)
{
    // C3 A9, one character in UTF-8, is two here. The byte 81 has no assigned character in
    // Windows-1252 and comes back as code 0x81, not as kBad, so no byte in this sample counts as
    // invalid.
    EXPECT_EQ(forwards(windows1252, "\xC3\xA9\x80\x81"), (std::vector<Char> { { 0, 0xC3 }, { 1, 0xA9 }, { 2, 0x20AC }, { 3, 0x81 } }));
    EXPECT_EQ(startsBackwards(windows1252, "\xC3\xA9\x80"), (std::vector<std::size_t> { 0, 1, 2 }));
    EXPECT_EQ(windows1252.Encode(U'\u20AC'), "\x80");
    EXPECT_EQ(windows1252.Encode(U'\u00E9'), "\xE9");
    // Greek omega has no byte in this encoding, so the result is empty and nothing similar is put
    // in its place.
    EXPECT_EQ(windows1252.Encode(U'\u03A9'), std::nullopt);
    EXPECT_EQ(utf8.Name(), "UTF-8");
    EXPECT_EQ(windows1252.Name(), "Windows-1252");
    EXPECT_EQ(codecOf(Encoding::Windows1252).Kind(), Encoding::Windows1252);
    EXPECT_EQ(codecOf(Encoding::Utf8).Kind(), Encoding::Utf8);
}

// Control characters and the replacement character take one cell, so that they stay visible. East
// Asian wide characters and emoji take two, and combining marks and zero-width characters take
// none. U+3099 is a mark amid wide kana and must still be 0.
TEST(Unicode, CellWidths)
{
    // clang-format off
    const std::vector<std::pair<char32_t, int>> cases = {
        { U'a', 1 }, { 0x01, 1 }, { 0x7F, 1 }, { 0x9F, 1 }, { U'\u00E9', 1 }, { kBad, 1 },
        { U'\u4E2D', 2 }, { U'\uFF21', 2 }, { U'\U0001F600', 2 }, { U'\U00020000', 2 }, { U'\u3000', 2 },
        { U'\u0301', 0 }, { U'\u200B', 0 }, { U'\u20DD', 0 }, { U'\u3099', 0 }, { U'\uFEFF', 0 },
    };
    // clang-format on
    for (const auto& [code, width] : cases)
        EXPECT_EQ(cellWidth(code), width) << std::hex << static_cast<unsigned long>(code);
}

TEST(Unicode, LettersAndDigits)
{
    // Reaches beyond plain letters: an Arabic digit, a Roman numeral, a superscript two and a
    // letter outside the first 65536 codes all count.
    for (const char32_t code : { U'a', U'Z', U'5', U'\u00E9', U'\u4E2D', U'\u0661', U'\u2160', U'\u00B2', U'\U00010400' })
        EXPECT_TRUE(isLetterOrDigit(code)) << std::hex << static_cast<unsigned long>(code);
    // The signs @, [, ` and { are the direct neighbours of the ASCII letter ranges and catch a
    // bound that is off by one. U+00D7 is a multiplication sign in the midst of accented letters.
    // The underscore does not count either, so code that wants it in words has to add it.
    for (const char32_t code : { U'_', U' ', U'@', U'[', U'`', U'{', U'\u00D7', U'\u0301', U'\u2014', U'\u3000', kBad })
        EXPECT_FALSE(isLetterOrDigit(code)) << std::hex << static_cast<unsigned long>(code);
}

// Folding maps one character to one character. The capital sharp s therefore becomes the small one
// and not "ss", and U+0130, which has no such single mapping, stays as it is. The Kelvin sign
// folds to an ordinary k.
TEST(Unicode, SimpleCaseFolding)
{
    // clang-format off
    const std::vector<std::pair<char32_t, char32_t>> cases = {
        { U'A', U'a' }, { U'a', U'a' }, { U'@', U'@' }, { U'\u00C9', U'\u00E9' }, { U'\u00E9', U'\u00E9' },
        { U'\u00DF', U'\u00DF' }, { U'\u1E9E', U'\u00DF' }, { U'\u03A9', U'\u03C9' }, { U'\u212A', U'k' },
        { U'\u0100', U'\u0101' }, { U'\u0101', U'\u0101' }, { U'\u0130', U'\u0130' }, { U'\U00010400', U'\U00010428' },
    };
    // clang-format on
    for (const auto& [code, folded] : cases)
        EXPECT_EQ(foldCase(code), folded) << std::hex << static_cast<unsigned long>(code);
}

// Serves both directions: one test looks up the column of a byte, the other the byte at a column.
struct ColumnCase {
    const char* name;
    std::string line;
    int byte;
    Column column;
};

// Tabs stop at multiples of 4. A wide character fills cells 0 and 1, so a tab after it starts at
// column 2 and the next character is at 4. A byte inside a character gets that character's column.
// Past the end each byte counts as one cell: byte 5 of a three-byte wide character is 2 + 2 = 4.
TEST(TextCodec, ColumnsCountCells)
{
    // clang-format off
    const std::vector<ColumnCase> cases = {
        { "TabAfterWide", "\xE4\xB8\xAD\tx", 3, 2 },
        { "AfterTabAfterWide", "\xE4\xB8\xAD\tx", 4, 4 },
        { "TabAfterTwoWide", "\xE4\xB8\xAD\xE6\x96\x87\tx", 7, 8 },
        { "CombiningMark", "e\xCC\x81x", 3, 1 },
        { "TabAfterCombining", "e\xCC\x81\tx", 4, 4 },
        { "InvalidByteIsACell", "\x80\tx", 1, 1 },
        { "TabAfterInvalid", "\x80\tx", 2, 4 },
        { "InsideACharacter", "\xE4\xB8\xADx", 2, 0 },
        { "BeyondTheEnd", "\xE4\xB8\xAD", 5, 4 },
        { "ControlByte", "\x01" "a", 1, 1 },
    };
    // clang-format on
    for (const ColumnCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(columnOf(test.line, test.byte, 4, utf8), test.column);
    }
    // The same bytes before the tab are two cells in one encoding and one in the other, which
    // shows that the codec passed in decides.
    EXPECT_EQ(columnOf("\xC3\xA9\tx", 2, 4, windows1252), 2);
    EXPECT_EQ(columnOf("\xC3\xA9\tx", 2, 4, utf8), 1);
}

// A column in the middle of a wide character or a tab gives the byte where that character starts,
// so columns 2 and 3 both lead to the tab at byte 3. Column 1 after an e with a combining mark
// gives byte 3, past the mark. Beyond the end the count goes on by one per column: that line has 5
// bytes and 5 cells, so column 7 is byte 7.
TEST(TextCodec, ByteAtColumnTakesTheCharacterThatSpansIt)
{
    const std::vector<ColumnCase> cases = {
        { "WideFirstCell", "\xE4\xB8\xAD\tx", 0, 0 },
        { "WideSecondCell", "\xE4\xB8\xAD\tx", 0, 1 },
        { "TabAfterWide", "\xE4\xB8\xAD\tx", 3, 2 },
        { "TabAfterWideLastCell", "\xE4\xB8\xAD\tx", 3, 3 },
        { "AfterTheTab", "\xE4\xB8\xAD\tx", 4, 4 },
        { "BeyondTheEnd", "\xE4\xB8\xAD\tx", 7, 7 },
        { "NotBeforeAMark", "e\xCC\x81x", 3, 1 },
        { "InvalidByte", "\x80\x80x", 1, 1 },
    };
    for (const ColumnCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(byteAtColumn(test.line, test.column, 4, utf8), test.byte);
    }
    EXPECT_EQ(byteAtColumn("\xC3\xA9\tx", 1, 4, windows1252), 1);
}

// A caret stop is a byte offset where the caret may rest. A character without width gets no stop
// of its own when it follows another character, so e with two marks of two bytes each goes from 0
// straight to 5.
struct CaretCase {
    const char* name;
    std::string line;
    const TextCodec& codec;
    std::vector<int> stops; // from the line's start to a byte beyond its end
};

TEST(TextCodec, CaretStopsAreTheSameBothWays)
{
    // clang-format off
    const std::vector<CaretCase> cases = {
        { "Ascii", "ab", utf8, { 0, 1, 2, 3 } },
        { "Wide", "\xE4\xB8\xAD\xE6\x96\x87", utf8, { 0, 3, 6, 7 } },
        { "CombiningMarks", "e\xCC\x81\xCC\x82x", utf8, { 0, 5, 6, 7 } },
        { "MarkAtTheStart", "\xCC\x81" "a", utf8, { 0, 2, 3, 4 } },
        { "ZeroWidthSpace", "a\xE2\x80\x8B" "b", utf8, { 0, 4, 5, 6 } },
        { "InvalidBytes", "\xE2\x82" "a\x80", utf8, { 0, 1, 2, 3, 4, 5 } },
        { "MarkAfterAnInvalidByte", "\x80\xCC\x81", utf8, { 0, 3, 4 } },
        { "FourBytes", "\xF0\x9F\x98\x80", utf8, { 0, 4, 5 } },
        { "Windows1252", "\xC3\xA9\xAD", windows1252, { 0, 1, 2, 3, 4 } },
    };
    // clang-format on
    for (const CaretCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<int> next = { 0 };
        // The loop is bounded by the number of expected stops, so a function that fails to advance
        // gives a mismatch and not an endless loop.
        while (next.size() < test.stops.size())
            next.push_back(nextCaretStop(test.line, next.back(), test.codec));
        EXPECT_EQ(next, test.stops);
        // Starts from the last expected stop, one byte beyond the end, so the step back onto the
        // line's end is covered too.
        std::vector<int> previous = { test.stops.back() };
        while (previous.size() < test.stops.size())
            previous.insert(previous.begin(), previousCaretStop(test.line, previous.front(), test.codec));
        EXPECT_EQ(previous, test.stops);
        // At the start of the line there is nowhere to go, and the caret stays at 0.
        EXPECT_EQ(previousCaretStop(test.line, 0, test.codec), 0);
    }
}

TEST(TextCodec, CaretStopsAgreeBothWaysOnRandomBytes)
{
    // Holds the parts of an accented letter, a combining mark, a zero-width space and an emoji, so
    // random order makes whole, cut and stray forms of them.
    const std::string alphabet = "a\x80\xBF\xC3\xA9\xCC\x81\xE2\x80\x8B\xF0\x9F\x98";
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string line(random() % 16, '\0');
        for (char& c : line)
            c = alphabet[random() % alphabet.size()];
        SCOPED_TRACE(testing::PrintToString(line));
        std::vector<int> next = { 0 };
        // Goes on until a stop lies beyond the end, so the way back also begins there. An empty
        // line still gives two stops, 0 and 1.
        while (next.back() <= static_cast<int>(line.size()))
            next.push_back(nextCaretStop(line, next.back(), utf8));
        std::vector<int> previous = { next.back() };
        while (previous.front() > 0)
            previous.insert(previous.begin(), previousCaretStop(line, previous.front(), utf8));
        ASSERT_EQ(previous, next);
        // Never inside a character.
        const std::vector<std::size_t> starts = startsOf(forwards(utf8, line));
        // Agreement between the directions is not enough, since both could stop at the same wrong
        // byte. Stops at or past the end are exempt, as no character starts there.
        for (const int stop : next) {
            const auto at = static_cast<std::size_t>(stop);
            ASSERT_TRUE(at >= line.size() || std::find(starts.begin(), starts.end(), at) != starts.end()) << stop;
        }
    }
}

TEST(TextCodec, DetectsTheEncoding)
{
    // Puts a long run of ASCII before or after the telling byte, so that detection which decides
    // too early, or skips part of the text, fails a case.
    const std::string ascii40(40, 'a');
    // clang-format off
    const std::vector<std::tuple<const char*, std::string, Encoding>> cases = {
        { "Empty", "", Encoding::Utf8 },
        { "Ascii", "int main() {}\n", Encoding::Utf8 },
        { "LongAscii", ascii40 + "\n", Encoding::Utf8 },
        { "Utf8", "caf\xC3\xA9 \xE2\x80\x94 \xC3\xBC" "ber \xE4\xB8\xAD\xE6\x96\x87\n", Encoding::Utf8 },
        { "Utf8AcrossAWord", std::string(15, 'a') + "\xC3\xA9" + ascii40, Encoding::Utf8 },
        { "Utf8WithByteOrderMark", "\xEF\xBB\xBF" "caf\xC3\xA9", Encoding::Utf8 },
        { "ByteOrderMarkOnly", "\xEF\xBB\xBF", Encoding::Utf8 },
        { "ByteOrderMarkThenInvalid", "\xEF\xBB\xBF" "caf\xE9", Encoding::Utf8 },
        { "Windows1252", "caf\xE9\n", Encoding::Windows1252 },
        { "Windows1252AfterLongAscii", ascii40 + "\xE9", Encoding::Windows1252 },
        { "Windows1252InTheSecondWord", std::string(17, 'a') + "\x93" + ascii40, Encoding::Windows1252 },
        { "Windows1252ThatIsValidUtf8", "\xC3\xA9", Encoding::Utf8 }, // "Ã©" reads as "é"
        { "HalfAByteOrderMark", "\xEF\xBB", Encoding::Windows1252 },
        { "StrayContinuation", "a\x80" "b", Encoding::Windows1252 },
        { "CutAtTheEnd", "a\xE2\x82", Encoding::Windows1252 },
        { "CutBeforeAscii", "\xE2\x82" "a", Encoding::Windows1252 },
        { "OverlongTwoBytes", "\xC0\xAF", Encoding::Windows1252 },
        { "OverlongThreeBytes", "\xE0\x80\xAF", Encoding::Windows1252 },
        { "OverlongFourBytes", "\xF0\x80\x80\xAF", Encoding::Windows1252 },
        { "SurrogateD800", "\xED\xA0\x80", Encoding::Windows1252 },
        { "Above10FFFF", "\xF4\x90\x80\x80", Encoding::Windows1252 },
        { "F5", "\xF5\x80\x80\x80", Encoding::Windows1252 },
        { "FF", "\xFF", Encoding::Windows1252 },
    };
    // clang-format on
    for (const auto& [name, bytes, encoding] : cases)
        EXPECT_EQ(detectEncoding(bytes), encoding) << name;
}

// Compares detection with a plain character-by-character decoding, which is slower but simple
// enough to serve as the measure.
TEST(TextCodec, DetectionAgreesWithDecodingOnRandomText)
{
    // No combination of these pieces forms a byte order mark. That matters because a mark settles
    // the encoding even when invalid bytes follow, and the comparison with decoding would then not
    // hold.
    const std::vector<std::string> valid = { "a", "\t", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xE0\xA0\x80",
        "\xED\x9F\xBF", "\xEE\x80\x80", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBD" };
    const std::vector<std::string> invalid = { "\x80", "\xBF", "\xC0\xAF", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80",
        "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\xE2\x82", "\xF0\x9F\x98", "\xC3" };
    const auto decodesWhole = [](std::string_view text) {
        for (std::size_t at = 0; at < text.size();) {
            const DecodedChar c = utf8.Decode(text, at);
            // The length tells an invalid byte from a real U+FFFD in the text: both have the code
            // kBad, but the real one is three bytes long.
            if (c.code == kBad && c.length == 1)
                return false;
            at += static_cast<std::size_t>(c.length);
        }
        return true;
    };
    std::mt19937 random(3);
    int validCount = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text(random() % 20, 'x'); // every alignment to the words
        // Up to 29 pieces, each with a chance of 1 in 40 of being invalid. This keeps a good share
        // of the texts valid even when they are long.
        for (int pieces = static_cast<int>(random() % 30); pieces > 0; --pieces)
            text += random() % 40 == 0 ? invalid[random() % invalid.size()] : valid[random() % valid.size()];
        // Decided by decoding and not by which pieces were drawn, because invalid pieces can join
        // into something valid: C3 followed by 80 is U+00C0.
        const bool expected = decodesWhole(text);
        validCount += expected;
        ASSERT_EQ(detectEncoding(text), expected ? Encoding::Utf8 : Encoding::Windows1252) << testing::PrintToString(text);
    }
    EXPECT_GT(validCount, 1000); // both outcomes are well tried
    EXPECT_LT(validCount, 3000);
}

} // namespace
