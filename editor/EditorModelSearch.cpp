// SearchText: find, replace and replace all from the caret, or from beside a
// selected match, as the find and replace dialogs ask. Their texts come as
// UTF-8 and are searched for as the document's bytes.

#include "EditorModel.h"
#include "TextConversion.h"
#include "TextSearch.h"

namespace {

// The selection when it is exactly one match of the find text: a search steps
// over it rather than find it again, and Replace takes it.
std::optional<TextRange> selectedMatch(const LineBuffer& lines, const Selection& selection, std::string_view findText,
    int options, const TCharSet& wordChars, const TextCodec& codec)
{
    if (selection.mode != SelectionMode::Normal)
        return std::nullopt;
    const auto [start, end] = streamRange(lines, selection);
    if (!isMatch(lines, { start, end }, findText, options, wordChars, codec))
        return std::nullopt;
    return TextRange { start, end };
}

} // namespace

std::optional<char32_t> EditorModel::UnwritableIn(std::string_view text) const { return fromUtf8(text, Codec()).unwritable; }

// A find text with a character the document has no bytes for occurs nowhere;
// a replacement with one is not written at all.
int EditorModel::SearchText(std::string_view findUtf8, std::string_view replaceUtf8, int options)
{
    int found = 0;
    const bool replacing = (options & (soReplace | soReplaceAll)) != 0;
    perform([&] {
        const EncodedText find = fromUtf8(findUtf8, Codec());
        const EncodedText replace = fromUtf8(replaceUtf8, Codec());
        if (find.bytes.empty() || find.unwritable)
            return;
        if (replacing && (readOnly_ || replace.unwritable))
            return;
        const std::string_view findText = find.bytes;
        const std::string replacement = normalizeBreaks(replace.bytes);
        const std::optional<TextRange> selected = selectedMatch(lines_, selection_, findText, options, wordChars(), Codec());
        if (options & soReplaceAll) {
            found = replaceAll(selected ? selected->start : selection_.caret, findText, replacement, options);
            return;
        }
        const bool backwards = (options & soBackwards) != 0;
        const auto select = [&](TextRange range) {
            selection_.mode = SelectionMode::Normal;
            moveCaretTo(backwards ? range.end : range.start, false);
            moveCaretTo(backwards ? range.start : range.end, true);
        };
        TextPos from = selection_.caret;
        if (selected) {
            from = backwards ? selected->start : selected->end;
            if (options & soReplace) {
                // The match the user sees goes, and the next one is shown; with
                // none, the caret stays beyond the replacement.
                beginStep();
                const TextPos end = change(selected->start, selected->end, replacement);
                found = 1;
                from = backwards ? selected->start : end;
                select({ from, from });
                if (const std::optional<TextRange> next = findMatch(lines_, from, findText, options, wordChars(), Codec()))
                    select(*next);
                return;
            }
        }
        const std::optional<TextRange> match = findMatch(lines_, from, findText, options, wordChars(), Codec());
        if (!match)
            return;
        found = 1;
        if (options & soReplace) {
            beginStep();
            select({ match->start, change(match->start, match->end, replacement) });
        } else {
            select(*match);
        }
    },
        replacing ? kNoMemoryToReplace : kNoMemoryToSearch);
    return found;
}

// Every match from `from` to the end, in one undo step; the caret ends after
// the last replacement. Matches were found in the text as it was, so each is
// moved by what the replacements before it changed.
int EditorModel::replaceAll(TextPos from, std::string_view findText, const std::string& replacement, int options)
{
    const std::vector<TextRange> matches = findAllFrom(lines_, from, findText, options, wordChars(), Codec());
    if (matches.empty())
        return 0;
    beginStep();
    int lineDelta = 0;                           // where a later line of the old text is now, relative to its old index
    TextRange previous { { -1, 0 }, { -1, 0 } }; // the last match, in the old text
    TextPos previousEnd;                         // the end of its replacement, now
    const auto now = [&](TextPos old) {
        if (old.line == previous.end.line)
            return TextPos { previousEnd.line, previousEnd.byte + old.byte - previous.end.byte };
        return TextPos { old.line + lineDelta, old.byte };
    };
    for (const TextRange& match : matches) {
        const TextPos end = change(now(match.start), now(match.end), replacement);
        lineDelta = end.line - match.end.line;
        previous = match;
        previousEnd = end;
    }
    selection_.mode = SelectionMode::Normal;
    moveCaretTo(previousEnd, false);
    return static_cast<int>(matches.size());
}
