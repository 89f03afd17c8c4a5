/*
 * Makes a uniquely named temporary folder and removes it, with the files registered in it, from
 * the destructor or a fatal signal's handler. Both use removeAll, which reads fixed globals rather
 * than the object, so only one folder can be tracked at a time. File reserves a path without
 * creating anything there.
 */
#include "ScratchFolder.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

// What the signal handler removes, kept where it may read it without
// allocating: the folder and the files made in it, each NUL-terminated.
using Path = std::array<char, 4096>;
Path folder {};
std::array<Path, 8> files {};
std::size_t fileCount = 0;

void removeAll() noexcept
{
    // Files go first, since rmdir takes only an empty folder; unlinking a path never created just
    // fails.
    for (std::size_t i = 0; i < fileCount; ++i)
        ::unlink(files[i].data());
    ::rmdir(folder.data());
}

void removeAndEnd(int signal)
{
    removeAll();
    ::raise(signal); // the handler was reset: the signal ends the program as it would have
}

constexpr std::array kFatalSignals { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL };

void keep(Path& into, const std::string& path)
{
    // 4095 characters still fit with their NUL; 4096 throw.
    if (path.size() >= into.size())
        throw std::length_error("scratch path too long: " + path);
    std::memcpy(into.data(), path.c_str(), path.size() + 1);
}

} // namespace

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tintpad-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make a folder like " + pattern);
    // mkdtemp has filled in the Xs in place.
    path_ = pattern;
    keep(folder, path_);
    struct sigaction action { };
    action.sa_handler = removeAndEnd;
    action.sa_flags = SA_RESETHAND;
    for (const int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
}

ScratchFolder::~ScratchFolder()
{
    // Handlers go before the removal, so these signals no longer start a second one.
    for (const int signal : kFatalSignals)
        std::signal(signal, SIG_DFL);
    removeAll();
    fileCount = 0;
}

std::string ScratchFolder::File(const std::string& name)
{
    if (fileCount == files.size())
        throw std::length_error("too many scratch files");
    std::string path = (std::filesystem::path(path_) / name).string();
    keep(files[fileCount], path);
    // Counted after the copy: when keep throws, no entry is added.
    ++fileCount;
    return path;
}

std::uintmax_t ScratchFolder::FreeBytes() const { return std::filesystem::space(path_).available; }
