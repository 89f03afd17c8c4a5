#pragma once
// A folder of the benchmark's own under the temporary folder (mkdtemp), for
// files too large to leave behind: it goes with its files when the benchmark
// ends, also when a signal ends it (a crash, an abort, Ctrl+C).

#include <cstdint>
#include <string>

class ScratchFolder {
public:
    // Throws std::system_error when the folder cannot be made. One at a time.
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of a new file in the folder, which is removed with it.
    std::string File(const std::string& name);
    std::uintmax_t FreeBytes() const;

private:
    std::string path_;
};
