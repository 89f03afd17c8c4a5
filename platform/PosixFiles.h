#pragma once
// Small POSIX steps that the safe writer and the recovery copies share.

#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

// The folder part of `path` ("." when it has none) and the name after it.
std::string folderOf(const std::string& path);
std::string fileNameOf(const std::string& path);

// Calls `make(name)` with names that `stem` followed by "PID-N" gives, the
// process's id and a number, until it gives anything but -1 with EEXIST, and
// returns that; `made` is the name that worked, empty when none did.
int underNewName(const std::string& stem, std::string& made, const std::function<int(const std::string&)>& make);

// Creates a file that did not exist under `stem` followed by "PID-N", and
// returns its descriptor (write only) with its name in `made`; -1 with errno
// when that fails. `mode` goes through the umask as for any new file.
int createNewFile(const std::string& stem, mode_t mode, std::string& made);

// Writes all of `bytes` at the descriptor's position; returns 0 or the error.
int writeAll(int fd, std::string_view bytes);
// Writes all of `bytes` from `offset` on; returns 0 or the error.
int writeAllAt(int fd, std::string_view bytes, off_t offset);
