/*
 * Runs code under faults such as a full disk, refused system calls or scarce memory, in a forked
 * child so that the test process itself is not affected. inChild forks, runs a body and brings its
 * text back through a pipe; the body first calls the setup functions here, then the code to be
 * tested. Their effects last until the child ends, so they belong inside such a body. A setup step
 * the machine does not permit throws CannotSetUp, which inChild turns into a text beginning with
 * "skip: ".
 */
#include "ChildFaults.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sends the text in a single write, as the kernel takes an id map whole and only once. A short
// write counts as failure.
void writeProcFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        ::close(fd);
    if (!written)
        throw CannotSetUp { because(path) };
}

} // namespace

// Reads errno, so it must be called right after the call that failed.
std::string because(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

void enterOwnMountNamespace()
{
    // Read before unshare: in a new user namespace the ids stay unmapped until the maps are
    // written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // A user namespace gives an ordinary user the right to mount. If it is refused, a mount
    // namespace alone is tried, which needs root.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // Without this an unprivileged process may not write gid_map. A map of "0 1000 1" makes
        // user 1000 outside appear as root inside, for that one id.
        writeProcFile("/proc/self/setgroups", "deny");
        writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    } else if (::unshare(CLONE_NEWNS) != 0) {
        throw CannotSetUp { because("unshare of user and mount namespaces") };
    }
    // Where mounts are shared, a mount made here would otherwise spread to the rest of the system.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        throw CannotSetUp { because("making mounts private") };
}

void mountSmallDisk(const std::string& folder)
{
    enterOwnMountNamespace();
    if (::mount("tintpad-test", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        throw CannotSetUp { because("mounting a small tmpfs") };
}

void fill(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string chunk(4096, 'f');
    // Writes until the disk takes no more, at most 16 full chunks on a 64k disk. The file stays,
    // to keep the disk full.
    while (fd >= 0 && ::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    // Saved before close can change it. If open failed, this is its error, and the check below
    // reports it.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (error != ENOSPC)
        throw CannotSetUp { "filling the small disk ended with " + std::string(std::strerror(error)) };
}

namespace {

void installFilter(sock_filter* filter, std::size_t length)
{
    const sock_fprog program { static_cast<unsigned short>(length), filter };
    // The first call is what lets a process without privileges install a filter.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        throw CannotSetUp { because("a seccomp filter") };
}

void refuseSystemCall(unsigned number, int error)
{
    // Loads the call's number; on a match it returns the error without running the call, otherwise
    // it skips one instruction and allows it.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    installFilter(filter, std::size(filter));
}

} // namespace

void refusePositionedWrites() { refuseSystemCall(SYS_pwrite64, EIO); }

void refuseAttributeWrites() { refuseSystemCall(SYS_fsetxattr, EPERM); }

void refuseNamelessFiles()
{
    // The flags are openat's third argument; O_TMPFILE lies in their low word,
    // and holds O_DIRECTORY, which alone must still pass.
    constexpr unsigned kNameless = O_TMPFILE & ~O_DIRECTORY;
    // Any call but openat jumps three instructions, to the final allow. For openat, JSET tests
    // whether any of the kNameless bits is set; if so the call fails with EOPNOTSUPP, as on a file
    // system without nameless files.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kNameless, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    installFilter(filter, std::size(filter));
}

void limitAddressSpace(std::size_t more)
{
#ifdef __SANITIZE_ADDRESS__
    (void)more;
    throw CannotSetUp { "the address sanitizer needs more address space than a limit leaves" };
#else
    std::size_t pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages == 0)
        throw CannotSetUp { "cannot read /proc/self/statm" };
    // The limit covers the whole address space, so what is already in use is added: 5000 pages of
    // 4096 bytes and 1048576 more give 21528576.
    const rlim_t limit = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + more;
    const rlimit set { limit, limit };
    if (::setrlimit(RLIMIT_AS, &set) != 0)
        throw CannotSetUp { because("setrlimit(RLIMIT_AS)") };
#endif
}

std::string inChild(const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "skip: " + because("pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        return "skip: " + because("fork");
    if (pid == 0) {
        ::close(fds[0]);
        std::string text;
        try {
            text = body();
        } catch (const CannotSetUp& e) {
            text = "skip: " + e.reason;
        } catch (const std::exception& e) {
            // Without the "skip: " prefix, so the caller's comparison fails and the test is not
            // skipped.
            text = std::string("unexpected error: ") + e.what();
        }
        // The child leaves through _exit, which runs no exit handlers and flushes no buffers
        // copied from the parent.
        const bool sent = ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    std::string text;
    char chunk[4096];
    // Reads to the end before waiting: a child with more text than the pipe holds would otherwise
    // block forever. The end comes only because the parent has closed its own writing side.
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Makes a crash or a failed send visible in the text. The number is the raw wait status, so
    // exit code 1 appears as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += "\nchild ended with status " + std::to_string(status);
    return text;
}
