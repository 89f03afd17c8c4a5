#pragma once
// A file a start or a command asks to open, in the system's bytes, and where
// its caret goes: a 1-based line and column, 0 where none was given.

#include <string>
#include <utility>

struct FileToOpen {
    // Not explicit: a bare path is a file to open where it stands.
    FileToOpen(std::string path, int line = 0, int column = 0)
        : path(std::move(path))
        , line(line)
        , column(column)
    {
    }

    std::string path;
    int line;
    int column;

    friend bool operator==(const FileToOpen&, const FileToOpen&) = default;
};
