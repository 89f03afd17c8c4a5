#include "UndoHistory.h"

#include <algorithm>

void UndoHistory::SetLimit(int limit)
{
    limit_ = std::max(limit, 0);
    trim();
    while (static_cast<int>(redo_.size()) > limit_)
        redo_.erase(redo_.begin());
}

void UndoHistory::Record(UndoStep step)
{
    redo_.clear();
    typingOpen_ = step.typing;
    undo_.push_back(std::move(step));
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

std::optional<UndoStep> UndoHistory::TakeRedo()
{
    typingOpen_ = false;
    if (redo_.empty())
        return std::nullopt;
    UndoStep step = std::move(redo_.back());
    redo_.pop_back();
    return step;
}

void UndoHistory::PushRedone(UndoStep step)
{
    undo_.push_back(std::move(step));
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
    while (static_cast<int>(undo_.size()) > limit_) {
        undo_.pop_front();
        typingOpen_ = typingOpen_ && !undo_.empty();
    }
}
