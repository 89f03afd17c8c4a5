#pragma once
// Undo and redo steps. A step is the changes of one user action in the order they
// were made, with the selection before and after it; undo applies the inverses
// backwards. At most Limit() steps are kept, the oldest dropped first.

#include "Selection.h"
#include "TextEdit.h"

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

    // A new step; clears the redo steps. Changes nothing, `step` included, when
    // it throws. Putting back a step just taken never allocates.
    void Record(UndoStep&& step);
    // The last step when it may take more typing, else nullptr.
    UndoStep* OpenTyping();
    bool TypingOpen() const { return typingOpen_; }
    void CloseTyping() { typingOpen_ = false; }
    void SetTypingOpen(bool open) { typingOpen_ = open; } // to put a closed run back as it was

    bool UndoAvailable() const { return !undo_.empty(); }
    bool RedoAvailable() const { return !redo_.empty(); }
    std::size_t UndoDepth() const { return undo_.size(); }
    std::optional<UndoStep> TakeUndo();
    // The step the next undo or redo applies; Undone and Redone then move it to
    // the other side, or change nothing when they throw.
    const UndoStep* NextUndo() const { return undo_.empty() ? nullptr : &undo_.back(); }
    const UndoStep* NextRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }
    void Undone();
    void Redone();
    void Clear();

private:
    void trim();

    // Vectors, not deques: a step taken off the end goes back without allocating.
    std::vector<UndoStep> undo_;
    std::vector<UndoStep> redo_;
    int limit_ = 1024;
    bool typingOpen_ = false;
};
