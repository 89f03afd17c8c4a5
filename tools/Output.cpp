/*
 * Gathers text and writes it to a descriptor, repeating the call because one write may take only
 * part.
 */
#include "Output.h"

#include <unistd.h>

#include <cerrno>

Output::Output(int fd)
    : fd_(fd)
{
    text_.reserve(2 * kFlushAt);
}

void Output::flush()
{
    std::size_t written = 0;
    while (written < text_.size()) {
        const ssize_t n = ::write(fd_, text_.data() + written, text_.size() - written);
        if (n < 0 && errno != EINTR)
            throw WriteError { errno };
        if (n > 0)
            written += static_cast<std::size_t>(n);
    }
    // Not reached after a throw, which leaves the text in place.
    text_.clear();
}
