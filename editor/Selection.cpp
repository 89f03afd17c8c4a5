/*
 * Turns an anchor and a caret, in either order, into ordered ranges and the text they cover.
 * Normal works on clamped places, Column on display columns turned back into bytes line by line,
 * and Line on line numbers. selectedText asks selectionPresent first, so an empty selection gives
 * an empty string in each mode.
 */
#include "Selection.h"

#include "TextEdit.h"

#include <algorithm>

TextPos clampToLine(const LineBuffer& lines, TextPos pos)
{
    return { pos.line, std::min(pos.byte, static_cast<int>(lines.Line(pos.line).size())) };
}

std::pair<TextPos, TextPos> streamRange(const LineBuffer& lines, const Selection& selection)
{
    const TextPos a = clampToLine(lines, selection.anchor);
    const TextPos b = clampToLine(lines, selection.caret);
    return a < b ? std::pair { a, b } : std::pair { b, a };
}

std::pair<int, int> lineRange(const Selection& selection)
{
    return std::minmax(selection.anchor.line, selection.caret.line);
}

std::pair<Column, Column> blockColumns(const LineBuffer& lines, const Selection& selection, int tabWidth, const TextCodec& codec)
{
    // The bytes go in unclamped, unlike in streamRange, so a caret past its line's end still
    // widens the rectangle.
    const Column anchorColumn = columnOf(lines.Line(selection.anchor.line), selection.anchor.byte, tabWidth, codec);
    const Column caretColumn = columnOf(lines.Line(selection.caret.line), selection.caret.byte, tabWidth, codec);
    return std::minmax(anchorColumn, caretColumn);
}

Block columnBlock(const LineBuffer& lines, const Selection& selection, int tabWidth, const TextCodec& codec)
{
    const auto [left, right] = blockColumns(lines, selection, tabWidth, codec);
    Block block { left, right, {} };
    const auto [first, last] = lineRange(selection);
    for (int line = first; line <= last; ++line) {
        const std::string_view text = lines.Line(line);
        const int size = static_cast<int>(text.size());
        const int from = std::min(byteAtColumn(text, block.left, tabWidth, codec), size);
        int to = std::min(byteAtColumn(text, block.right, tabWidth, codec), size);
        // With the right edge at 5, a character over columns 4 and 5 starts before the edge and is
        // taken whole; a tab there is left out.
        if (to < size && columnOf(text, to, tabWidth, codec) < block.right && text[static_cast<std::size_t>(to)] != '\t')
            to = nextCaretStop(text, to, codec); // a wide character across the right edge
        block.pieces.push_back({ line, from, to });
    }
    return block;
}

bool selectionPresent(const LineBuffer& lines, const Selection& selection, int tabWidth, const TextCodec& codec)
{
    switch (selection.mode) {
    case SelectionMode::Normal: {
        // With both ends past a line of 5 bytes, say at 7 and 9, both clamp to 5 and nothing is
        // selected.
        const auto [from, to] = streamRange(lines, selection);
        return from != to;
    }
    case SelectionMode::Column: {
        const auto [left, right] = blockColumns(lines, selection, tabWidth, codec);
        return left != right;
    }
    case SelectionMode::Line:
        // The places are compared unclamped: two different bytes of one line select that whole
        // line.
        return selection.anchor != selection.caret;
    }
    return false;
}

std::string selectedText(const LineBuffer& lines, const Selection& selection, int tabWidth, const TextCodec& codec)
{
    if (!selectionPresent(lines, selection, tabWidth, codec))
        return {};
    std::string text;
    switch (selection.mode) {
    case SelectionMode::Normal: {
        const auto [from, to] = streamRange(lines, selection);
        return textBetween(lines, from, to);
    }
    case SelectionMode::Column:
        for (const BlockPiece& piece : columnBlock(lines, selection, tabWidth, codec).pieces) {
            if (piece.line != std::min(selection.anchor.line, selection.caret.line))
                text += '\n';
            text += lines.Line(piece.line).substr(static_cast<std::size_t>(piece.from), static_cast<std::size_t>(piece.to - piece.from));
        }
        return text;
    case SelectionMode::Line: {
        const auto [first, last] = lineRange(selection);
        for (int line = first; line <= last; ++line) {
            text += lines.Line(line);
            text += '\n';
        }
        return text;
    }
    }
    return text;
}
