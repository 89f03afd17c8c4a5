// The editor model with each encoding: the clipboard's UTF-8 to and from the
// document's bytes.

#include "EditorModel.h"
#include "MarkedText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct CopyCase {
    const char* name;
    Encoding encoding;
    const char* marked;
    const char* copied; // UTF-8
};

class CopyAsUtf8 : public ::testing::TestWithParam<CopyCase> { };

TEST_P(CopyAsUtf8, DecodesTheSelectedBytes)
{
    const CopyCase& c = GetParam();
    MemoryClipboard clipboard;
    EditorModel model;
    model.SetClipboard(&clipboard);
    model.SetEncoding(c.encoding);
    loadMarked(model, c.marked);
    model.CopySelected();
    EXPECT_EQ(clipboard.Text(), c.copied);
    model.CutSelected();
    EXPECT_EQ(clipboard.Text(), c.copied);
}

INSTANTIATE_TEST_SUITE_P(EditorModelClipboard, CopyAsUtf8, ::testing::Values(
    CopyCase { "Utf8AsItIs", Encoding::Utf8, "^caf\xC3\xA9 \xE6\x97\xA5|", "caf\xC3\xA9 \xE6\x97\xA5" },
    CopyCase { "InvalidBytesAsReplacement", Encoding::Utf8, "^a\x80\xE2\x82|", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
    CopyCase { "Windows1252Recoded", Encoding::Windows1252, "^caf\xE9\x80\n\x81|", "caf\xC3\xA9\xE2\x82\xAC\n\xC2\x81" }),
    [](const auto& info) { return std::string(info.param.name); });

struct PasteCase {
    const char* name;
    Encoding encoding;
    const char* clipboard; // UTF-8
    const char* after;     // marked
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
    std::optional<char32_t> refused;
    model.OnPasteRefused = [&](char32_t character) { refused = character; };
    model.PasteText();
    EXPECT_EQ(marked(model), c.after);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(model.UndoAvailable(), !c.refused);
}

INSTANTIATE_TEST_SUITE_P(EditorModelClipboard, PasteFromUtf8, ::testing::Values(
    PasteCase { "Utf8AsItIs", Encoding::Utf8, "\xCE\xA9\xE6\x97\xA5", "x\xCE\xA9\xE6\x97\xA5|", std::nullopt },
    PasteCase { "Windows1252Bytes", Encoding::Windows1252, "\xC3\xA9\xE2\x82\xAC", "x\xE9\x80|", std::nullopt },
    PasteCase { "Windows1252RefusesOmega", Encoding::Windows1252, "a\xC3\xA9\xCE\xA9", "x|", U'\u03A9' },
    PasteCase { "Windows1252RefusesAnInvalidByte", Encoding::Windows1252, "a\xFF", "x|", kReplacementCharacter }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
