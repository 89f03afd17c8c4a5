/*
 * Cuts lines out of a fixed buffer that is refilled only once its bytes are used up. A line that
 * spans several reads is gathered piece by piece in the caller's string.
 */
#include "LineReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

LineReader::LineReader(int fd, std::size_t longestLine, std::function<void()> beforeWaiting)
    : fd_(fd)
    , longestLine_(longestLine)
    , beforeWaiting_(std::move(beforeWaiting))
{
}

bool LineReader::next(std::string& line)
{
    line.clear();
    while (begin_ < end_ || fill()) {
        // The CR may have been the buffer's last byte, so its LF is looked for only now, without
        // delaying the line before it.
        if (afterCr_) {
            afterCr_ = false;
            if (buffer_[begin_] == '\n') {
                ++begin_;
                continue;
            }
        }
        const char* from = buffer_.data() + begin_;
        const char* to = buffer_.data() + end_;
        const char* lineBreak = std::find_if(from, to, [](char c) { return c == '\n' || c == '\r'; });
        append(line, from, lineBreak);
        begin_ = static_cast<std::size_t>(lineBreak - buffer_.data());
        if (lineBreak < to) {
            afterCr_ = *lineBreak == '\r';
            ++begin_;
            ++count_;
            return true;
        }
    }
    // After "a\n" nothing is left and the count is 1, so there is no further line; with empty
    // input the count is 0 and one empty line is returned.
    if (line.empty() && count_ > 0)
        return false;
    ++count_;
    return true;
}

bool LineReader::fill()
{
    if (atEnd_)
        return false;
    beforeWaiting_();
    ssize_t n;
    do
        n = ::read(fd_, buffer_.data(), buffer_.size());
    while (n < 0 && errno == EINTR);
    if (n < 0)
        throw ReadError { errno };
    begin_ = 0;
    end_ = static_cast<std::size_t>(n);
    atEnd_ = n == 0;
    return !atEnd_;
}

void LineReader::append(std::string& line, const char* from, const char* to) const
{
    // The line never exceeds the limit, so this subtraction cannot wrap, as adding the lengths
    // might.
    if (static_cast<std::size_t>(to - from) > longestLine_ - line.size())
        throw LineTooLong {};
    line.append(from, to);
}
