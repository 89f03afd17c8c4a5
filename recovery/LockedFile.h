#pragma once
// An open journal file with an exclusive flock on it: while one program holds
// it, no other takes the journal. The lock goes with the descriptor.

#include "Progress.h"

#include <cstdint>
#include <string>

class LockedFile {
public:
    LockedFile() = default;
    explicit LockedFile(int fd)
        : fd_(fd)
    {
    }
    ~LockedFile();
    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;

    int Fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void Close();

private:
    int fd_ = -1;
};

// Opens `path` read-write and locks it, without waiting; an empty LockedFile
// when another process (or another descriptor here) holds it, or when it was
// renamed or removed before the lock was had.
LockedFile lockExisting(const std::string& path);
// Creates `path` anew (0600, replacing a stale one) and locks it; errno when empty.
LockedFile createLocked(const std::string& path);

// Every byte of the file, reporting the bytes read; throws std::system_error.
std::string readAll(const LockedFile& file, Progress& progress = noProgress());
