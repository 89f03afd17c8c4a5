/*
 * Keeps two stacks of steps whose tops are the vectors' ends: undoing moves a step from one to the
 * other, redoing moves it back, and recording a new one empties the redo side.
 */
#include "UndoHistory.h"

#include <algorithm>

void UndoHistory::SetLimit(int limit)
{
    limit_ = std::max(limit, 0);
    trim();
    // The front holds the steps redone last, so the next ones to redo survive.
    if (static_cast<int>(redo_.size()) > limit_)
        redo_.erase(redo_.begin(), redo_.end() - limit_);
}

void UndoHistory::Record(UndoStep&& step)
{
    // Comes first so that a failed allocation leaves the redo steps untouched.
    undo_.push_back(std::move(step));
    redo_.clear();
    typingOpen_ = undo_.back().typing;
    trim();
}

UndoStep* UndoHistory::OpenTyping()
{
    return typingOpen_ && !undo_.empty() && undo_.back().typing ? &undo_.back() : nullptr;
}

std::optional<UndoStep> UndoHistory::TakeUndo()
{
    typingOpen_ = false;
    if (undo_.empty())
        return std::nullopt;
    UndoStep step = std::move(undo_.back());
    undo_.pop_back();
    return step;
}

void UndoHistory::Undone()
{
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
}

void UndoHistory::Redone()
{
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    trim();
}

void UndoHistory::Clear()
{
    undo_.clear();
    redo_.clear();
    typingOpen_ = false;
}

void UndoHistory::trim()
{
    if (static_cast<int>(undo_.size()) <= limit_)
        return;
    undo_.erase(undo_.begin(), undo_.end() - limit_);
    // A limit of 0 has just dropped even the open run.
    typingOpen_ = typingOpen_ && !undo_.empty();
}
