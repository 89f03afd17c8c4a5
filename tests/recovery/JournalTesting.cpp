/*
 * Makes edits for the journal and observer tests and turns models, texts and journal folders into
 * values they can compare. Every random choice draws on the caller's generator, so a seed repeats
 * its run in the same build. Both forms of fileBytes join each line with its own break, which lets
 * an edited model and a recovered text be compared byte for byte. recoverOnly builds on
 * takeJournals, which opens a store of its own just long enough to collect what is free.
 */
#include "JournalTesting.h"

#include "JournalStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The distribution includes both ends, hence the - 1; `bound` must be at least 1.
int below(std::mt19937& random, int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }

TextPos somewhere(const EditorModel& model, std::mt19937& random)
{
    const int line = below(random, model.Lines().Count());
    // The + 1 admits the end of the line: "abc" gives 0 to 3. Offsets count bytes, so one may fall
    // inside a two-byte character.
    return { line, below(random, static_cast<int>(model.Lines().Line(line).size()) + 1) };
}

std::string someText(std::mt19937& random)
{
    constexpr std::string_view kPieces[] = { "a", "bc", " ", "\t", "\xC3\xA9", "\n", "\r\n", "\r", "xyz\n" };
    std::string text;
    // Counts down to 0 inclusive, so there are one to six pieces and the text is never empty.
    for (int n = below(random, 6); n >= 0; --n)
        text += kPieces[static_cast<std::size_t>(below(random, std::size(kPieces)))];
    return text;
}

} // namespace

void randomEdit(EditorModel& model, std::mt19937& random)
{
    using enum TEditorCommand;
    MemoryClipboard clipboard;
    model.SetClipboard(&clipboard);
    switch (below(random, 10)) {
    // Falls through to type at the new place; case 1 alone types where the last edit left the
    // caret.
    case 0: model.SetCaret(somewhere(model, random)); [[fallthrough]];
    case 1: model.TypeChar(below(random, 4) ? U'a' + static_cast<char32_t>(below(random, 26)) : U'\u00E9'); break;
    case 2: model.ExecuteCommand(below(random, 2) ? ecLineBreak : ecDeleteLastChar); break;
    case 3:
        model.SetCaret(somewhere(model, random));
        model.ExecuteCommand(ecDeleteChar);
        break;
    case 4:
        model.Select(somewhere(model, random), somewhere(model, random));
        model.TypeChar(U'x');
        break;
    case 5:
        clipboard.SetText(someText(random), false);
        model.Select(somewhere(model, random), somewhere(model, random));
        model.PasteText();
        break;
    case 6:
        clipboard.SetText("12\n34\n5", true);
        model.SetCaret(somewhere(model, random));
        model.PasteText();
        break;
    case 7: {
        const TextPos one = somewhere(model, random);
        const TextPos other = somewhere(model, random);
        // The two places come in any order, so they are sorted into a start and an end.
        model.ReplaceRange(std::min(one, other), std::max(one, other), someText(random));
        break;
    }
    case 8:
        model.SetCaret(somewhere(model, random));
        model.ExecuteCommand(ecDeleteLine);
        break;
    case 9: below(random, 3) ? model.UndoOne() : model.RedoOne(); break;
    }
    // The clipboard is local and must not stay with the model after the return.
    model.SetClipboard(nullptr);
}

std::string fileBytes(const LineBuffer& lines, bool byteOrderMark)
{
    std::string bytes = byteOrderMark ? std::string(kUtf8ByteOrderMark) : std::string();
    for (int i = 0; i < lines.Count(); ++i)
        bytes.append(lines.Line(i)).append(lineBreakBytes(lines.BreakAfter(i)));
    return bytes;
}

std::vector<FoundJournal> takeJournals(const std::string& folder)
{
    JournalStore store(folder);
    return store.TakeOrphans();
}

RecoveredText recoverOnly(const std::string& folder)
{
    std::vector<FoundJournal> found = takeJournals(folder);
    if (found.size() != 1) {
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and an empty text returned.
        ADD_FAILURE() << found.size() << " journals in " << folder;
        return {};
    }
    // The hold ends with `found`, so the same journal can be taken again afterwards.
    return recoverJournal(found[0]);
}

std::vector<std::string> filesEndingIn(const std::string& folder, std::string_view suffix)
{
    // Directory order is unspecified, so taking the first name is sound only where one match is
    // expected.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().string().ends_with(suffix))
            names.push_back(entry.path().string());
    return names;
}

std::string fileBytes(const LoadedText& text)
{
    std::string bytes = text.byteOrderMark ? std::string(kUtf8ByteOrderMark) : std::string();
    for (const LineSpan& line : text.lines)
        bytes.append(line.text, line.length).append(lineBreakBytes(line.lineBreak));
    return bytes;
}
