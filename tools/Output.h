#pragma once
// Standard output through a buffer of bounded size, so that a dump of any
// length needs no more memory than the buffer.

#include <cstddef>
#include <string>

// Thrown when a write fails; `error` is the errno value.
struct WriteError {
    int error;
};

class Output {
public:
    static constexpr std::size_t kFlushAt = 1 << 16;

    explicit Output(int fd);

    // Appended to, then handed on with flushIfFull or flush.
    std::string& text() { return text_; }
    void flushIfFull()
    {
        if (text_.size() >= kFlushAt)
            flush();
    }
    // Writes the whole buffer or throws WriteError.
    void flush();

private:
    int fd_;
    std::string text_;
};
