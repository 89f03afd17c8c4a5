#pragma once
// An operation that ran out of memory and left everything as it was before. It
// says what it was doing in the user's words; the text is a constant, so that
// throwing needs no memory.

#include <exception>

class OutOfMemory : public std::exception {
public:
    explicit OutOfMemory(const char* message) noexcept
        : message_(message)
    {
    }
    const char* what() const noexcept override { return message_; }

private:
    const char* message_;
};

inline constexpr const char* kNoMemoryToEdit = "Not enough memory to change the text.";
inline constexpr const char* kNoMemoryToType = "Not enough memory to type the character.";
inline constexpr const char* kNoMemoryToUndo = "Not enough memory to undo the last change.";
inline constexpr const char* kNoMemoryToRedo = "Not enough memory to redo the last undone change.";
inline constexpr const char* kNoMemoryToCopy = "Not enough memory to copy the selection.";
inline constexpr const char* kNoMemoryToCut = "Not enough memory to cut the selection.";
inline constexpr const char* kNoMemoryToPaste = "Not enough memory to paste the text.";
inline constexpr const char* kNoMemoryToMove = "Not enough memory to move the text.";
inline constexpr const char* kNoMemoryToSearch = "Not enough memory to search the text.";
inline constexpr const char* kNoMemoryToReplace = "Not enough memory to replace the text.";
