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
EditorModel::SearchResult EditorModel::SearchText(std::string_view findUtf8, std::string_view replaceUtf8, int options, Progress& progress)
{
    SearchResult result;
    const bool replacing = (options & (soReplace | soReplaceAll)) != 0;
    perform([&] {
        const EncodedText find = fromUtf8(findUtf8, Codec());
        const EncodedText replace = fromUtf8(replaceUtf8, Codec());
        if (find.bytes.empty() || find.unwritable)
            return;
        const std::string_view findText = find.bytes;
        if ((result.error = patternError(findText, options, Codec())))
            return;
        if (replacing && (readOnly_ || replace.unwritable))
            return;
        const std::string replacement = normalizeBreaks(replace.bytes);
        const std::optional<TextRange> selected = selectedMatch(lines_, selection_, findText, options, wordChars(), Codec());
        if (options & soReplaceAll) {
            const TextPos from = (options & soWrapAround) ? TextPos {} : selected ? selected->start
                                                                                  : selection_.caret;
            result.found = replaceAll(from, findText, replacement, options, progress);
            return;
        }
        const bool backwards = (options & soBackwards) != 0;
        const auto select = [&](TextRange range) {
            selection_.mode = SelectionMode::Normal;
            moveCaretTo(backwards ? range.end : range.start, false);
            moveCaretTo(backwards ? range.start : range.end, true);
        };
        // Found beyond the other end of the text when it lies behind `from`.
        const auto next = [&](TextPos from) {
            const std::optional<TextRange> match = findMatch(lines_, from, findText, options, wordChars(), Codec(), progress);
            result.wrapped = match && (backwards ? match->end > from : match->start < from);
            return match;
        };
        const auto replaceMatch = [&](TextRange match) {
            beginStep();
            const std::string text = replacementFor(lines_, match, findText, replacement, options, wordChars(), Codec()).value_or(replacement);
            return change(match.start, match.end, text);
        };
        TextPos from = selection_.caret;
        if (selected) {
            from = backwards ? selected->start : selected->end;
            if (options & soReplace) {
                // The match the user sees goes, and the next one is shown; with
                // none, the caret stays beyond the replacement.
                const TextPos end = replaceMatch(*selected);
                result.found = 1;
                from = backwards ? selected->start : end;
                select({ from, from });
                if (const std::optional<TextRange> match = next(from))
                    select(*match);
                return;
            }
        }
        const std::optional<TextRange> match = next(from);
        if (!match)
            return;
        result.found = 1;
        if (options & soReplace)
            select({ match->start, replaceMatch(*match) });
        else
            select(*match);
    },
        replacing ? kNoMemoryToReplace : kNoMemoryToSearch);
    return result;
}

// Every match from `from` to the end, in one undo step; the caret ends after
// the last replacement. Matches were found in the text as it was, so each is
// moved by what the replacements before it changed. Finding them takes about
// a quarter of the time, replacing them the rest.
int EditorModel::replaceAll(TextPos from, std::string_view findText, std::string_view replacement, int options, Progress& progress)
{
    ProgressStage finding(progress, 0, 1, 4);
    const std::vector<Replacement> matches = replacementsFrom(lines_, from, findText, replacement, options, wordChars(), Codec(), finding);
    if (matches.empty())
        return 0;
    ProgressStage replacing(progress, 1, 4, 4);
    beginStep();
    int lineDelta = 0;                           // where a later line of the old text is now, relative to its old index
    TextRange previous { { -1, 0 }, { -1, 0 } }; // the last match, in the old text
    TextPos previousEnd;                         // the end of its replacement, now
    const auto now = [&](TextPos old) {
        if (old.line == previous.end.line)
            return TextPos { previousEnd.line, previousEnd.byte + old.byte - previous.end.byte };
        return TextPos { old.line + lineDelta, old.byte };
    };
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (i % kStepsPerReport == 0)
            replacing.Report(i, matches.size());
        const auto& [match, text] = matches[i];
        const TextPos end = change(now(match.start), now(match.end), text);
        lineDelta = end.line - match.end.line;
        previous = match;
        previousEnd = end;
    }
    selection_.mode = SelectionMode::Normal;
    moveCaretTo(previousEnd, false);
    return static_cast<int>(matches.size());
}
