/*
 * Turns a marked string into text, caret and selection, and a model back into such a string.
 * loadMarked takes the markers out, runMarked sets the modes before it loads and executes, and
 * marked joins what markedLine gives for each line.
 */
#include "MarkedText.h"

#include <algorithm>
#include <optional>

void loadMarked(EditorModel& model, std::string_view marked)
{
    std::string text;
    TextPos pos, caret;
    std::optional<TextPos> anchor;
    for (const char c : marked) {
        if (c == '|') {
            caret = pos;
        } else if (c == '^') {
            anchor = pos;
        } else {
            text += c;
            // Positions count bytes of the text without markers: "a^b|" loads "ab" with the anchor
            // at byte 1 and the caret at byte 2. Of a repeated marker the last one counts.
            pos = c == '\n' ? TextPos { pos.line + 1, 0 } : TextPos { pos.line, pos.byte + 1 };
        }
    }
    model.SetText(text);
    model.Select(anchor.value_or(caret), caret);
}

void runMarked(EditorModel& model, std::string_view before, std::span<const TEditorCommand> commands, unsigned options,
    SelectionMode mode)
{
    model.SetOptions(options);
    model.SetSelectionMode(mode);
    loadMarked(model, before);
    for (TEditorCommand command : commands)
        model.ExecuteCommand(command);
}

namespace {

std::string markedLine(const EditorModel& model, int line)
{
    const std::string_view text = model.Lines().Line(line);
    const int length = static_cast<int>(text.size());
    const auto reach = [line](TextPos pos) { return pos.line == line ? pos.byte : 0; };
    // With "ab" and the caret at byte 4, end is 4 and the line reads "ab~~|".
    const int end = std::max({ length, reach(model.Caret()), reach(model.Anchor()) });
    std::string out;
    for (int byte = 0; byte <= end; ++byte) {
        const TextPos at { line, byte };
        if (model.Anchor() == at && model.Anchor() != model.Caret())
            out += '^';
        if (model.Caret() == at)
            out += '|';
        if (byte < end)
            out += byte < length ? text[static_cast<std::size_t>(byte)] : '~';
    }
    return out;
}

} // namespace

std::string marked(const EditorModel& model)
{
    std::string out;
    for (int line = 0; line < model.Lines().Count(); ++line)
        out.append(line ? "\n" : "").append(markedLine(model, line));
    return out;
}
