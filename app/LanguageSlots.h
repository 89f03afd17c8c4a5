#pragma once
// The members that stand for each language on the main window, and the page of
// the colour dialog that edits the language's style, in one table.

#include "Languages.h"

#include <array>
#include <cstddef>

class QAction;
class TColorForm;
class TCustomEditor;
class TCustomHighlighter;
class TMainForm;
class TSmartListView;

struct LanguageSlot {
    Language language;
    TCustomHighlighter* TMainForm::*highlighter; // shared by the language's documents
    QAction* TMainForm::*radioItem;              // in "Change style"
    TSmartListView* TMainForm::*stored;          // the styles read at start
    void (TMainForm::*apply)();                  // applies `stored` to `highlighter`
    // The colour dialog's page: the list it saves, and the sample it shows.
    TSmartListView* TColorForm::*list;
    TCustomHighlighter* (*sample)(const TColorForm&);
    TCustomEditor* TColorForm::*sampleEditor;
};

// In the order of kLanguages.
extern const std::array<LanguageSlot, 3> kLanguageSlots;

inline const LanguageSlot& slotOf(Language language) { return kLanguageSlots[static_cast<std::size_t>(language)]; }
