#pragma once
// The contract every language highlighter fulfils for the editor.
//
// A highlighter cuts one NUL-terminated line at a time into tokens that tile the
// line, and carries one byte of range state from the end of a line to the start
// of the next. Scanning is pure with respect to lines: for the same line bytes and
// the same start state a highlighter yields the same tokens and the same end
// state. The editor's early stop when recomputing states after an edit relies on
// this. Scanning reads the caller's text in place, never past its NUL, and
// allocates nothing; only TokenText makes a string.
//
// The scan state (line, position, token, range) lives in the highlighter object,
// and one object serves every document of its language and the painting of each:
// a scan must run from BeginLine to its last token before another begins, never
// interleaved with one. A pass that scans beside the editor on another thread
// must use an instance of its own; one that runs in slices between events must
// end each slice at a line's end.

#include "HighlightAttributes.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCustomHighlighter;

using TCharSet = std::bitset<256>;

// An editor that shows a highlighter; told of attribute changes and of the
// highlighter's end. HighlighterDestroyed comes from the base destructor: the
// sender is only an identity then, and must not be used afterwards.
class HighlighterListener {
public:
    virtual void HighlighterChanged(TCustomHighlighter& sender) = 0;
    virtual void HighlighterDestroyed(TCustomHighlighter& sender) = 0;

protected:
    ~HighlighterListener() = default;
};

class TCustomHighlighter {
public:
    TCustomHighlighter(const TCustomHighlighter&) = delete;
    TCustomHighlighter& operator=(const TCustomHighlighter&) = delete;
    virtual ~TCustomHighlighter();

    // Word characters, for caret moves by word; every code from 33 to 255 unless
    // the language says otherwise.
    virtual TCharSet IdentChars() const;
    virtual std::string LanguageName() const = 0;

    // The attributes in order of their display names, letter case ignored;
    // AttributeAt answers nullptr outside 0 .. AttributeCount() - 1.
    virtual int AttributeCount() const;
    virtual THighlightAttributes* AttributeAt(int index) const;

    virtual const std::string& DefaultFilter() const { return defaultFilter_; }
    virtual void SetDefaultFilter(const std::string& value);

    virtual bool AtLineEnd() const = 0;
    virtual std::uintptr_t GetRangeState() const = 0;
    virtual std::string TokenText() const = 0;
    // nullptr for the end-of-line token.
    virtual THighlightAttributes* TokenAttributes() const = 0;
    virtual int TokenKind() const = 0;
    virtual int TokenStart() const = 0;
    virtual void NextToken() = 0;
    // Starts on `text`, which must stay alive and unchanged until the next
    // BeginLine, and scans its first token. The range state is left as it is.
    virtual void BeginLine(const char* text, int lineIndex) = 0;
    // Keeps the low byte of `value`.
    virtual void SetRangeState(std::uintptr_t value) = 0;
    virtual void ResetRangeState() = 0;

    // Characters in the current token, so that painting needs no string.
    virtual int TokenLength() const = 0;
    // The name of a token kind as the language's kind table spells it.
    virtual std::string_view TokenKindName(int kind) const = 0;

    // Calls NextToken until AtLineEnd.
    virtual void ScanToLineEnd();

    void AddChangeListener(HighlighterListener* listener);
    void RemoveChangeListener(HighlighterListener* listener);

protected:
    TCustomHighlighter() = default;

    // Inserts into the sorted attribute list and takes ownership.
    THighlightAttributes* RegisterAttribute(std::unique_ptr<THighlightAttributes> attribute);
    // Makes every listed attribute report its changes to the change listeners.
    void InstallChangeHandler();

private:
    void AttributeChanged();
    void notifyListeners(void (HighlighterListener::*event)(TCustomHighlighter&));

    std::vector<std::unique_ptr<THighlightAttributes>> attributes_;
    std::vector<HighlighterListener*> listeners_;
    std::string defaultFilter_;
};
