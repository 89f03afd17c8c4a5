// Arbitrary bytes as a starting text and a run of editor commands on it, in
// UTF-8 or Windows-1252. After every command the range states of the lines in
// view (what a paint reads) must equal a fresh scan from the first line, every
// third command a slice of the background pass runs, and at the end of the
// commands, of the undoing and of the redoing every line's state must equal
// the fresh scan's; the caret and the anchor
// must stand on caret stops, never inside a character; at the end, the edited text must read back from its bytes as the
// same lines, undoing every step must give back the starting bytes, line breaks
// included, and redoing them the edited bytes.
//
// Input: options (the high bit: Windows-1252), tab width, the starting text's
// length N, N bytes of text, the language, then commands, each a byte choosing the command and the bytes it
// takes (0 once the input ends).

#include "EditorModel.h"
#include "Languages.h"
#include "TextSearch.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Keeps a run's work small: a paste or a replacement may double the text.
constexpr std::size_t kMaxText = 8192;

void check(bool holds, const char* property, const char* after, int step)
{
    if (!holds) {
        std::fprintf(stderr, "after %s %d: %s\n", after, step, property);
        std::abort();
    }
}

class Input {
public:
    explicit Input(std::string_view bytes)
        : bytes_(bytes)
    {
    }
    bool empty() const { return bytes_.empty(); }
    std::uint8_t next()
    {
        if (bytes_.empty())
            return 0;
        const auto byte = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return byte;
    }
    std::string_view take(std::size_t count)
    {
        const std::string_view taken = bytes_.substr(0, count);
        bytes_.remove_prefix(taken.size());
        return taken;
    }

private:
    std::string_view bytes_;
};

// One highlighter for the model and one for the fresh scans, per language.
struct Language {
    std::unique_ptr<TCustomHighlighter> used;
    std::unique_ptr<TCustomHighlighter> fresh;
};

std::array<Language, kLanguageNames.size()>& languages()
{
    static std::array<Language, kLanguageNames.size()> all = [] {
        std::array<Language, kLanguageNames.size()> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = { makeHighlighter(kLanguageNames[i]), makeHighlighter(kLanguageNames[i]) };
        return made;
    }();
    return all;
}

// The document as a save writes it: every line with its own break.
std::string fileBytes(const LineBuffer& lines)
{
    std::string bytes;
    for (int i = 0; i < lines.Count(); ++i)
        bytes.append(lines.Line(i)).append(lineBreakBytes(lines.BreakAfter(i)));
    return bytes;
}

void adopt(EditorModel& model, std::string_view bytes)
{
    LoadedText text = splitText(bytes);
    model.Adopt(std::move(text.bytes), std::move(text.lines));
}

// Whether the file a save writes reads back as the lines the model holds. An
// empty last line without a break is no line in the file: a final break starts
// none. A line 1 that starts with U+FEFF reads back as a byte-order mark before it.
bool readsBack(const LineBuffer& lines)
{
    const LoadedText read = splitText(fileBytes(lines));
    const int last = lines.Count() - 1;
    const bool emptyEnd = last > 0 && lines.Line(last).empty() && lines.BreakAfter(last) == LineBreak::None;
    const int count = emptyEnd ? last : lines.Count();
    if (static_cast<int>(read.lines.size()) != count)
        return false;
    for (int i = 0; i < count; ++i) {
        const LineSpan& span = read.lines[static_cast<std::size_t>(i)];
        std::string line(span.text, span.length);
        if (i == 0 && read.byteOrderMark)
            line.insert(0, kUtf8ByteOrderMark);
        if (line != lines.Line(i) || span.lineBreak != lines.BreakAfter(i))
            return false;
    }
    return true;
}

std::size_t textSize(const LineBuffer& lines)
{
    std::size_t size = 0;
    for (int i = 0; i < lines.Count(); ++i)
        size += lines.Line(i).size() + 1;
    return size;
}

using enum TEditorCommand;

// clang-format off
constexpr TEditorCommand kCommands[] = {
    ecLineBreak, ecInsertLine, ecDeleteChar, ecDeleteLastChar, ecDeleteWord, ecDeleteLastWord,
    ecDeleteLine, ecDeleteEOL, ecBlockIndent, ecBlockUnindent, ecToggleMode, ecSelectAll,
    ecUp, ecSelUp, ecDown, ecSelDown, ecLeft, ecSelLeft, ecRight, ecSelRight,
    ecWordLeft, ecSelWordLeft, ecWordRight, ecSelWordRight, ecLineStart, ecSelLineStart,
    ecLineEnd, ecSelLineEnd, ecPageUp, ecSelPageUp, ecPageDown, ecSelPageDown,
    ecEditorTop, ecSelEditorTop, ecEditorBottom, ecSelEditorBottom,
    ecNormalSelect, ecColumnSelect, ecLineSelect,
};
// clang-format on

class Run {
public:
    explicit Run(Input& input)
        : input_(input)
    {
        model_.SetClipboard(&clipboard_);
        model_.SetMaxUndo(1 << 20); // more than the commands of any input
        const std::uint8_t options = input_.next();
        model_.SetOptions(options & (eoAutoIndent | eoScrollPastEol | eoTabsToSpaces | eoSmartTabs));
        model_.SetEncoding(options & 0x80 ? Encoding::Windows1252 : Encoding::Utf8);
        model_.SetTabWidth(1 + input_.next() % 8);
        model_.SetLinesInWindow(kLinesInWindow);
        adopt(model_, input_.take(input_.next()));
        setLanguage(input_.next());
    }

    void edit()
    {
        const std::string original = fileBytes(model_.Lines());
        while (!input_.empty()) {
            command(input_.next());
            checkAfter("command", ++steps_, inView());
            if (steps_ % 3 == 0)
                model_.AdvanceStates({}); // long past: one batch of lines
        }
        checkAfter("command", steps_, everyLine());
        check(readsBack(model_.Lines()), "the saved text would read back as other lines", "command", steps_);
        const std::string edited = fileBytes(model_.Lines());
        int undone = 0;
        while (model_.UndoAvailable()) {
            check(undone < steps_, "more undo steps than commands", "undo", undone);
            model_.UndoOne();
            checkAfter("undo", ++undone, inView());
        }
        checkAfter("undo", undone, everyLine());
        check(fileBytes(model_.Lines()) == original, "undoing every step does not give the starting text", "undo", undone);
        for (int redone = 1; redone <= undone; ++redone) {
            check(model_.RedoAvailable(), "a step undone cannot be redone", "redo", redone);
            model_.RedoOne();
            checkAfter("redo", redone, inView());
        }
        checkAfter("redo", undone, everyLine());
        check(fileBytes(model_.Lines()) == edited, "redoing every step does not give the edited text", "redo", undone);
    }

private:
    void command(std::uint8_t kind)
    {
        switch (kind % 13) {
        case 0:
        case 1:
        case 2:
            model_.TypeChar(typedCharacter());
            break;
        case 3:
        case 4:
            model_.ExecuteCommand(kCommands[input_.next() % std::size(kCommands)]);
            break;
        case 5:
            model_.SetCaret(place());
            break;
        case 6: {
            model_.SetSelectionMode(static_cast<SelectionMode>(input_.next() % 3));
            const TextPos anchor = place();
            model_.Select(anchor, place());
            break;
        }
        case 7:
            clipboardCommand(input_.next());
            break;
        case 8:
            model_.UndoOne();
            break;
        case 9:
            model_.RedoOne();
            break;
        case 10:
            search(input_.next());
            break;
        case 11:
            setLanguage(input_.next());
            break;
        case 12:
            replaceRanges(1 + input_.next() % 3);
            break;
        }
    }

    // A byte's Windows-1252 character; with its high bit set, in UTF-8, a code
    // point of up to 21 bits from it and two more (some have no UTF-8 form).
    char32_t typedCharacter()
    {
        const std::uint8_t first = input_.next();
        if (model_.EncodingNow() == Encoding::Windows1252 || first < 0x80)
            return windows1252Character(first);
        const char32_t high = first & 0x7F;
        const char32_t middle = input_.next();
        return high << 14 | middle << 7 | (input_.next() & 0x7F);
    }

    TextPos place()
    {
        const int line = input_.next() % model_.Lines().Count();
        return { line, input_.next() % 64 };
    }

    void clipboardCommand(std::uint8_t which)
    {
        if (which % 3 == 0)
            model_.CopySelected();
        else if (which % 3 == 1)
            model_.CutSelected();
        else if (textSize(model_.Lines()) + clipboard_.Text().size() <= kMaxText)
            model_.PasteText();
    }

    void search(std::uint8_t how)
    {
        const std::string_view find = input_.take(1 + how % 3);
        const std::string_view replacement = input_.take(how / 4 % 4);
        const int options = (how & 0x10 ? soReplaceAll : soReplace) | (how & 0x20 ? soMatchCase : 0) | (how & 0x40 ? soWholeWord : 0)
            | (how & 0x80 ? soBackwards : 0);
        if (textSize(model_.Lines()) * (1 + replacement.size()) <= kMaxText)
            model_.SearchText(find, replacement, options);
    }

    // As the search's replacing does it from outside: several ranges as one undo step.
    void replaceRanges(int count)
    {
        model_.BeginStep();
        for (int i = 0; i < count; ++i) {
            const TextPos from = place();
            const TextPos to = place();
            model_.ReplaceRange(from, to, input_.take(input_.next() % 8));
        }
        model_.EndStep();
    }

    void setLanguage(std::uint8_t which)
    {
        language_ = &languages()[which % languages().size()];
        model_.SetHighLighter(language_->used.get());
    }

    struct Lines {
        int first, last;
    };
    Lines inView() const { return { model_.TopLine(), model_.TopLine() + kLinesInWindow - 1 }; }
    Lines everyLine() const { return { 0, model_.Lines().Count() - 1 }; }

    // The range states of `checked` are compared; reading them works them out.
    void checkAfter(const char* after, int step, Lines checked) const
    {
        const LineBuffer& lines = model_.Lines();
        check(lines.Count() > 0, "no lines", after, step);
        check(model_.Caret().line >= 0 && model_.Caret().line < lines.Count(), "the caret is not on a line", after, step);
        for (const TextPos pos : { model_.Caret(), model_.Anchor() }) {
            const std::string_view line = lines.Line(pos.line);
            const TextCodec& codec = model_.Codec();
            check(previousCaretStop(line, nextCaretStop(line, pos.byte, codec), codec) == pos.byte, "the caret or the anchor is inside a character", after, step);
        }
        TCustomHighlighter& fresh = *language_->fresh;
        fresh.ResetRangeState();
        std::uintptr_t state = fresh.GetRangeState();
        for (int i = 0; i < lines.Count(); ++i) {
            check(lines.CStr(i)[lines.Line(i).size()] == '\0', "a line is not followed by a NUL", after, step);
            check(i < checked.first || i > checked.last || lines.StartState(i) == state, "a range state differs from a fresh scan", after, step);
            fresh.SetRangeState(state);
            fresh.BeginLine(lines.CStr(i), i);
            fresh.ScanToLineEnd();
            state = fresh.GetRangeState();
        }
    }

    static constexpr int kLinesInWindow = 5;
    Input& input_;
    MemoryClipboard clipboard_;
    EditorModel model_;
    const Language* language_ = nullptr;
    int steps_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input({ reinterpret_cast<const char*>(data), size });
    Run(input).edit();
    return 0;
}
