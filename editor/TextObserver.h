#pragma once
// What follows a model's text change by change, such as a journal of the
// edits: told after every change of the text, in the order they are made.

#include "LineBreak.h"
#include "TextPos.h"

#include <string_view>

class TextObserver {
public:
    // The bytes from `from` to `to` are about to be replaced, the text still as
    // it was: Replaced follows unless the change fails. A whole new text is told
    // as the replacing of all of the old one, then Reset.
    virtual void Replacing(TextPos /*from*/, TextPos /*to*/) noexcept { }
    // The bytes from `from` to `to` (places in the text before the change)
    // became `exact` (each line's own break between lines), the last new line
    // ending in `lastBreak`. Replaying the same calls with
    // replaceText(lines, from, to, exact, lastBreak) on the text before gives
    // the text after. Called on every path that changes the text, undo, redo
    // and the taking back of a failed operation included.
    virtual void Replaced(TextPos from, TextPos to, std::string_view exact, LineBreak lastBreak) noexcept = 0;
    // The changes since the last call make one operation of the model's (a
    // replace all, a paste over a selection): the texts between them were
    // never the user's. Called after every operation, whether it changed the
    // text or not, failed ones too.
    virtual void Committed() noexcept = 0;
    // The whole text was replaced (a load, SetText, ClearWhole); called once
    // the model has taken the new text with its break, encoding and identity.
    virtual void Reset() noexcept = 0;

protected:
    ~TextObserver() = default;
};
