#pragma once
// Undo and redo steps. A step is the changes of one user action in the order they
// were made, with the selection before and after it; undo applies the inverses
// backwards. At most Limit() steps are kept, the oldest dropped first.

#include "Selection.h"
#include "TextEdit.h"

#include <deque>
#include <optional>
#include <vector>

struct UndoStep {
    std::vector<TextChange> changes;
    Selection before;
    Selection after;
    bool typing = false; // a run of typed characters that the next one may extend
};

class UndoHistory {
public:
    void SetLimit(int limit);
    int Limit() const { return limit_; }

    // A new step; clears the redo steps.
    void Record(UndoStep step);
    // The last step when it may take more typing, else nullptr.
    UndoStep* OpenTyping();
    void CloseTyping() { typingOpen_ = false; }

    bool UndoAvailable() const { return !undo_.empty(); }
    bool RedoAvailable() const { return !redo_.empty(); }
    std::optional<UndoStep> TakeUndo();
    std::optional<UndoStep> TakeRedo();
    void PushUndone(UndoStep step) { redo_.push_back(std::move(step)); }
    void PushRedone(UndoStep step);
    void Clear();

private:
    void trim();

    std::deque<UndoStep> undo_;
    std::vector<UndoStep> redo_;
    int limit_ = 1024;
    bool typingOpen_ = false;
};
