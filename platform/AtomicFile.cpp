// Replacing a file: through a new version beside it, written, synced, given the
// old file's owner and permissions, then renamed over it; or in place, with
// the old bytes kept to be written back.

#include "AtomicFile.h"

#include "FileAttributes.h"
#include "NewVersion.h"
#include "PosixFiles.h"
#include "RecoveryCopy.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = std::size_t { 16 } * 1024;
constexpr int kMaxLinks = 40; // as the kernel allows
constexpr const char* kCannotCreate = "Cannot create file ";
constexpr const char* kKeptIn = " Its old content could not be put back; a copy of it is kept in ";
constexpr const char* kLost = " Its old content could not be put back.";

struct OpenFolder {
    int fd;
    ~OpenFolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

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
        at = link.starts_with('/') ? link : folderOf(at).append("/").append(link);
    }
    throw FileError::cannotCreate(path, ELOOP);
}

// Whether an old file is there (its status in `st`); throws for anything that
// may not be written.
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

// Reads the whole file from its start, without moving its position.
int readFromStart(int fd, std::size_t size, std::string& bytes)
{
    bytes.resize(size);
    for (std::size_t done = 0;;) {
        if (done == bytes.size())
            bytes.resize(bytes.size() + 4096); // the file grew
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0) {
            bytes.resize(done);
            return 0;
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

FileError FileError::cannotCreate(const std::string& path, int error)
{
    return FileError(kCannotCreate + path + ". " + std::strerror(error), error);
}

FileError FileError::cannotPutBack(const std::string& path, int error, const std::string& keptIn)
{
    return FileError(kCannotCreate + path + ". " + std::strerror(error) + "." + (keptIn.empty() ? kLost : kKeptIn + keptIn + "."), error);
}

AtomicFileWriter::AtomicFileWriter(const std::string& path)
    : path_(path)
    , target_(followLinks(path))
{
    buffer_.reserve(kBufferSize);
    removeLeftNewVersions(folderOf(target_));
    struct stat old;
    if (oldFileStatus(target_, path_, old)) {
        if (!prepareReplacement(old))
            openInPlace(static_cast<std::size_t>(old.st_size));
        return;
    }
    fd_ = openNewVersion(target_, temp_);
    if (fd_ < 0)
        fail(errno);
}

AtomicFileWriter::~AtomicFileWriter()
{
    try {
        std::string keptIn;
        cancel(keptIn);
    } catch (...) {
        // Nobody is left to tell; the old bytes stay wherever cancel() got them.
    }
}

// Sets up the new version beside the old file when renaming it over the old
// one keeps everything a user sees; false, with nothing left behind, when not.
bool AtomicFileWriter::prepareReplacement(const struct stat& old)
{
    if (old.st_nlink != 1)
        return false;
    fd_ = openNewVersion(target_, temp_);
    if (fd_ < 0)
        return false; // most often a folder that takes no new files
    // Owner first: changing it may clear set-id bits that the mode then sets again.
    // Only root may give a file away; others may only set its group, to one of theirs.
    // The ACL comes last, as setting the mode would change its mask.
    const bool kept = ::fchown(fd_, old.st_uid, old.st_gid) == 0 && ::fchmod(fd_, old.st_mode & 07777) == 0
        && copyAttributes(target_, fd_);
    if (!kept) {
        std::string none;
        cancel(none);
    }
    return kept;
}

void AtomicFileWriter::openInPlace(std::size_t oldSize)
{
    inPlace_ = true;
    fd_ = ::open(target_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        fail(errno);
    if (const int error = readFromStart(fd_, oldSize, oldBytes_))
        fail(error);
}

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
    if (inPlace_)
        commitInPlace();
    else
        commitReplacement();
}

void AtomicFileWriter::commitReplacement()
{
    if (::fsync(fd_) != 0)
        fail(errno);
    if (temp_.empty())
        if (const int error = nameNewVersion(fd_, target_, temp_))
            fail(error);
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

void AtomicFileWriter::commitInPlace()
{
    touched_ = true; // cutting the file changes it even where no byte was written
    if (::ftruncate(fd_, static_cast<off_t>(written_)) != 0 || ::fsync(fd_) != 0)
        fail(errno);
    if (::close(std::exchange(fd_, -1)) != 0)
        fail(errno);
    touched_ = false;
}

void AtomicFileWriter::flushBuffer()
{
    writeOut({ buffer_.data(), buffer_.size() });
    buffer_.clear();
}

void AtomicFileWriter::writeOut(std::string_view bytes)
{
    if (bytes.empty())
        return;
    touched_ = inPlace_;
    if (const int error = writeAll(fd_, bytes))
        fail(error);
    written_ += bytes.size();
}

void AtomicFileWriter::fail(int error)
{
    std::string keptIn;
    if (!cancel(keptIn))
        throw FileError::cannotPutBack(path_, error, keptIn);
    throw FileError::cannotCreate(path_, error);
}

bool AtomicFileWriter::cancel(std::string& keptIn)
{
    const bool intact = !touched_ || putBack();
    touched_ = false;
    if (!intact)
        keptIn = keepRecoveryCopy(target_, oldBytes_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
    return intact;
}

// Writes the old bytes back over the file in place, cut to their length and synced.
bool AtomicFileWriter::putBack()
{
    // A failed close has already let the descriptor go.
    const int fd = fd_ >= 0 ? fd_ : ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    const bool back = fd >= 0 && writeAllAt(fd, oldBytes_, 0) == 0 && ::ftruncate(fd, static_cast<off_t>(oldBytes_.size())) == 0
        && ::fsync(fd) == 0;
    if (fd >= 0 && fd != fd_)
        ::close(fd);
    return back;
}
