// The editor model with each encoding: the caret and the columns by
// characters and their cells, and the clipboard's UTF-8 to and from the
// document's bytes.

#include "EditorModel.h"
#include "MarkedText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using enum TEditorCommand;

// In UTF-8: "\xC3\xA9" e acute, "\xE6\x97\xA5" and "\xE6\x9C\xAC" two wide
// characters, "\xCC\x81" a combining acute accent, "\x80" an invalid byte.
struct CharacterCase {
    const char* name;
    // Marked text: `|` is the caret and `^` the other end of a selection. In `after`, each `~` is
    // one position the caret stands past the line's end.
    const char* before;
    // Run before `typed`, so `ecToggleMode` here makes the typing overwrite. Typing "ab" over a
    // wide character and an accented e then replaces one whole character per letter and leaves
    // "ab|x".
    std::vector<TEditorCommand> commands;
    // Code points, not bytes: the model does the encoding. U+00E9, U+20AC and U+65E5 typed after
    // "a" add 2 + 3 + 3 bytes but only 1 + 1 + 2 cells, so the caret ends in column 6.
    std::u32string typed; // after the commands
    const char* after;
    // A wide character takes two cells, a combining mark none, an invalid byte one, and a tab runs
    // to the next multiple of eight. A wide character, a tab and "x" fill 2, 8 and then 9 cells,
    // which puts the caret in column 10.
    Column statusColumn; // of the caret after, 1-based cells
    unsigned options = 0;
    // In `Column` mode the block is a range of cells, and a wide character that either edge cuts
    // through is taken whole. With the block on the second cell only, the first wide character
    // (cells 1 and 2) goes and the next (cells 3 and 4) stays.
    SelectionMode mode = SelectionMode::Normal;
};

class ByCharacters : public ::testing::TestWithParam<CharacterCase> { };

// Sets no encoding, so every case relies on a new model being UTF-8.
TEST_P(ByCharacters, CaretEditsAndColumnsInUtf8)
{
    const CharacterCase& c = GetParam();
    EditorModel model;
    runMarked(model, c.before, c.commands, c.options, c.mode);
    for (char32_t typed : c.typed)
        model.TypeChar(typed);
    // The marks are part of the compared string, so this one check covers the text, the caret and
    // the selection's other end.
    EXPECT_EQ(marked(model), c.after);
    EXPECT_EQ(model.CaretColumn(), c.statusColumn);
}

constexpr unsigned kPast = eoScrollPastEol;
constexpr unsigned kSpaces = eoTabsToSpaces;
// Smart tabs are tested together with spaces: below two wide characters and a space, the next word
// starts after 2 + 2 + 1 cells, so the tab becomes five spaces.
constexpr unsigned kSmart = eoTabsToSpaces | eoSmartTabs;

// clang-format off
const CharacterCase kCharacters[] = {
    { "RightOverTwoBytes", "|\xC3\xA9x", { ecRight }, U"", "\xC3\xA9|x", 2 },
    { "RightOverAWideCharacter", "|\xE6\x97\xA5x", { ecRight }, U"", "\xE6\x97\xA5|x", 3 },
    { "RightOverABaseAndItsMark", "|e\xCC\x81x", { ecRight }, U"", "e\xCC\x81|x", 2 },
    { "RightOverAnInvalidByte", "|\x80x", { ecRight }, U"", "\x80|x", 2 },
    { "LeftOverAWideCharacter", "\xE6\x97\xA5|x", { ecLeft }, U"", "|\xE6\x97\xA5x", 1 },
    { "LeftOverABaseAndItsMark", "e\xCC\x81|x", { ecLeft }, U"", "|e\xCC\x81x", 1 },
    { "SelRightTakesTheWholeCharacter", "|\xC3\xA9x", { ecSelRight }, U"", "^\xC3\xA9|x", 2 },
    { "EndCountsCells", "|\xE6\x97\xA5" "e\xCC\x81x", { ecLineEnd }, U"", "\xE6\x97\xA5" "e\xCC\x81x|", 5 },
    { "DownKeepsTheCellColumn", "\xE6\x97\xA5\xE6\x9C\xAC|\nabcdef", { ecDown }, U"", "\xE6\x97\xA5\xE6\x9C\xAC\nabcd|ef", 5 },
    { "DownIntoAWideCharacterStopsBeforeIt", "abc|\n\xE6\x97\xA5\xE6\x9C\xAC", { ecDown }, U"", "abc\n\xE6\x97\xA5|\xE6\x9C\xAC", 3 },
    { "DownAndUpComeBackToTheColumn", "abc|\n\xE6\x97\xA5\xE6\x9C\xAC\nabcdef", { ecDown, ecDown }, U"", "abc\n\xE6\x97\xA5\xE6\x9C\xAC\nabc|def", 4 },
    { "TabAfterAWideCharacter", "|\xE6\x97\xA5\tx", { ecLineEnd }, U"", "\xE6\x97\xA5\tx|", 10 },
    { "PastTheEndCountsCellsThenBytes", "\xE6\x97\xA5|", { ecRight, ecRight }, U"", "\xE6\x97\xA5~~|", 5, kPast },
    { "BackspaceRemovesTheLastCodePoint", "e\xCC\x81|x", { ecDeleteLastChar }, U"", "e|x", 2 },
    { "BackspaceRemovesAWideCharacter", "a\xE6\x97\xA5|", { ecDeleteLastChar }, U"", "a|", 2 },
    { "BackspaceRemovesAnInvalidByte", "a\xE2\x82|", { ecDeleteLastChar }, U"", "a\xE2|", 3 },
    { "DeleteRemovesTheCharacterWithItsMarks", "|e\xCC\x81\xCC\x81x", { ecDeleteChar }, U"", "|x", 1 },
    { "DeleteRemovesAnInvalidByte", "|\x80\xC3\xA9", { ecDeleteChar }, U"", "|\xC3\xA9", 1 },
    { "TypingWritesUtf8", "a|", {}, U"\u00E9\u20AC\u65E5", "a\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5|", 6 },
    { "OverwriteReplacesOneWholeCharacter", "|\xE6\x97\xA5" "e\xCC\x81x", { ecToggleMode }, U"ab", "ab|x", 3 },
    { "OverwriteWithAWideCharacter", "|abc", { ecToggleMode }, U"\u65E5", "\xE6\x97\xA5|bc", 3 },
    { "TabsToSpacesCountCells", "\xE6\x97\xA5|", {}, U"\t", "\xE6\x97\xA5      |", 9, kSpaces },
    { "SmartTabsFindTheWordAboveByCells", "\xE6\x97\xA5\xE6\x9C\xAC word\n|", {}, U"\t", "\xE6\x97\xA5\xE6\x9C\xAC word\n     |", 6, kSmart },
    { "WordRightOverAccentedLetters", "|caf\xC3\xA9 \xC3\xBC" "ber", { ecWordRight }, U"", "caf\xC3\xA9 |\xC3\xBC" "ber", 6 },
    { "WordLeftOverAccentedLetters", "caf\xC3\xA9 \xC3\xBC" "ber|", { ecWordLeft }, U"", "caf\xC3\xA9 |\xC3\xBC" "ber", 6 },
    { "WordKeepsItsMarks", "|e\xCC\x81t\xC3\xA9 x", { ecWordRight }, U"", "e\xCC\x81t\xC3\xA9 |x", 5 },
    { "CjkIsAWord", "|\xE6\x97\xA5\xE6\x9C\xAC x", { ecWordRight }, U"", "\xE6\x97\xA5\xE6\x9C\xAC |x", 6 },
    { "InvalidByteEndsAWord", "|ab\x80" "cd", { ecWordRight }, U"", "ab\x80|cd", 4 },
    { "ColumnCutTakesAWideCharacterAcrossTheLeftEdge", "a^b\n\xE6\x97\xA5\xE6\x9C\xAC\nab|", { ecCut }, U"", "a\n\xE6\x9C\xAC\na|", 2, 0, SelectionMode::Column },
    { "ColumnCutTakesAWideCharacterAcrossTheRightEdge", "^a\n\xE6\x97\xA5\xE6\x9C\xAC\na|b", { ecCut }, U"", "\n\xE6\x9C\xAC\n|b", 1, 0, SelectionMode::Column },
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(EditorModelCharacters, ByCharacters, ::testing::ValuesIn(kCharacters), [](const auto& info) { return std::string(info.param.name); });

TEST(EditorModelCharacters, DoubleClickSelectsAWordOfLettersAndItsMarks)
{
    EditorModel model;
    loadMarked(model, "x \xC3\xBC"
                      "be\xCC\x81r! y");
    // Byte 4 is the "b", after "x", a space and the two bytes of the u umlaut. The selection must
    // grow both ways from it, to bytes 2 to 9, and stop at the "!".
    model.SelectWordAt({ 0, 4 });
    EXPECT_EQ(marked(model), "x ^\xC3\xBC"
                             "be\xCC\x81r|! y");
    model.SelectWordAt({ 0, 6 }); // inside the mark's bytes: still the same word
    EXPECT_EQ(marked(model), "x ^\xC3\xBC"
                             "be\xCC\x81r|! y");
}

TEST(EditorModelCharacters, ANewDocumentIsUtf8AndAWindows1252OneRefusesWhatItCannotWrite)
{
    EditorModel model;
    EXPECT_EQ(model.EncodingNow(), Encoding::Utf8);
    // Set before typing, because a typed character is encoded in the encoding current at that
    // moment.
    model.SetEncoding(Encoding::Windows1252);
    model.TypeChar(U'\u00E9');
    model.TypeChar(U'\u65E5');
    // The accented e became the single byte E9. The wide character has no Windows-1252 byte, so
    // typing it left the text and the caret alone.
    EXPECT_EQ(marked(model), "\xE9|");
}

// A long line's columns come from marks every few kilobytes; in UTF-8 a mark
// falls inside a character as often as not, and must give the same columns and
// bytes as a walk from the line's start.
// The status bar shows the encoding: switching it is a status change, also
// when the caret stays where it is; setting the same one is none.
TEST(EditorModelCharacters, SwitchingTheEncodingIsAStatusChange)
{
    EditorModel model;
    model.SetText("caf\xC3\xA9");
    int changes = 0;
    // Hooked up after `SetText`, so that only changes from the encoding switches are counted.
    model.OnStatusChange = [&] { ++changes; };
    model.SetEncoding(Encoding::Windows1252);
    EXPECT_EQ(changes, 1);
    model.SetEncoding(Encoding::Windows1252);
    EXPECT_EQ(changes, 1);
    // Choosing another encoding is not an edit, so it must not mark the document as modified.
    EXPECT_FALSE(model.DirtyFlag());
}

TEST(EditorModelCharacters, LongLineColumnsAgreeWithAWalkFromTheStart)
{
    // Pieces where bytes, characters and cells disagree: a tab before a wide character, a
    // combining mark, a four-byte character and an invalid byte, with plain letters between.
    const char* const pieces[] = { "\t\xE6\x97\xA5", "e\xCC\x81", "\xF0\x9F\x98\x80", "\x80z", "abc" };
    std::string text;
    // Three times `kLongLine` puts the line well over the threshold. Since 7 and 5 share no
    // factor, `i * 7 % 5` goes through all the pieces in the order 0, 2, 4, 1, 3.
    for (std::size_t i = 0; text.size() < 3 * LineColumns::kLongLine; ++i)
        text += pieces[i * 7 % std::size(pieces)];
    EditorModel model;
    model.SetText(text);
    const TextCodec& codec = model.Codec();
    // The same model serves both widths, so anything it remembered about columns at width 1 must
    // not be used at width 8.
    for (const int tabWidth : { 1, 8 }) {
        model.SetTabWidth(tabWidth);
        // The step gives at most 90 samples and ignores character boundaries, so a sample may fall
        // inside a character. The bound also admits positions up to two bytes past the line's end.
        for (std::size_t byte = 0; byte < text.size() + 3; byte += text.size() / 89 + 1) {
            const int b = static_cast<int>(byte);
            const Column column = columnOf(text, b, tabWidth, codec);
            ASSERT_EQ(model.ColumnAt({ 0, b }), column) << tabWidth << " " << byte;
            // The neighbouring columns may fall in the middle of a tab or wide character, or
            // before the line's start at byte 0. The model must round these exactly as the plain
            // walk does.
            for (const Column c : { column - 1, column, column + 1 })
                ASSERT_EQ(model.ByteAtColumn(0, c), byteAtColumn(text, c, tabWidth, codec)) << tabWidth << " " << c;
        }
        EXPECT_EQ(model.LineEndColumn(0), columnOf(text, static_cast<int>(text.size()), tabWidth, codec));
    }
}

struct CopyCase {
    const char* name;
    Encoding encoding;
    // In the bytes of `encoding`, not in UTF-8: an accented e is the single byte E9 in the
    // Windows-1252 case.
    const char* marked;
    const char* copied; // UTF-8
};

class CopyAsUtf8 : public ::testing::TestWithParam<CopyCase> { };

TEST_P(CopyAsUtf8, DecodesTheSelectedBytes)
{
    const CopyCase& c = GetParam();
    // Declared before the model, which is given its address, so that it outlives the model.
    MemoryClipboard clipboard;
    EditorModel model;
    model.SetClipboard(&clipboard);
    model.SetEncoding(c.encoding);
    loadMarked(model, c.marked);
    model.CopySelected();
    EXPECT_EQ(clipboard.Text(), c.copied);
    // Copying must leave the selection in place, since the cut works on the same one and has to
    // give the same text.
    model.CutSelected();
    EXPECT_EQ(clipboard.Text(), c.copied);
}

// Each undecodable byte becomes its own U+FFFD: 80, E2 and 82 give three, though E2 82 begins a
// valid sequence. In Windows-1252, 80 is the euro sign and 81 comes out as U+0081.
INSTANTIATE_TEST_SUITE_P(EditorModelClipboard, CopyAsUtf8, ::testing::Values(CopyCase { "Utf8AsItIs", Encoding::Utf8, "^caf\xC3\xA9 \xE6\x97\xA5|", "caf\xC3\xA9 \xE6\x97\xA5" }, CopyCase { "InvalidBytesAsReplacement", Encoding::Utf8, "^a\x80\xE2\x82|", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" }, CopyCase { "Windows1252Recoded", Encoding::Windows1252, "^caf\xE9\x80\n\x81|", "caf\xC3\xA9\xE2\x82\xAC\n\xC2\x81" }),
    [](const auto& info) { return std::string(info.param.name); });

struct PasteCase {
    const char* name;
    Encoding encoding;
    const char* clipboard; // UTF-8
    const char* after;     // marked
    // The character reported for a refused paste; empty when the paste goes through.
    std::optional<char32_t> refused;
};

class PasteFromUtf8 : public ::testing::TestWithParam<PasteCase> { };

TEST_P(PasteFromUtf8, EncodesOrRefusesTheWholeText)
{
    const PasteCase& c = GetParam();
    MemoryClipboard clipboard;
    clipboard.SetText(c.clipboard, false);
    EditorModel model;
    model.SetClipboard(&clipboard);
    model.SetEncoding(c.encoding);
    loadMarked(model, "x|");
    // Stays empty unless the callback runs, so the comparison below also catches a refusal that
    // was not expected.
    std::optional<char32_t> refused;
    model.OnPasteRefused = [&](char32_t character) { refused = character; };
    model.PasteText();
    EXPECT_EQ(marked(model), c.after);
    EXPECT_EQ(refused, c.refused);
    // A refused paste must leave no undo step behind, and an accepted one must leave something to
    // undo.
    EXPECT_EQ(model.UndoAvailable(), !c.refused);
}

// In the omega case "a" and the accented e could be encoded, yet neither is inserted: one
// unwritable character refuses the whole text. The stray FF is reported as the replacement
// character it decodes to.
INSTANTIATE_TEST_SUITE_P(EditorModelClipboard, PasteFromUtf8, ::testing::Values(PasteCase { "Utf8AsItIs", Encoding::Utf8, "\xCE\xA9\xE6\x97\xA5", "x\xCE\xA9\xE6\x97\xA5|", std::nullopt }, PasteCase { "Windows1252Bytes", Encoding::Windows1252, "\xC3\xA9\xE2\x82\xAC", "x\xE9\x80|", std::nullopt }, PasteCase { "Windows1252RefusesOmega", Encoding::Windows1252, "a\xC3\xA9\xCE\xA9", "x|", U'\u03A9' }, PasteCase { "Windows1252RefusesAnInvalidByte", Encoding::Windows1252, "a\xFF", "x|", kReplacementCharacter }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
