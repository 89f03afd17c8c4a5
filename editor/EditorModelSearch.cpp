// SearchText: find, replace and replace all from the caret, as the find and
// replace dialogs ask.

#include "EditorModel.h"
#include "TextSearch.h"

int EditorModel::SearchText(std::string_view findText, std::string_view replaceText, int options)
{
    int found = 0;
    perform([&] {
        if (findText.empty())
            return;
        const bool replacing = (options & (soReplace | soReplaceAll)) != 0;
        if (replacing && readOnly_)
            return;
        const std::string replacement = normalizeBreaks(replaceText);
        if (options & soReplaceAll) {
            found = replaceAll(findText, replacement, options);
            return;
        }
        const std::optional<TextRange> match = findMatch(lines_, selection_.caret, findText, options, wordChars());
        if (!match)
            return;
        found = 1;
        TextPos end = match->end;
        if (options & soReplace) {
            beginStep();
            end = change(match->start, match->end, replacement);
        }
        selection_.mode = SelectionMode::Normal;
        const bool backwards = (options & soBackwards) != 0;
        moveCaretTo(backwards ? end : match->start, false);
        moveCaretTo(backwards ? match->start : end, true);
    });
    return found;
}

// Every match from the caret to the end, in one undo step; the caret ends after
// the last replacement. Matches were found in the text as it was, so each is
// moved by what the replacements before it changed.
int EditorModel::replaceAll(std::string_view findText, const std::string& replacement, int options)
{
    const std::vector<TextRange> matches = findAllFrom(lines_, selection_.caret, findText, options, wordChars());
    if (matches.empty())
        return 0;
    beginStep();
    int lineDelta = 0; // where a later line of the old text is now, relative to its old index
    TextRange previous { { -1, 0 }, { -1, 0 } }; // the last match, in the old text
    TextPos previousEnd; // the end of its replacement, now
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
