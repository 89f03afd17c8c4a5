// Replacing a file through a new version beside it: written, synced, given the
// old file's permissions, then renamed over the old file.

#include "AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileError FileError::cannotCreate(const std::string& path, int error)
{
    return FileError("Cannot create file " + path + ". " + std::strerror(error));
}

namespace {

constexpr std::size_t kBufferSize = 16 * 1024;
constexpr int kMaxLinks = 40; // as the kernel allows

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

struct OpenFolder {
    int fd;
    ~OpenFolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// What the symbolic link at `link` points to.
std::string linkText(const std::string& link, std::size_t sizeHint, const std::string& shownPath)
{
    // Some links (in /proc) report no size, so a text that fills the buffer may be cut.
    for (std::string text(sizeHint + 64, '\0');; text.resize(text.size() * 2)) {
        const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
        if (n < 0)
            throw FileError::cannotCreate(shownPath, errno);
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
    }
}

// The file a write through `path` would reach: symbolic links followed, even a
// dangling last one. Returns `path` itself when it is no link (or cannot be read).
std::string followLinks(const std::string& path)
{
    std::string at = path;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        const std::string link = linkText(at, static_cast<std::size_t>(st.st_size), path);
        at = link.starts_with('/') ? link : folderOf(at) + "/" + link;
    }
    throw FileError::cannotCreate(path, ELOOP);
}

// Whether an old file is there (its status in `st`); throws for anything a new
// version may not replace.
bool oldFileStatus(const std::string& target, const std::string& shownPath, struct stat& st)
{
    if (::stat(target.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return false;
        throw FileError::cannotCreate(shownPath, errno);
    }
    if (S_ISDIR(st.st_mode))
        throw FileError::cannotCreate(shownPath, EISDIR);
    // Renaming over a device or a pipe would remove it instead of writing to it.
    if (!S_ISREG(st.st_mode))
        throw FileError::cannotCreate(shownPath, ENOTSUP);
    // A write-protected file stays protected, as it would against an ordinary create.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw FileError::cannotCreate(shownPath, errno);
    return true;
}

// A hidden name beside `target` that no file has yet, and the new file under it.
// The name keeps within NAME_MAX whatever the target's. The file is created 0666
// so that the umask and the folder's default ACL apply as to any new file.
int createBeside(const std::string& target, std::string& temp)
{
    const std::string stem = folderOf(target) + "/." + nameOf(target).substr(0, 200) + "~";
    const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned attempt = 0;; ++attempt) {
        temp = stem + std::to_string(::getpid()) + "-" + std::to_string((stamp + attempt) % 1000000);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 100)
            return fd;
    }
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path)
    : path_(path)
    , target_(followLinks(path))
{
    buffer_.reserve(kBufferSize);
    struct stat old;
    const bool replacing = oldFileStatus(target_, path_, old);
    fd_ = createBeside(target_, temp_);
    if (fd_ < 0) {
        temp_.clear();
        fail(errno);
    }
    if (replacing) {
        // Owner first: changing it may clear set-id bits that the mode then restores.
        // Only root may give a file away; anyone else keeps the new file as their own.
        [[maybe_unused]] const int given = ::fchown(fd_, old.st_uid, old.st_gid);
        if (::fchmod(fd_, old.st_mode & 07777) != 0)
            fail(errno);
    }
}

AtomicFileWriter::~AtomicFileWriter() { cancel(); }

void AtomicFileWriter::Write(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() > kBufferSize)
        flushBuffer();
    if (bytes.size() >= kBufferSize)
        writeOut(bytes);
    else
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void AtomicFileWriter::Commit()
{
    flushBuffer();
    if (::fsync(fd_) != 0)
        fail(errno);
    // Some file systems report a failed write only at close.
    if (::close(std::exchange(fd_, -1)) != 0)
        fail(errno);
    // Opened before the rename, so that a folder that cannot be opened fails the
    // save while the old file is still in place.
    const OpenFolder folder { ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
    if (folder.fd < 0)
        fail(errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        fail(errno);
    temp_.clear();
    // The rename lasts only once the folder is synced. Where folders cannot be
    // synced (EINVAL) the file system makes no such promise to keep.
    if (::fsync(folder.fd) != 0 && errno != EINVAL)
        throw FileError::cannotCreate(path_, errno);
}

void AtomicFileWriter::flushBuffer()
{
    writeOut({ buffer_.data(), buffer_.size() });
    buffer_.clear();
}

void AtomicFileWriter::writeOut(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        // A regular file takes no bytes only when there is no room for them.
        if (n == 0)
            fail(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void AtomicFileWriter::fail(int error)
{
    cancel();
    throw FileError::cannotCreate(path_, error);
}

void AtomicFileWriter::cancel() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}
