/*
 * Starts this same program as a child with its standard output on a pipe, and takes the child's
 * peak memory from the last line it prints. The parent reads to the end of the pipe and only then
 * waits for the child, so a child with much output cannot block on a full pipe. The child's half
 * reads its own peak from the kernel, prints it and exits, its exit status telling whether the run
 * counts.
 */
#include "ChildPeak.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// A pipe whose ends are closed however the run ends.
struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;
    Pipe()
    {
        int ends[2];
        // Close-on-exec keeps both ends out of the child; only the copy that dup2 makes as its
        // standard output stays open there.
        if (::pipe2(ends, O_CLOEXEC) != 0)
            fail("cannot make a pipe");
        readEnd = ends[0];
        writeEnd = ends[1];
    }
    ~Pipe()
    {
        closeWriteEnd();
        ::close(readEnd);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeWriteEnd()
    {
        // The exchange leaves -1, so the destructor does not close the same descriptor twice.
        if (writeEnd >= 0)
            ::close(std::exchange(writeEnd, -1));
    }
};

std::string readAll(int fd)
{
    std::string text;
    char buffer[256];
    for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        // A read interrupted by a signal is tried again.
        if (got < 0 && errno != EINTR)
            fail("cannot read the child's report");
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

} // namespace

double peakResidentOfChild(const std::vector<std::string>& arguments)
{
    std::string program = "/proc/self/exe";
    std::vector<char*> argv { program.data() };
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    Pipe report;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report.writeEnd, STDOUT_FILENO);
    pid_t child = 0;
    const int failed = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        // posix_spawn returns its error number, while fail reads errno.
        errno = failed;
        fail("cannot run this program again");
    }
    // While the parent holds a write end, the read never meets the end of the pipe.
    report.closeWriteEnd();
    const std::string text = readAll(report.readEnd);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        fail("lost the child run");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
        throw std::runtime_error("the child run failed");
    // The report is the last line: the toolkit may have written before it.
    const std::size_t lineStart = text.find_last_of('\n', text.size() - 2);
    // The search skips the final line break: in "note\n4096\n" it finds the break at 4, and the
    // text from 5 on gives 4096. With one line only, the whole text is the number.
    return std::stod(text.substr(lineStart == std::string::npos ? 0 : lineStart + 1));
}

void endReportingPeak(bool done)
{
    std::ifstream status("/proc/self/status");
    double kilobytes = 0;
    for (std::string key; status >> key;) {
        if (key == "VmHWM:") {
            status >> kilobytes;
            break;
        }
    }
    // The kernel counts in units of 1024 bytes: 2048 is printed as 2097152.
    std::printf("%.0f\n", kilobytes * 1024.0);
    // _Exit does not flush the output buffers, so the report would be lost without this.
    std::fflush(stdout);
    std::_Exit(done ? EXIT_SUCCESS : EXIT_FAILURE);
}
