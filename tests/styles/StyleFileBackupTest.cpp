// The copy kept of a style file that loading refuses, before a save writes
// over it: which files need one, that it holds their exact bytes, and that a
// copy that cannot be made is an error that leaves the file alone.

#include "StyleFileBackup.h"
#include "AtomicFile.h"
#include "ChildFaults.h"
#include "StyleListCodec.h"
#include "StyleMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name in the bytes the file system uses, for the POSIX calls and for comparing with paths
// quoted in error messages.
std::string pathOf(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

// Throws rather than asserts: it also runs in forked children.
void writeFile(const QString& fileName, const std::string& bytes)
{
    QFile file(fileName);
    // A write that stores fewer bytes than asked counts as a failure too, so no test goes on with
    // half a file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw std::runtime_error("cannot write " + pathOf(fileName));
}

std::string bytesOf(const QString& fileName) { return readWholeFile(pathOf(fileName)); }

// A file that loads. The refused cases are made from it by small damage, so that just one thing is
// wrong with each.
const std::string kStored = encodeStyleList(defaultRows(Language::Html));
const std::string kOlderCopy = "an older copy";

// Each test gets a new folder, removed with the fixture. The copy lies beside the file, under its
// full name with .bak added.
class StyleFileBackup : public testing::Test {
protected:
    QString file() const { return dir.filePath("htmlcr.cfg"); }
    QString copy() const { return dir.filePath("htmlcr.cfg.bak"); }

    QTemporaryDir dir;
};

TEST_F(StyleFileBackup, ARefusedFileIsCopiedByteForByteOverAnOlderCopy)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The third case changes only the five signature letters to capitals, which shows that case
    // matters. The last gives its length, 9, because it begins with a zero byte.
    const Case cases[] = {
        { "another program's text file", "[colors]\nbackground=white\nforeground=navy\nbold=yes\n" },
        { "a style list cut short", kStored.substr(0, kStored.size() - 1) },
        { "a signature in other letters", "ZELKO" + kStored.substr(5) },
        { "binary bytes", std::string("\0\xFF\r\n\x1AZelk", 9) },
    };
    // With an older copy in place, the new one must replace it entirely: "an older copy" has 13
    // bytes, so its tail would show after the 9 binary ones.
    for (const bool olderCopy : { false, true }) {
        for (const Case& c : cases) {
            QFile::remove(copy());
            if (olderCopy)
                writeFile(copy(), kOlderCopy);
            writeFile(file(), c.bytes);

            EXPECT_EQ(keepRefusedStyleFile(file()), std::optional(copy())) << c.what;

            EXPECT_EQ(bytesOf(copy()), c.bytes) << c.what;
            EXPECT_EQ(bytesOf(file()), c.bytes) << c.what;
        }
    }
}

// Nothing is read from what is no regular file: a pipe would never end.
TEST_F(StyleFileBackup, WhatLoadsOrHoldsNothingGetsNoCopy)
{
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // Bytes after the last item do not stop a list from loading, so that file needs no copy. An
    // empty file does not load, but has no content to lose.
    const Case cases[] = {
        { "a style list", [&] { writeFile(file(), kStored); } },
        { "a style list with bytes after it", [&] { writeFile(file(), kStored + "more"); } },
        { "an empty file", [&] { writeFile(file(), ""); } },
        { "no file", [] {} },
        { "a folder", [&] { QDir(dir.path()).mkdir("htmlcr.cfg"); } },
        { "a pipe", [&] { ::mkfifo(pathOf(file()).c_str(), 0600); } },
    };
    for (const bool olderCopy : { false, true }) {
        for (const Case& c : cases) {
            // The case before may have left a folder, a plain file or a pipe under this name. The
            // first call clears a folder, the second the others, so each case starts with the name
            // free.
            QDir(file()).removeRecursively();
            QFile::remove(file());
            QFile::remove(copy());
            if (olderCopy)
                writeFile(copy(), kOlderCopy);
            c.make();

            EXPECT_EQ(keepRefusedStyleFile(file()), std::nullopt) << c.what;

            // When no copy is due, an older one must be neither replaced nor deleted: it may hold
            // the only bytes left of an earlier file.
            EXPECT_EQ(QFile::exists(copy()) ? bytesOf(copy()) : "no copy", olderCopy ? kOlderCopy : "no copy") << c.what;
        }
    }
}

TEST_F(StyleFileBackup, AFileThatCannotBeReadIsAnError)
{
    ASSERT_TRUE(QFile::link("/proc/self/mem", file())); // its first page cannot be read, even by root
    try {
        keepRefusedStyleFile(file());
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        // Only the beginning is compared, as the system's reason follows the path.
        EXPECT_TRUE(std::string(error.what()).starts_with("Cannot open file " + pathOf(file()))) << error.what();
    }
    EXPECT_FALSE(QFile::exists(copy()));
}

TEST_F(StyleFileBackup, ACopyInPlaceOfAFolderIsAnErrorThatLeavesTheFile)
{
    const std::string foreign = "not a style list";
    writeFile(file(), foreign);
    // A folder already holds the copy's name, so no file can be put there. The call has to fail
    // with EISDIR and must not clear the folder away.
    ASSERT_TRUE(QDir(dir.path()).mkdir("htmlcr.cfg.bak"));
    try {
        keepRefusedStyleFile(file());
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "htmlcr.cfg could not be read and is left as it is, as no copy of it could be kept: Cannot create file " + pathOf(copy()) + ". " + std::strerror(EISDIR));
    }
    EXPECT_EQ(bytesOf(file()), foreign);
    EXPECT_TRUE(QFileInfo(copy()).isDir());
}

// In a folder that takes no new files, as a user who may not write there (in
// a forked child, which root leaves for nobody, whom permissions bind).
TEST_F(StyleFileBackup, ACopyInAReadOnlyFolderIsAnErrorThatLeavesTheFile)
{
    // A folder inside the temporary one, so that permissions can be taken from it alone.
    const QString folder = dir.filePath("settings");
    ASSERT_TRUE(QDir(dir.path()).mkdir("settings"));
    const QString refused = folder + "/perlcr.cfg";
    writeFile(refused, "#!/usr/bin/perl\n");
    // The temporary folder is created for its owner only; without this, user 65534 could not even
    // reach the folder inside.
    ASSERT_EQ(::chmod(pathOf(dir.path()).c_str(), 0755), 0);
    // Done after the file is written, since nothing can be created here afterwards. The mode is
    // set back before the skip check, so the folder can be removed whichever way the test ends.
    ASSERT_EQ(::chmod(pathOf(folder).c_str(), 0555), 0);

    const std::string found = inChild([&] {
        // The user is changed last: once root is given up, the process may no longer change its
        // groups.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            throw CannotSetUp { because("switching to user 65534") };
        // Stays as it is if no error is thrown, and then fails the comparison at the end.
        std::string outcome = "copied";
        try {
            keepRefusedStyleFile(refused);
        } catch (const FileError& error) {
            outcome = error.what();
        }
        // Reports the message, the file's bytes and the folder's entries in one text, as only text
        // comes back from the child. Hidden entries are listed too, so a temporary file left
        // behind would show.
        return outcome + "\n" + bytesOf(refused) + QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
    });
    ::chmod(pathOf(folder).c_str(), 0755);
    // The prefix is six characters long; what follows it is the reason.
    if (found.starts_with("skip: "))
        GTEST_SKIP() << found.substr(6);

    EXPECT_EQ(found, "perlcr.cfg could not be read and is left as it is, as no copy of it could be kept: Cannot create file " + pathOf(refused) + ".bak. " + std::strerror(EACCES) + "\n#!/usr/bin/perl\nperlcr.cfg");
}

} // namespace
