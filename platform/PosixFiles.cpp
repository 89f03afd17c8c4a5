/*
 * Splits paths, creates files under names not yet taken, and writes whole buffers despite short or
 * interrupted writes. File creation passes an exclusive open to the naming loop, and both write
 * functions share one loop that differs only in the system call it is given. Errors travel through
 * errno.
 */
#include "PosixFiles.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name; "a/" gives an empty one.
std::string fileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

int underNewName(const std::string& stem, std::string& made, const std::function<int(const std::string&)>& make)
{
    const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned attempt = 0;; ++attempt) {
        made = stem + std::to_string(::getpid()) + "-" + std::to_string((stamp + attempt) % 1000000);
        const int result = make(made);
        // Only EEXIST leads to another name, for at most 101 tries. The callback must leave errno
        // as its failing call set it, since both this test and the caller read it.
        if (result != -1 || errno != EEXIST || attempt == 100) {
            if (result == -1)
                made.clear();
            return result;
        }
    }
}

int createNewFile(const std::string& stem, mode_t mode, std::string& made)
{
    return underNewName(stem, made, [mode](const std::string& name) { return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode); });
}

namespace {

// Writes `bytes` through `writeSome(from, count, done)`, which returns what one call took.
template <class WriteSome>
int writeEvery(std::string_view bytes, WriteSome writeSome)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = writeSome(bytes.data() + done, bytes.size() - done, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A regular file takes no bytes only when there is no room for them.
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace

int writeAll(int fd, std::string_view bytes)
{
    return writeEvery(bytes, [fd](const char* from, std::size_t count, std::size_t) { return ::write(fd, from, count); });
}

int writeAllAt(int fd, std::string_view bytes, off_t offset)
{
    return writeEvery(bytes, [fd, offset](const char* from, std::size_t count, std::size_t done) {
        // pwrite leaves the descriptor's position alone, so the offset has to advance here: after
        // 3 bytes taken at 100, the next call writes at 103.
        return ::pwrite(fd, from, count, offset + static_cast<off_t>(done));
    });
}
