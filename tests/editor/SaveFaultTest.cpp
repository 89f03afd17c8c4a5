// Saves that fail for real: a full disk, a file-size limit, a read-only mount,
// a folder where the file should be and a read-only file; and a writable file
// in a read-only folder, which is saved in place; and saves killed midway,
// whose leftovers the next save removes.
// Each runs in a forked child, which may enter its own user and mount namespaces
// or switch to an unprivileged user, and reports what it found back through a pipe.

#include "AtomicFile.h"
#include "ChildFaults.h"
#include "TempFolder.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

enum class Fault {
    FullDisk,
    FileSizeLimit,
    ReadOnlyMount,
    FolderInPlace,
    ReadOnlyFolder,
    ReadOnlyFile
};

const char* nameOf(Fault fault)
{
    switch (fault) {
    case Fault::FullDisk: return "FullDisk";
    case Fault::FileSizeLimit: return "FileSizeLimit";
    case Fault::ReadOnlyMount: return "ReadOnlyMount";
    case Fault::FolderInPlace: return "FolderInPlace";
    case Fault::ReadOnlyFolder: return "ReadOnlyFolder";
    case Fault::ReadOnlyFile: return "ReadOnlyFile";
    }
    return "?";
}

void PrintTo(Fault fault, std::ostream* os) { *os << nameOf(fault); }

// Root passes every permission check, so the child becomes nobody (65534).
void becomeUnprivileged()
{
    if (::geteuid() != 0)
        return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
        throw CannotSetUp { because("switching to user 65534") };
}

const std::string kOldBytes = "the old text\r\n";

// Where the save goes and what the folder holds before it.
struct Scene {
    std::string path;
    std::string folder;
    std::vector<std::string> names;
};

// Arranges `fault` in the parent: files and folders, nothing that needs privileges.
Scene prepare(Fault fault, const TempFolder& base)
{
    switch (fault) {
    case Fault::FullDisk:
        fs::create_directory(base / "disk");
        return { base / "disk/doc.txt", base / "disk", { "doc.txt", "filler" } };
    case Fault::FileSizeLimit:
        writeBytes(base / "doc.txt", kOldBytes);
        return { base / "doc.txt", base.path(), { "doc.txt" } };
    case Fault::ReadOnlyMount:
        fs::create_directory(base / "real");
        fs::create_directory(base / "view");
        writeBytes(base / "real/doc.txt", kOldBytes);
        return { base / "view/doc.txt", base / "view", { "doc.txt" } };
    case Fault::FolderInPlace:
        fs::create_directory(base / "doc.txt");
        writeBytes(base / "doc.txt/inside", kOldBytes);
        return { base / "doc.txt", base.path(), { "doc.txt" } };
    case Fault::ReadOnlyFolder:
        fs::create_directory(base / "ro");
        writeBytes(base / "ro/doc.txt", kOldBytes);
        fs::permissions(base / "ro/doc.txt", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
        fs::permissions(base / "ro", fs::perms::all & ~fs::perms::owner_write & ~fs::perms::group_write & ~fs::perms::others_write);
        return { base / "ro/doc.txt", base / "ro", { "doc.txt" } };
    case Fault::ReadOnlyFile:
        fs::create_directory(base / "rw");
        fs::permissions(base / "rw", fs::perms::all);
        writeBytes(base / "rw/doc.txt", kOldBytes);
        fs::permissions(base / "rw/doc.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return { base / "rw/doc.txt", base / "rw", { "doc.txt" } };
    }
    return {};
}

// Arranges the rest of `fault` in the child, just before the save.
void enter(Fault fault, const TempFolder& base)
{
    switch (fault) {
    case Fault::FullDisk:
        mountSmallDisk(base / "disk");
        writeBytes(base / "disk/doc.txt", kOldBytes);
        fill(base / "disk/filler");
        return;
    case Fault::FileSizeLimit: {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { 512, 512 };
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            throw CannotSetUp { because("setrlimit") };
        return;
    }
    case Fault::ReadOnlyMount:
        enterOwnMountNamespace();
        if (::mount((base / "real").c_str(), (base / "view").c_str(), nullptr, MS_BIND, nullptr) != 0
            || ::mount(nullptr, (base / "view").c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            throw CannotSetUp { because("read-only bind mount") };
        return;
    case Fault::FolderInPlace:
        return;
    case Fault::ReadOnlyFolder:
    case Fault::ReadOnlyFile:
        becomeUnprivileged();
        return;
    }
}

int expectedError(Fault fault)
{
    switch (fault) {
    case Fault::FullDisk: return ENOSPC;
    case Fault::FileSizeLimit: return EFBIG;
    case Fault::ReadOnlyMount: return EROFS;
    case Fault::FolderInPlace: return EISDIR;
    case Fault::ReadOnlyFolder: return 0; // saved in place
    case Fault::ReadOnlyFile: return EACCES;
    }
    return 0;
}

// A document of `size` bytes in lines of 63 bytes and an LF.
std::vector<std::string> documentOf(std::size_t size)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < size / 64; ++i)
        lines.emplace_back(63, static_cast<char>('a' + i % 26));
    return lines;
}

std::string bytesOf(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\n";
    return bytes;
}

std::string describe(const std::string& path, const std::string& newBytes)
{
    std::error_code error;
    if (fs::is_directory(path, error))
        return "a folder";
    if (!fs::exists(path, error))
        return "gone";
    const std::string bytes = readWholeFile(path);
    if (bytes == kOldBytes)
        return "the old bytes";
    return bytes == newBytes ? "the new bytes" : std::to_string(bytes.size()) + " other bytes";
}

std::string joined(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// What became of the save, of the file and of its folder, in words.
std::string report(const std::string& outcome, const std::string& target, const std::string& names)
{
    return "save: " + outcome + "\nfile: " + target + "\nfolder: " + names;
}

using SaveFaultCase = std::tuple<std::size_t, Fault>;
class SaveFault : public testing::TestWithParam<SaveFaultCase> { };

// After a failed save the old file has its bytes, the message names the path
// and the cause, and the folder holds what it held before; a writable file in a
// read-only folder is saved in place, whatever its size.
TEST_P(SaveFault, FailsLeavingTheOldFileOrSavesInPlace)
{
    const std::size_t size = std::get<0>(GetParam());
    const Fault fault = std::get<1>(GetParam());
    TempFolder base;
    const Scene scene = prepare(fault, base);
    const std::vector<std::string> lines = documentOf(size);
    const std::string newBytes = bytesOf(lines);

    const std::string found = inChild([&] {
        enter(fault, base);
        std::string outcome = "saved";
        try {
            saveTextFile(scene.path, lines.size(), [&](std::size_t i) { return TextLine { lines[i], LineBreak::Lf }; });
        } catch (const FileError& e) {
            outcome = e.what();
        }
        return report(outcome, describe(scene.path, newBytes), joined(namesIn(scene.folder)));
    });
    if (found.starts_with("skip: "))
        GTEST_SKIP() << found.substr(6);

    // Writing no bytes needs no room, and stays within any size limit; a
    // writable file needs no folder that takes new files.
    const bool fits = size == 0 && (fault == Fault::FullDisk || fault == Fault::FileSizeLimit);
    const std::string expected = fits || fault == Fault::ReadOnlyFolder
        ? report("saved", "the new bytes", joined(scene.names))
        : report("Cannot create file " + scene.path + ". " + std::strerror(expectedError(fault)),
            fault == Fault::FolderInPlace ? "a folder" : "the old bytes", joined(scene.names));
    EXPECT_EQ(found, expected);
}

std::string caseName(const testing::TestParamInfo<SaveFaultCase>& info)
{
    const auto [size, fault] = info.param;
    const std::string bytes = size >= std::size_t { 1024 } * 1024 ? std::to_string(size >> 20) + "MiB"
        : size >= 1024                                            ? std::to_string(size >> 10) + "KiB"
                                                                  : std::to_string(size) + "B";
    return std::string(nameOf(fault)) + "_" + bytes;
}

INSTANTIATE_TEST_SUITE_P(Table, SaveFault,
    testing::Combine(testing::Values<std::size_t>(0, 1024, 15 * 1024, 17 * 1024, 1024 * 1024),
        testing::Values(Fault::FullDisk, Fault::FileSizeLimit, Fault::ReadOnlyMount, Fault::FolderInPlace,
            Fault::ReadOnlyFolder, Fault::ReadOnlyFile)),
    caseName);

// Every PID in `text` as "PID", and the number after it as "N".
std::string withoutNumbers(std::string text, pid_t pid)
{
    const std::string number = "~" + std::to_string(pid) + "-";
    for (auto at = text.find(number); at != std::string::npos; at = text.find(number, at)) {
        const auto end = text.find_first_not_of("0123456789", at + number.size());
        text.replace(at, end - at, "~PID-N");
    }
    return text;
}

// A process that is gone: a child that has ended and been waited for.
pid_t goneProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

class KilledSave : public testing::TestWithParam<bool> { };

// A save killed while it writes leaves no file (or, without nameless files, one
// the next save removes); what the writer sees in the folder while it writes.
TEST_P(KilledSave, LeavesNothingBehindAfterTheNextSave)
{
    const bool nameless = GetParam();
    TempFolder base;
    const std::string path = base / "doc.txt";
    writeBytes(path, kOldBytes);

    const std::string found = inChild([&] {
        if (nameless) {
            const int probe = ::open(base.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (probe < 0)
                throw CannotSetUp { because("a nameless file in the test folder") };
            ::close(probe);
        } else {
            refuseNamelessFiles();
        }
        int seen[2];
        if (::pipe(seen) != 0)
            throw CannotSetUp { because("pipe") };
        const pid_t writer = ::fork();
        if (writer == 0) {
            AtomicFileWriter out(path);
            out.Write(std::string(100000, 'k'));
            const std::string names = joined(namesIn(base.path()));
            if (::write(seen[1], names.data(), names.size()) != static_cast<ssize_t>(names.size()))
                ::_exit(1);
            ::raise(SIGKILL);
        }
        ::close(seen[1]);
        char buffer[4096];
        const ssize_t n = ::read(seen[0], buffer, sizeof buffer);
        ::waitpid(writer, nullptr, 0);
        const std::string whileWriting(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        const std::string afterTheKill = joined(namesIn(base.path()));
        saveTextFile(path, 1, [](std::size_t) { return TextLine { "new", LineBreak::Lf }; });
        return withoutNumbers("while writing: " + whileWriting + "\nafter the kill: " + afterTheKill
                + "\nafter the next save: " + joined(namesIn(base.path())) + "\nfile: " + describe(path, "new\n"),
            writer);
    });
    if (found.starts_with("skip: "))
        GTEST_SKIP() << found.substr(6);
    const std::string left = nameless ? "doc.txt" : ".doc.txt~PID-N doc.txt";
    EXPECT_EQ(found, "while writing: " + left + "\nafter the kill: " + left + "\nafter the next save: doc.txt\nfile: the new bytes");
}

INSTANTIATE_TEST_SUITE_P(NamelessFiles, KilledSave, testing::Bool(),
    [](const auto& info) { return std::string(info.param ? "Used" : "Refused"); });

// Only files that our saves left, under our exact naming, of this user, and of a
// process that is gone, are removed; nothing in the recovery folder, whose copies are named alike.
TEST(LeftNewVersions, TheNextSaveRemovesOnlyThoseOfSavesThatAreGone)
{
    TempFolder base;
    const std::string found = inChild([&] {
        if (::geteuid() != 0)
            throw CannotSetUp { "giving a file to another user needs root" };
        const std::string gone = std::to_string(goneProcess());
        const std::string live = std::to_string(::getpid());
        const std::string recovery = base / "state/tintpad/recovery";
        ::setenv("XDG_STATE_HOME", (base / "state").c_str(), 1);
        fs::create_directories(recovery);
        std::string text;
        for (const std::string& folder : { base / "docs", recovery }) {
            fs::create_directories(folder);
            for (const std::string& name : { ".doc.txt~" + gone + "-7", ".other.pl~" + gone + "-0", ".doc.txt~" + live + "-7",
                     "doc.txt~" + gone + "-7", ".doc.txt~" + gone + "-7x", ".doc.txt~" + gone, ".~" + gone + "-7",
                     ".doc.txt~-" + gone + "-7", ".nobodys~" + gone + "-7" })
                writeBytes(folder + "/" + name, "left");
            fs::create_directory(folder + "/.folder~" + gone + "-7");
            fs::create_symlink("doc.txt", folder + "/.link~" + gone + "-7");
            if (::chown((folder + "/.nobodys~" + gone + "-7").c_str(), 65534, 65534) != 0)
                throw CannotSetUp { because("chown") };
            saveTextFile(folder + "/doc.txt", 1, [](std::size_t) { return TextLine { "new", LineBreak::Lf }; });
            std::vector<std::string> names;
            for (std::string name : namesIn(folder)) {
                if (const auto at = name.find(gone); at != std::string::npos)
                    name.replace(at, gone.size(), "GONE");
                if (const auto at = name.find(live); at != std::string::npos)
                    name.replace(at, live.size(), "LIVE");
                names.push_back(name);
            }
            text += joined(names) + "\n";
        }
        return text;
    });
    if (found.starts_with("skip: "))
        GTEST_SKIP() << found.substr(6);
    const std::vector<std::string> kept = { ".doc.txt~LIVE-7", "doc.txt~GONE-7", ".doc.txt~GONE-7x", ".doc.txt~GONE", ".~GONE-7",
        ".doc.txt~-GONE-7", ".nobodys~GONE-7", ".folder~GONE-7", ".link~GONE-7", "doc.txt" };
    std::vector<std::string> all = kept;
    all.insert(all.end(), { ".doc.txt~GONE-7", ".other.pl~GONE-0" });
    EXPECT_EQ(found, joined(kept) + "\n" + joined(all) + "\n");
}

} // namespace
