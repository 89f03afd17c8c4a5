/*
 * Ties a journal's flock to the lifetime of one descriptor: the object that holds the descriptor
 * holds the lock, a move hands both on, and closing ends both. lockExisting() and createLocked()
 * make such objects, and an empty one stands for failure. readAll() reads through the locked
 * descriptor, not the path.
 */
#include "LockedFile.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

LockedFile::~LockedFile() { Close(); }

LockedFile::LockedFile(LockedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
{
}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void LockedFile::Close()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

LockedFile lockExisting(const std::string& path)
{
    LockedFile file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (!file || ::flock(file.Fd(), LOCK_EX | LOCK_NB) != 0)
        return {};
    // Its holder may have renamed a new version over it, or removed it, and
    // let go of it since we opened it: then we hold a file nobody finds.
    struct stat held { };
    struct stat named { };
    // Inode and device together identify a file, so a difference means the name now leads to
    // another one.
    if (::fstat(file.Fd(), &held) != 0 || ::stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev)
        return {};
    return file;
}

LockedFile createLocked(const std::string& path)
{
    LockedFile file(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file && ::flock(file.Fd(), LOCK_EX | LOCK_NB) != 0) {
        // Close() may change errno, which the caller reads when the result is empty.
        const int error = errno;
        file.Close();
        errno = error;
    }
    return file;
}

std::string readAll(const LockedFile& file, Progress& progress)
{
    std::string bytes;
    struct stat st { };
    // Only a hint for the reservation and the progress total; the loop reads until the end,
    // whatever fstat said.
    const std::size_t expected = ::fstat(file.Fd(), &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    bytes.reserve(expected);
    char chunk[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(file.Fd(), chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::system_error(errno, std::generic_category(), "reading a journal");
        if (n == 0)
            return bytes;
        bytes.append(chunk, static_cast<std::size_t>(n));
        at += n;
        // The total never falls below what was read. Of 100000 expected bytes, a full first chunk
        // reports 65536 of 100000.
        progress.Report(bytes.size(), std::max(bytes.size(), expected));
    }
}
