#pragma once
// Lines read from a file descriptor as they arrive, split as documents split
// them (LineSplit.h): at CR LF, at a lone CR and at a lone LF. Only the current
// line and one read buffer are held, however long the input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Thrown when a read fails; `error` is the errno value.
struct ReadError {
    int error;
};

// Thrown when a line would grow past the reader's longest line.
struct LineTooLong { };

class LineReader {
public:
    // `beforeWaiting` runs before every read, which may wait for more input.
    LineReader(int fd, std::size_t longestLine, std::function<void()> beforeWaiting);

    // The next line, without its line break, into `line`; false after the last.
    // Input that ends in a line break has no empty line after it; empty input is
    // one empty line.
    bool next(std::string& line);

    // Lines returned so far.
    std::uint64_t count() const { return count_; }

private:
    // False at the end of the input.
    bool fill();
    void append(std::string& line, const char* from, const char* to) const;

    int fd_;
    std::size_t longestLine_;
    std::function<void()> beforeWaiting_;
    std::array<char, 1 << 16> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    // The last line ended at a CR: an LF that follows belongs to that break.
    bool afterCr_ = false;
    std::uint64_t count_ = 0;
};
