#pragma once
// Reading whole files and replacing files so that a failed save leaves the old
// file as it was, owner, group, mode, extended attributes (ACLs among them) and
// hard links kept. POSIX only; no Qt.

#include "FileIdentity.h"
#include "Progress.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

// The program's file error; its message is shown to users as it stands.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message, int error = 0)
        : std::runtime_error(message)
        , error_(error)
    {
    }
    // The errno value behind it, or 0 where the cause is no system error.
    int Error() const { return error_; }
    // "Cannot open file PATH. REASON", REASON being the text of `error`.
    static FileError cannotOpen(const std::string& path, int error);
    // "Cannot open file PATH. Not a regular file".
    static FileError notRegular(const std::string& path);
    // "Cannot create file PATH. REASON".
    static FileError cannotCreate(const std::string& path, int error);
    // The same, saying that the file's old bytes could not be put back and
    // naming the copy that keeps them (`keptIn`; empty when none could be made).
    static FileError cannotPutBack(const std::string& path, int error, const std::string& keptIn);

private:
    int error_;
};

// A file's bytes in a buffer that has `spare` writable bytes after them.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    FileStamp stamp; // as the file was when reading began
};

// Reads to the end of the file, however its size changes while it is read.
// Reads only regular files: a folder is refused with EISDIR, anything else
// (a pipe, a device, a socket) with FileError::notRegular, without waiting.
// Reads in chunks, reporting the bytes read of the size the file had after
// each. Throws FileError::cannotOpen, or Cancelled from `progress`.
// `chunkRead`, when given, is told of each chunk before its report: the
// buffer, the bytes in it so far and its room (the spare included); should
// the file outgrow its size, the bytes move to a larger buffer.
using ChunkRead = std::function<void(char* data, std::size_t size, std::size_t room)>;
FileBytes readFileBytes(const std::string& path, std::size_t spare, Progress& progress = noProgress(), const ChunkRead& chunkRead = {});
std::string readWholeFile(const std::string& path);

// The first bytes of a file, at most `most`, and the size it has: read and
// refused as readFileBytes reads and refuses.
struct FileStart {
    std::string bytes;
    std::uint64_t size = 0;
};
FileStart readFileStart(const std::string& path, std::size_t most);

// Writes a new version of a file and puts it in place on Commit(). Whenever
// anything fails, and when the writer goes before Commit(), the file is left
// with its old bytes; where even writing them back fails, they are kept in a
// recovery copy (RecoveryCopy.h) that the error names.
//
// The new version is written beside the file and renamed over it when that
// keeps all a user sees of the file: its folder takes new files, the new one
// can be given the old one's owner, group, mode and extended attributes, and
// the file has no other hard links. Otherwise the file is written in place: its old bytes are read
// into memory first, then overwritten from the start, and the file is cut to
// the new length and synced. A new file is written beside and renamed into
// place. A symbolic link is followed to its final target, and stays a link.
// Where the file system allows, the new version has no name until it is
// complete; and each save first removes what killed saves left (NewVersion.h).
// Every failure throws FileError; after a failure or a commit the writer takes
// no more calls.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    bool prepareReplacement(const struct stat& old);
    void openInPlace(std::size_t oldSize);
    void commitReplacement();
    void commitInPlace();
    void flushBuffer();
    void writeOut(std::string_view bytes);
    [[noreturn]] void fail(int error);
    // Removes the new version, or writes the old bytes back. Returns whether
    // the file holds its old bytes; when not, `keptIn` names their copy (empty: none).
    bool cancel(std::string& keptIn);
    bool putBack();

    std::string path_;   // as the caller named it, for messages
    std::string target_; // what gets replaced: path_ with its links followed
    std::string temp_;   // the new version's name; empty while it has none (NewVersion.h) and once gone
    int fd_ = -1;
    std::vector<char> buffer_;
    bool inPlace_ = false;
    std::string oldBytes_;    // in place: what the file held
    bool touched_ = false;    // in place: the file may no longer hold oldBytes_
    std::size_t written_ = 0; // in place: bytes written from the start
};
