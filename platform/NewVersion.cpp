// New versions of files beside them, and what killed saves left of them.

#include "NewVersion.h"

#include "PosixFiles.h"
#include "RecoveryCopy.h"

#include <cerrno>
#include <charconv>
#include <memory>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The hidden name keeps within NAME_MAX whatever the target's.
std::string hiddenStem(const std::string& target) { return folderOf(target) + "/." + fileNameOf(target).substr(0, 200) + "~"; }

// The nameless file is linked through its /proc entry, which needs no privilege.
std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Opens a nameless file in `folder`, or -1 where the file system cannot (or
// there is no /proc to link it through).
int openNameless(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 && ::access(procPath(fd).c_str(), F_OK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads `text`, which must be digits only, into `value`.
template <class Number>
bool readNumber(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The writer's process id in a name ".NAME~PID-N"; 0 for any other name.
pid_t writerOf(std::string_view name)
{
    const auto tilde = name.rfind('~');
    const auto dash = name.rfind('-');
    if (!name.starts_with('.') || tilde == std::string_view::npos || tilde < 2 || dash == std::string_view::npos || dash < tilde)
        return 0;
    pid_t pid = 0;
    unsigned long number = 0;
    const bool ours = readNumber(name.substr(tilde + 1, dash - tilde - 1), pid) && readNumber(name.substr(dash + 1), number);
    return ours && pid > 0 ? pid : 0;
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

} // namespace

int openNewVersion(const std::string& target, std::string& name)
{
    name.clear();
    if (const int fd = openNameless(folderOf(target)); fd >= 0)
        return fd;
    return createNewFile(hiddenStem(target), 0666, name);
}

int nameNewVersion(int fd, const std::string& target, std::string& name)
{
    const std::string from = procPath(fd);
    const int linked = underNewName(hiddenStem(target), name,
        [&](const std::string& to) { return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW); });
    return linked == 0 ? 0 : errno;
}

void removeLeftNewVersions(const std::string& folder)
{
    if (isRecoveryFolder(folder))
        return;
    const std::unique_ptr<DIR, FolderCloser> entries(::opendir(folder.c_str()));
    if (!entries)
        return;
    const int at = ::dirfd(entries.get());
    while (const dirent* entry = ::readdir(entries.get())) {
        const pid_t pid = writerOf(entry->d_name);
        struct stat st;
        const bool left = pid > 0 && ::fstatat(at, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid() && ::kill(pid, 0) != 0 && errno == ESRCH;
        if (left)
            ::unlinkat(at, entry->d_name, 0);
    }
}
