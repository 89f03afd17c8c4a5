/*
 * Reads a whole file into one buffer and notes the offset at which each line starts. Each piece is
 * searched for line breaks right after it is read, so both are done in one pass. The size is taken
 * once at the start: later growth is not read, and a file that shrinks meanwhile raises an error.
 */
#include "ReadAndSplit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace {

constexpr std::size_t kChunk = 1 << 20;

[[noreturn]] void fail(const std::string& path) { throw std::system_error(errno, std::generic_category(), path); }

// Closes the descriptor however the read ends.
struct OpenFile {
    int fd;
    ~OpenFile() { ::close(fd); }
};

void splitChunk(const char* bytes, std::size_t from, std::size_t to, std::vector<std::size_t>& starts)
{
    // Offsets count from the start of the buffer, not of the piece: "ab\ncd" adds 3. A break at
    // the very end leaves a length of 0, which ends the search.
    for (const char* at = bytes + from; (at = static_cast<const char*>(std::memchr(at, '\n', bytes + to - at)));)
        starts.push_back(static_cast<std::size_t>(++at - bytes));
}

} // namespace

SplitFile readAndSplit(const std::string& path)
{
    const OpenFile file { ::open(path.c_str(), O_RDONLY | O_CLOEXEC) };
    struct stat facts { };
    if (file.fd < 0 || ::fstat(file.fd, &facts) != 0)
        fail(path);
    SplitFile split;
    split.size = static_cast<std::size_t>(facts.st_size);
    split.bytes.reset(new char[split.size]); // not zeroed: the read fills it
    split.lineStarts.push_back(0);
    for (std::size_t done = 0; done < split.size;) {
        const ssize_t got = ::read(file.fd, split.bytes.get() + done, std::min(kChunk, split.size - done));
        if (got < 0)
            fail(path);
        if (got == 0)
            throw std::system_error(std::make_error_code(std::errc::io_error), path + " got shorter while read");
        splitChunk(split.bytes.get(), done, done + static_cast<std::size_t>(got), split.lineStarts);
        // A read may give less than asked, so the next goes on from what came.
        done += static_cast<std::size_t>(got);
    }
    // A final line break starts no further line: "a\n" gives 0 and 2, and 2, the size, is dropped.
    // An empty file keeps its single 0.
    if (split.lineStarts.size() > 1 && split.lineStarts.back() == split.size)
        split.lineStarts.pop_back();
    return split;
}
