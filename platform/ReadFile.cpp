// Reading a whole file straight into the buffer its caller keeps, chunk by
// chunk, with read(2): a mapping of the file would crash the program should
// another one cut the file while it is mapped.

#include "AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kCannotOpen = "Cannot open file ";
constexpr const char* kNotRegular = "Not a regular file";
// Large enough that the calls cost nothing beside the copying, small enough
// for a report every few milliseconds.
constexpr std::size_t kChunkBytes = std::size_t { 4 } << 20;

} // namespace

FileError FileError::cannotOpen(const std::string& path, int error)
{
    return FileError(kCannotOpen + path + ". " + std::strerror(error), error);
}

FileError FileError::notRegular(const std::string& path) { return FileError(kCannotOpen + path + ". " + kNotRegular); }

namespace {

// Closes the descriptor when reading ends, however it ends.
struct OpenFile {
    int fd;
    explicit OpenFile(int opened)
        : fd(opened)
    {
    }
    OpenFile(OpenFile&& other) noexcept
        : fd(std::exchange(other.fd, -1))
    {
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    OpenFile& operator=(OpenFile&&) = delete;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads into `to` until it is full or the file ends; returns the bytes read, or -1 with errno.
ssize_t readSome(int fd, char* to, std::size_t room)
{
    ssize_t n;
    do
        n = ::read(fd, to, room);
    while (n < 0 && errno == EINTR);
    return n;
}

class Reader {
public:
    Reader(const std::string& path, std::size_t spare, Progress& progress, const ChunkRead& chunkRead)
        : path_(path)
        , spare_(spare)
        , progress_(progress)
        , chunkRead_(chunkRead)
    {
    }

    FileBytes readAll(int fd, std::size_t expected)
    {
        reserve(expected);
        for (;;) {
            // Once the buffer is full, a small probe tells the expected end from a file that grew.
            char probe[4096];
            const bool full = bytes_.size == capacity_;
            const ssize_t n = full ? readSome(fd, probe, sizeof probe)
                                   : readSome(fd, bytes_.data.get() + bytes_.size, std::min(capacity_ - bytes_.size, kChunkBytes));
            if (n < 0)
                throw FileError::cannotOpen(path_, errno);
            if (n == 0)
                return std::move(bytes_);
            if (full) {
                reserve(capacity_ + capacity_ / 2 + sizeof probe);
                std::memcpy(bytes_.data.get() + bytes_.size, probe, static_cast<std::size_t>(n));
            }
            bytes_.size += static_cast<std::size_t>(n);
            if (chunkRead_)
                chunkRead_(bytes_.data.get(), bytes_.size, capacity_ + spare_);
            progress_.Report(bytes_.size, std::max(bytes_.size, expected));
        }
    }

private:
    void reserve(std::size_t capacity)
    {
        char* grown = new (std::nothrow) char[capacity + spare_];
        if (!grown)
            throw FileError::cannotOpen(path_, ENOMEM);
        if (bytes_.size)
            std::memcpy(grown, bytes_.data.get(), bytes_.size);
        bytes_.data.reset(grown);
        capacity_ = capacity;
    }

    const std::string& path_;
    std::size_t spare_;
    Progress& progress_;
    const ChunkRead& chunkRead_;
    std::size_t capacity_ = 0;
    FileBytes bytes_;
};

// A pipe never ends while a writer may come, and a device may never end at all.
void refuseAllButRegular(const std::string& path, const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        throw FileError::cannotOpen(path, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw FileError::notRegular(path);
}

// Opened for reading, and still a regular file once open: `st` says what it is.
OpenFile openRegular(const std::string& path, struct stat& st)
{
    // Checked before opening too, as opening some devices acts on them.
    if (::stat(path.c_str(), &st) != 0)
        throw FileError::cannotOpen(path, errno);
    refuseAllButRegular(path, st);
    // Should the name have become a pipe since, opening it must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw FileError::cannotOpen(path, errno);
    OpenFile file { fd };
    if (::fstat(fd, &st) != 0)
        throw FileError::cannotOpen(path, errno);
    refuseAllButRegular(path, st);
    // Some file systems (network, FUSE) honour the flag for reads too.
    if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw FileError::cannotOpen(path, errno);
    return file;
}

} // namespace

FileBytes readFileBytes(const std::string& path, std::size_t spare, Progress& progress, const ChunkRead& chunkRead)
{
    struct stat st;
    const OpenFile file = openRegular(path, st);
    // Some regular files (in /proc) report no size; they are read as they come.
    FileBytes bytes = Reader(path, spare, progress, chunkRead).readAll(file.fd, static_cast<std::size_t>(st.st_size));
    bytes.stamp = stampFrom(st);
    return bytes;
}

FileStart readFileStart(const std::string& path, std::size_t most)
{
    struct stat st;
    const OpenFile file = openRegular(path, st);
    FileStart start { std::string(most, '\0'), static_cast<std::uint64_t>(st.st_size) };
    std::size_t read = 0;
    while (read < most) {
        const ssize_t n = readSome(file.fd, start.bytes.data() + read, most - read);
        if (n < 0)
            throw FileError::cannotOpen(path, errno);
        if (n == 0)
            break;
        read += static_cast<std::size_t>(n);
    }
    start.bytes.resize(read);
    return start;
}

std::string readWholeFile(const std::string& path)
{
    const FileBytes bytes = readFileBytes(path, 0);
    return std::string(bytes.data.get(), bytes.size);
}
