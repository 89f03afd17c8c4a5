// Copies of old bytes that a failed save could not put back.

#include "RecoveryCopy.h"

#include "PosixFiles.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes every missing folder of `path` (absolute) private to the user.
bool makeFolders(const std::string& path)
{
    // Parents come first, as mkdir makes one level only: "/a/b" makes "/a", then "/a/b". The
    // search starts at 1 to skip the root slash.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

std::string stateHome()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative or empty value is passed over, since makeFolders needs an absolute path.
    if (state && *state == '/')
        return state;
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? std::string(home) + "/.local/state" : std::string();
}

std::string recoveryPath()
{
    const std::string state = stateHome();
    return state.empty() ? std::string() : state + "/tintpad/recovery";
}

} // namespace

std::string recoveryFolder()
{
    const std::string folder = recoveryPath();
    return !folder.empty() && makeFolders(folder) ? folder : std::string();
}

bool isRecoveryFolder(const std::string& folder)
{
    struct stat recovery, other;
    // Device and inode are compared, so another spelling or a symbolic link to the folder still
    // matches. With no recovery path, stat fails on the empty name and the answer is false.
    return ::stat(recoveryPath().c_str(), &recovery) == 0 && ::stat(folder.c_str(), &other) == 0
        && recovery.st_dev == other.st_dev && recovery.st_ino == other.st_ino;
}

std::string keepRecoveryCopy(const std::string& path, std::string_view bytes)
{
    const std::string folder = recoveryFolder();
    if (folder.empty())
        return {};
    std::string copy;
    const int fd = createNewFile(folder + "/" + fileNameOf(path) + "~", 0600, copy);
    if (fd < 0)
        return {};
    const bool kept = writeAll(fd, bytes) == 0 && ::fsync(fd) == 0;
    // The close comes first in the test so that the descriptor is released even after a failed
    // write. A copy that is not fully written, synced and closed is removed, so a returned path
    // names a complete one.
    if (::close(fd) != 0 || !kept) {
        ::unlink(copy.c_str());
        return {};
    }
    return copy;
}
