#pragma once
// Reading whole files and replacing files so that a failed save leaves the old
// file as it was. POSIX only; no Qt.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The program's file error; its message is shown to users as it stands.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // "Cannot open file PATH. REASON", REASON being the text of `error`.
    static FileError cannotOpen(const std::string& path, int error);
    // "Cannot create file PATH. REASON".
    static FileError cannotCreate(const std::string& path, int error);
};

// A file's bytes in a buffer that has `spare` writable bytes after them.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

// Reads to the end of the file, however its size changes while it is read.
// Throws FileError::cannotOpen; a folder is refused with EISDIR.
FileBytes readFileBytes(const std::string& path, std::size_t spare);
std::string readWholeFile(const std::string& path);

// Writes a new version of a file beside it and puts it in place on Commit().
// Until then, and whenever anything fails, the old file keeps its bytes. A
// symbolic link is followed to its final target, and stays a link. Every
// failure throws FileError::cannotCreate with the cause and removes the new
// version; after a failure or a commit the writer takes no more calls.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    void flushBuffer();
    void writeOut(std::string_view bytes);
    [[noreturn]] void fail(int error);
    void cancel() noexcept;

    std::string path_;   // as the caller named it, for messages
    std::string target_; // what gets replaced: path_ with its links followed
    std::string temp_;   // the new version while it is written; empty once gone
    int fd_ = -1;
    std::vector<char> buffer_;
};
