#pragma once
// What a second start sends the running program: the files to open, as
// absolute paths in the system's bytes, with their caret places. One message
// a connection, every number 4 bytes, big-endian:
//   "TPH2", the body's length, the body: for each file the path's length, its
//   bytes, its line and its column.
// The running program answers kHandOverTaken once it has the whole message.

#include "FileToOpen.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Far more than a command line can hold; a longer body is refused unread.
constexpr std::size_t kMaxHandOverBody = std::size_t { 16 } << 20;
constexpr char kHandOverTaken = '\x06';

std::string encodeHandOver(const std::vector<FileToOpen>& files);

struct DecodedHandOver {
    enum class State {
        Incomplete, // the bytes so far may still become a message
        Malformed,  // they never will: a wrong start, a length out of bounds, a path that is
                    // empty, relative or holds a NUL, a place out of bounds, or bytes after the message
        Complete,
    };
    State state;
    std::vector<FileToOpen> files; // when Complete
};

// The message in `bytes`, all that a connection has sent so far.
DecodedHandOver decodeHandOver(std::string_view bytes);
