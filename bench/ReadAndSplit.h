#pragma once
// What a file's text costs at the speed of the machine, the limit the editor's
// open is measured against: its bytes read from the page cache into memory of
// our own, a chunk at a time, each chunk split at its line feeds with memchr
// while it is still in the processor's cache.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct SplitFile {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::vector<std::size_t> lineStarts; // the first is 0; a final line feed starts no line
};

// Throws std::system_error when the file cannot be read.
SplitFile readAndSplit(const std::string& path);
