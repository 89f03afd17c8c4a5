#pragma once
// What a document window needs of the window that holds it, and nothing more:
// a place in its client area, the highlighters the languages share, the
// commands that follow the active document, saving, and the journals. The document window
// knows its host through this alone.

#include "Languages.h"

#include <QRect>

#include <optional>

class JournalStore;
class QMdiArea;
class TCustomHighlighter;
class TEditForm;

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // The client area the documents live in, and where the next one goes there.
    virtual QMdiArea& Area() const = 0;
    virtual QRect NextDocumentPlace(const TEditForm& document) = 0;

    // The highlighter the documents of `language` share now, and the language
    // that `highlighter` is the shared one of (none for any other).
    virtual TCustomHighlighter* HighlighterOf(Language language) const = 0;
    virtual std::optional<Language> LanguageOf(const TCustomHighlighter* highlighter) const = 0;

    // The Undo and Redo commands, enabled as the active document allows.
    virtual void EnableUndo(bool undoAvailable, bool redoAvailable) = 0;
    // Checks the language choice of `language`, or no choice at all.
    virtual void CheckLanguage(std::optional<Language> language) = 0;

    // Saves `document` as Save does; true when its file was written.
    virtual bool SaveDocument(TEditForm& document) = 0;

    // Where every document keeps its unsaved changes for recovery.
    virtual JournalStore& Journals() = 0;
};
