// One program for all windows: where its socket lives, a second start handing
// its files over, a peer of another user refused, a socket left by a program
// that ended replaced, and a running program that does not answer.

#include "SingleInstance.h"
#include "ChildFaults.h"
#include "HandOverMessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Files = std::vector<FileToOpen>;
using namespace std::chrono_literals;

// Sets an environment variable (none: unset) for the life of the object.
class Environment {
public:
    Environment(const char* name, const std::optional<std::string>& value)
        : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        set(value);
    }
    ~Environment() { set(old_); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    void set(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

std::string pathOf(const QTemporaryDir& folder) { return QFile::encodeName(folder.path()).toStdString(); }

// What `work` returns, with the event loop running meanwhile, as the running
// program's would while another program talks to it.
template <class Work>
auto servedWhile(Work work)
{
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(0s) != std::future_status::ready) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(1ms);
    }
    QCoreApplication::processEvents();
    return result.get();
}

sockaddr_un addressOf(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// A socket bound at `path` (listening when `listening`), without Qt.
int boundSocket(const std::string& path, bool listening)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || (listening && ::listen(fd, 4) != 0))
        ADD_FAILURE() << because("binding a socket");
    return fd;
}

// Sends `bytes` to the socket at `path` and returns what came back until it closed.
std::string exchange(const std::string& path, const std::string& bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::string refused = because("connect");
        ::close(fd);
        return refused;
    }
    std::string answer = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) ? "" : because("write");
    char chunk[64];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
        answer.append(chunk, static_cast<std::size_t>(n));
    ::close(fd);
    return answer;
}

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // The first program, listening at `socket`, with what is handed to it kept in `received`.
    std::unique_ptr<InstanceServer> startFirst()
    {
        JoinedProgram first = joinRunningProgram(socket, {});
        EXPECT_FALSE(first.handedOver);
        EXPECT_NE(first.server, nullptr);
        return std::move(first.server);
    }
    void receive(InstanceServer& server)
    {
        server.SetReceiver([this](const Files& files) { received.push_back(files); });
    }
    // A later start with `files`, in a thread of its own as in a process of its own.
    JoinedProgram startAgain(const Files& files)
    {
        return servedWhile([&] { return joinRunningProgram(socket, files); });
    }

    QTemporaryDir folder_;
    const std::string socket = pathOf(folder_) + "/socket";
    std::vector<Files> received;
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsFilesAsAbsolutePathsAndEnds)
{
    const std::unique_ptr<InstanceServer> first = startFirst();
    ASSERT_NE(first, nullptr);
    const std::string here = std::filesystem::current_path().string();

    // Files handed over before the main window takes them wait for it.
    const JoinedProgram early = startAgain({ FileToOpen("page.html", 4, 2), FileToOpen("sub/../caf\xe9.pl", 9), FileToOpen("/elsewhere/x.java") });
    EXPECT_TRUE(early.handedOver);
    EXPECT_EQ(early.server, nullptr);
    EXPECT_TRUE(received.empty());
    receive(*first);
    const JoinedProgram later = startAgain({});

    EXPECT_TRUE(later.handedOver);
    const std::vector<Files> expected
        = { { FileToOpen(here + "/page.html", 4, 2), FileToOpen(here + "/sub/../caf\xe9.pl", 9), FileToOpen("/elsewhere/x.java") }, {} };
    EXPECT_EQ(received, expected);
}

TEST_F(SingleInstanceTest, OnlyAWholeMessageFromAPeerOfTheSameUserIsHeard)
{
    const std::unique_ptr<InstanceServer> first = startFirst();
    ASSERT_NE(first, nullptr);
    receive(*first);
    // Open to all, so that only the peer's user can keep the message out.
    ASSERT_EQ(::chmod(pathOf(folder_).c_str(), 0755), 0);
    ASSERT_EQ(::chmod(socket.c_str(), 0777), 0);
    const std::string message = encodeHandOver({ FileToOpen("/etc/shadow") });
    struct Case {
        const char* peer;
        bool asNobody;
        std::string bytes;
        std::string answer;
        std::vector<Files> received;
    };
    const Case cases[] = {
        { "this user", false, message, std::string(1, kHandOverTaken), { { FileToOpen("/etc/shadow") } } },
        { "this user, with a byte too many", false, message + "x", "", {} },
        { "nobody", true, message, "", {} },
    };
    for (const Case& c : cases) {
        if (c.asNobody && ::geteuid() != 0)
            continue; // only root can run a child as another user
        received.clear();
        const std::string answer = servedWhile([&] {
            return inChild([&] {
                if (c.asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                    throw CannotSetUp { because("switching to user 65534") };
                return exchange(socket, c.bytes);
            });
        });
        if (answer.starts_with("skip: "))
            GTEST_SKIP() << answer.substr(6);
        EXPECT_EQ(answer, c.answer) << c.peer;
        EXPECT_EQ(received, c.received) << c.peer;
    }
}

TEST_F(SingleInstanceTest, TheSocketOfAProgramThatEndedIsReplaced)
{
    ::close(boundSocket(socket, false));
    ASSERT_TRUE(std::filesystem::exists(socket));

    const std::unique_ptr<InstanceServer> first = startFirst();
    ASSERT_NE(first, nullptr);
    receive(*first);
    EXPECT_TRUE(startAgain({ FileToOpen("/a.html") }).handedOver);
    EXPECT_EQ(received, std::vector<Files>({ { FileToOpen("/a.html") } }));
}

TEST_F(SingleInstanceTest, WhenTheRunningOneDoesNotAnswerAStartGoesOnAloneAndLeavesItsSocket)
{
    // Connections wait in the kernel's queue, and nobody takes them.
    const int silent = boundSocket(socket, true);
    struct stat before { };
    ASSERT_EQ(::stat(socket.c_str(), &before), 0);

    const JoinedProgram alone = joinRunningProgram(socket, { FileToOpen("/a.html") }, 200ms);

    EXPECT_FALSE(alone.handedOver);
    EXPECT_EQ(alone.server, nullptr);
    struct stat after { };
    EXPECT_TRUE(::stat(socket.c_str(), &after) == 0 && after.st_ino == before.st_ino) << "the running one's socket was replaced";
    ::close(silent);
}

TEST(InstanceSocketPath, IsInAFolderOfTheUsersAloneNamedAfterTheDisplay)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const std::string folder = pathOf(runtime) + "/tintpad";
    struct Case {
        std::optional<std::string> wayland, x11;
        std::string name;
    };
    const Case cases[] = {
        { std::nullopt, ":0", "display-%3A0" },
        { "wayland-1", ":0", "display-wayland-1" },
        { "", "localhost:10.0", "display-localhost%3A10.0" },
        { "/run/w%y\xe9", std::nullopt, "display-%2Frun%2Fw%25y%E9" },
        { std::nullopt, std::nullopt, "display-" },
    };
    const Environment runtimeFolder("XDG_RUNTIME_DIR", pathOf(runtime));
    for (const Case& c : cases) {
        const Environment wayland("WAYLAND_DISPLAY", c.wayland);
        const Environment x11("DISPLAY", c.x11);
        EXPECT_EQ(instanceSocketPath(), folder + "/" + c.name);
    }
    struct stat made { };
    ASSERT_EQ(::lstat(folder.c_str(), &made), 0);
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_EQ(made.st_mode & 0777, 0700u);

    // Not in the folder but in /tmp when the runtime folder is not given as a full path.
    const Environment relative("XDG_RUNTIME_DIR", "run");
    const Environment x11("DISPLAY", ":0");
    EXPECT_EQ(instanceSocketPath(), "/tmp/tintpad-" + std::to_string(::geteuid()) + "/display-%3A0");
}

TEST(InstanceSocketPath, IsNoneWhenItsFolderIsOpenToOthersOrNotAFolderOfTheUsers)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const std::string folder = pathOf(runtime) + "/tintpad";
    const std::string elsewhere = pathOf(runtime) + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    struct Case {
        const char* what;
        std::function<int()> arrange;
    };
    const Case cases[] = {
        { "open to the group", [&] { return ::mkdir(folder.c_str(), 0750); } },
        { "a link to a private folder", [&] { return ::symlink(elsewhere.c_str(), folder.c_str()); } },
        { "a file", [&] { return ::close(::creat(folder.c_str(), 0700)); } },
    };
    const Environment runtimeFolder("XDG_RUNTIME_DIR", pathOf(runtime));
    for (const Case& c : cases) {
        std::filesystem::remove(folder);
        ASSERT_EQ(c.arrange(), 0) << c.what;
        EXPECT_EQ(instanceSocketPath(), "") << c.what;
    }
    if (::geteuid() == 0) {
        std::filesystem::remove(folder);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        EXPECT_EQ(instanceSocketPath(), "") << "another user's";
    }
}

} // namespace
