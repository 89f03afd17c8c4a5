/*
 * Checks that text files are read into lines and written back without loss, on real files in
 * temporary folders. The main test drives a table of byte strings through loadTextFile and
 * splitText, compares lines, breaks and size, then saves the loaded text and compares the bytes on
 * disk. Further tests cover the identity of a file (stamp and hash), the exact size of the line
 * array, paths that are no regular file, and the early head of a large file. The last group saves
 * over permissions, symbolic links and an abandoned writer, where the old file must survive.
 */
#include "TextFile.h"
#include "AtomicFile.h"
#include "FileIdentity.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The view points into the bytes that `text` owns, so it must not outlive it. The length comes
// from the span and not from the NUL, which keeps NULs inside a line.
std::string_view lineOf(const LoadedText& text, std::size_t i)
{
    return { text.lines[i].text, text.lines[i].length };
}

// The lines of `text`, checking on the way that each is followed by its NUL.
std::vector<std::string> linesOf(const LoadedText& text)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const LineSpan& span = text.lines[i];
        // Signed, so that a span lying before the block shows as a negative offset and not as a
        // huge one.
        const std::ptrdiff_t offset = span.text - text.bytes.get();
        EXPECT_GE(offset, 0) << "line " << i;
        // Strictly less, because the NUL behind the line must lie inside the block too: "just one"
        // has offset 0 and length 8 in a block of 9 bytes.
        EXPECT_LT(static_cast<std::size_t>(offset) + span.length, text.size) << "line " << i;
        EXPECT_EQ(span.text[span.length], '\0') << "line " << i;
        lines.emplace_back(lineOf(text, i));
    }
    return lines;
}

// Hands each line back with the break it was loaded with, so a text of mixed breaks can come out
// byte for byte the same.
FileIdentity save(const std::string& path, const LoadedText& text)
{
    return saveTextFile(path, text.lines.size(), [&](std::size_t i) { return TextLine { lineOf(text, i), text.lines[i].lineBreak }; });
}

// Each line's break as a letter: c CR LF, l LF, r CR, - none.
std::string breaksOf(const LoadedText& text)
{
    std::string letters;
    // The enum value is the index into the letters, so this depends on the order CrLf, Lf, Cr,
    // None starting at 0.
    for (const LineSpan& span : text.lines)
        letters += "clr-"[static_cast<int>(span.lineBreak)];
    return letters;
}

// The 128 bytes from 0x80 to 0xFF. No line break is among them, so they must come back as one
// line.
std::string allHighBytes()
{
    std::string bytes;
    for (int b = 128; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

// One file and what loading it must give. `file` is used twice: as the bytes loaded and as the
// bytes expected after saving.
struct RoundTrip {
    const char* name;
    std::string file;
    std::vector<std::string> lines;
    std::string breaks;  // as breaksOf writes them
    LineBreak lineBreak; // what new lines take
};

// A final break ends the last line and opens no empty one after it: "one\ntwo\n" is two lines,
// "one\r\ntwo" is two with breaks "c-". New lines take the first break in the file, so
// "a\rb\r\nc\nd\r\n" gives Cr, and a file without breaks gives platformLineBreak(). The s suffix
// keeps embedded NULs, where a plain literal would end at the first one.
const RoundTrip kRoundTrips[] = {
    { "CrLf", "one\r\ntwo\r\n", { "one", "two" }, "cc", LineBreak::CrLf },
    { "Lf", "one\ntwo\n", { "one", "two" }, "ll", LineBreak::Lf },
    { "Cr", "one\rtwo\r", { "one", "two" }, "rr", LineBreak::Cr },
    { "EmptyLines", "\r\n\r\nx\r\n\r\n", { "", "", "x", "" }, "cccc", LineBreak::CrLf },
    { "NulStaysInItsLine", "a\0b\n\0\n\0"s, { "a\0b"s, "\0"s, "\0"s }, "ll-", LineBreak::Lf },
    { "HighBytes", allHighBytes() + "\r\n" + allHighBytes() + "\r\n", { allHighBytes(), allHighBytes() }, "cc", LineBreak::CrLf },
    { "EmptyFileIsOneEmptyLineWithoutABreak", "", { "" }, "-", platformLineBreak() },
    { "NoLineBreakAtAll", "just one", { "just one" }, "-", platformLineBreak() },
    { "NoFinalLineBreak", "one\r\ntwo", { "one", "two" }, "c-", LineBreak::CrLf },
    { "OnlyABreak", "\r", { "" }, "r", LineBreak::Cr },
    { "FinalLoneCr", "one\ntwo\r", { "one", "two" }, "lr", LineBreak::Lf },
    { "MixedKeepTheirOwnNewOnesTakeTheFirst", "a\rb\r\nc\nd\r\n", { "a", "b", "c", "d" }, "rclc", LineBreak::Cr },
    { "CrBeforeCrLf", "a\r\r\nb", { "a", "", "b" }, "rc-", LineBreak::Cr },
    { "LfThenCrAreTwoBreaks", "\n\r", { "", "" }, "lr", LineBreak::Lf },
};

// GoogleTest finds this by argument type and prints the case's name; without it, it would dump the
// bytes of the struct.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class TextFileRoundTrip : public testing::TestWithParam<RoundTrip> { };

TEST_P(TextFileRoundTrip, LoadSplitsInPlaceAndSaveWritesBackTheSameBytes)
{
    const RoundTrip& c = GetParam();
    TempFolder folder;
    const std::string path = folder / "doc.txt";
    writeBytes(path, c.file);

    const LoadedText loaded = loadTextFile(path);
    EXPECT_EQ(linesOf(loaded), c.lines);
    EXPECT_EQ(breaksOf(loaded), c.breaks);
    EXPECT_EQ(loaded.lineBreak, c.lineBreak);
    // One byte more than the file, for the NUL behind the last line: the file "\r" gives 2.
    EXPECT_EQ(loaded.size, c.file.size() + 1);

    // The same bytes without a file behind them must split the same way; only the identity is
    // missing then.
    const LoadedText split = splitText(c.file);
    EXPECT_EQ(linesOf(split), c.lines);
    EXPECT_EQ(breaksOf(split), c.breaks);
    EXPECT_EQ(split.lineBreak, c.lineBreak);

    // Compared before the save below, which writes the file again and may give it another stamp.
    EXPECT_EQ(loaded.identity, identityOf(path));
    EXPECT_EQ(split.identity, std::nullopt);

    const FileIdentity saved = save(path, loaded);
    EXPECT_EQ(readWholeFile(path), c.file);
    EXPECT_EQ(saved, identityOf(path));
    // Only the hash is compared with the loaded identity: the bytes are the same, but the stamp
    // may have moved on with the write.
    EXPECT_EQ(saved.hash, loaded.identity->hash);
    // The save must leave no temporary file beside the document.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "doc.txt" });
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, TextFileRoundTrip, testing::ValuesIn(kRoundTrips),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// The stamp says that something happened to the file, the hash whether its
// bytes changed: a rewrite with the same bytes keeps the hash.
TEST(FileIdentity, TheHashFollowsTheBytesAndTheStampEveryWrite)
{
    TempFolder folder;
    const std::string path = folder / "doc.txt";
    EXPECT_EQ(identityOf(path), std::nullopt);
    EXPECT_EQ(stampOf(path), std::nullopt);
    // A folder exists but still has no stamp, just like the missing file above.
    EXPECT_EQ(stampOf(folder.path()), std::nullopt);
    writeBytes(path, "one\ntwo\n");
    const std::optional<FileIdentity> first = identityOf(path);
    // Fatal on failure, since `first` is dereferenced from here on.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->stamp, stampOf(path));
    EXPECT_EQ(first->stamp.size, 8U);
    EXPECT_EQ(first->hash, contentHash("one\ntwo\n"));

    // Leaves the access time alone and moves the modification time at least four seconds on, so
    // the stamp differs however coarse the file system's clock is. A time of 7.3 s becomes 7 + 5 =
    // 12 s.
    const timespec later[2] = { { 0, UTIME_OMIT }, { first->stamp.modifiedNs / 1'000'000'000 + 5, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    const std::optional<FileIdentity> touched = identityOf(path);
    EXPECT_NE(touched->stamp, first->stamp);
    EXPECT_EQ(touched->hash, first->hash);

    // Again 8 bytes, with only the last one changed, so the size cannot account for the new hash.
    writeBytes(path, "one\ntwo\r");
    EXPECT_NE(identityOf(path)->hash, first->hash);

    // The hash must not depend on where the pieces are cut, and an empty piece must change
    // nothing.
    ContentHasher pieces;
    for (const std::string_view piece : { "one", "\nt", "", "wo\n" })
        pieces.Add(piece);
    EXPECT_EQ(pieces.Hash(), first->hash);
}

// The array of lines is made once, at its final size: a count too high costs
// memory, one too low a second array while the first is still there. The
// count goes in blocks of 64 bytes, so a CR LF is also split across two.
TEST(TextFile, SplittingMakesTheArrayOfLinesAtItsFinalSize)
{
    std::string crLfs;
    for (int i = 0; i < 100; ++i)
        crLfs += "\r\n";
    // 63 letters put the CR at byte 63 and the LF at byte 64, on both sides of a block's edge. 64
    // letters put the whole pair into the second block, and 127 letters make a CR the last byte of
    // a full block and of the text.
    const std::string texts[] = { "", "a", "\n", "\r", "\r\n", "\n\r", "a\r\n\r\nb", "\r\r\n\n", crLfs, std::string(130, '\r'),
        std::string(63, 'a') + "\r\n" + std::string(63, 'b'), std::string(127, 'a') + "\r", std::string(64, 'a') + "\r\n" };
    for (const std::string& text : texts) {
        const LoadedText split = splitText(text);
        // Equal capacity and size mean that the count made beforehand was exact, neither too high
        // nor too low.
        EXPECT_EQ(split.lines.capacity(), split.lines.size()) << testing::PrintToString(text);
    }
}

// Files in /proc report a size of 0 whatever they hold.
TEST(TextFile, LoadReadsToTheEndWhenTheSizeIsNotKnownAhead)
{
    // The arguments of this very process, which stay the same between the three reads. The asserts
    // below make sure that there is something to read and that the reported size really is 0.
    const std::string path = "/proc/self/cmdline";
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(fs::file_size(path), 0u);

    const LoadedText loaded = loadTextFile(path);
    EXPECT_EQ(loaded.size, bytes.size() + 1);
    EXPECT_EQ(std::string(loaded.bytes.get(), bytes.size()), bytes);
    EXPECT_EQ(readWholeFile(path), bytes);
}

// A unix socket bound at `path`; it stays there once the descriptor is closed.
void bindSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path and its NUL must fit, as the copy below writes path.size() + 1 bytes into the fixed
    // array.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(fd);
}

// Neither call waits for a pipe's writer nor reads a device without end.
TEST(TextFile, ReadingWhatIsNoFileSaysWhy)
{
    TempFolder folder;
    const std::string sub = folder / "sub";
    fs::create_directory(sub);
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    const std::string socket = folder / "socket";
    bindSocket(socket);
    const std::string notRegular = "Not a regular file";
    // A folder gets the system's own words for it; the pipe, the socket and the devices share one
    // text.
    const std::pair<std::string, std::string> cases[] = {
        { folder / "missing.pl", "No such file or directory" },
        { sub, "Is a directory" },
        { pipe, notRegular },
        { socket, notRegular },
        { "/dev/zero", notRegular },
        { "/dev/null", notRegular },
    };
    for (const auto& [path, reason] : cases) {
        const std::string message = "Cannot open file " + path + ". " + reason;
        // ADD_FAILURE is reached only if nothing was thrown. An exception of another type is not
        // caught here, and GoogleTest reports it as a failure.
        try {
            loadTextFile(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const FileError& e) {
            EXPECT_EQ(e.what(), message);
        }
        try {
            readWholeFile(path);
            ADD_FAILURE() << "read " << path;
        } catch (const FileError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

// What shows while a large file is read: its first whole lines, and about as
// many lines as the whole has; nothing for a file read in a moment, nor for
// one whose first bytes are all one line.
TEST(TextFile, TheHeadOfALargeFileIsItsFirstWholeLines)
{
    TempFolder folder;
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the path is handed out for reading.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    };
    const auto lineText = [](std::size_t i) {
        std::string number = std::to_string(i);
        return "line " + std::string(8 - number.size(), '0') + number;
    };
    std::string numbered;
    std::size_t count = 0;
    // Nine MiB at 15 bytes a line come to 629146 lines.
    while (numbered.size() < (std::size_t { 9 } << 20))
        numbered += lineText(count++) + "\r\n";
    const std::string large = write("large.txt", numbered);

    const std::optional<FileHead> head = readFileHead(large);
    ASSERT_TRUE(head);
    const LineIndex& lines = head->text.lines;
    ASSERT_GT(lines.size(), 1000u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(std::string(lines.View(i)), lineText(i)) << "line " << i;
        // The last line of the head has no break, although a CR LF follows it in the file: the
        // head ends with that line's text.
        ASSERT_EQ(lines[i].lineBreak, i + 1 < lines.size() ? LineBreak::CrLf : LineBreak::None) << "line " << i;
    }
    // The count is an estimate, so 2 percent either way is allowed, here about 12583 lines.
    EXPECT_NEAR(static_cast<double>(head->expectedLines), static_cast<double>(count), 0.02 * static_cast<double>(count));

    // No head for 7 MiB of the same lines, for 1 MiB without a break at the front, or for a
    // missing file, which gives nothing here and does not throw.
    EXPECT_FALSE(readFileHead(write("small.txt", numbered.substr(0, std::size_t { 7 } << 20))));
    EXPECT_FALSE(readFileHead(write("long-first-line.txt", std::string(std::size_t { 1 } << 20, 'x') + numbered)));
    EXPECT_FALSE(readFileHead(folder / "missing.txt"));
}

// Keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the file type
// that st_mode also holds.
mode_t modeOf(const std::string& path)
{
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Every line gets CR LF, so { "new" } must be on disk as "new\r\n".
void saveLines(const std::string& path, const std::vector<std::string>& lines)
{
    saveTextFile(path, lines.size(), [&](std::size_t i) { return TextLine { lines[i], LineBreak::CrLf }; });
}

// 0750 has execute bits, which a file created with the ordinary 0666 never gets, so the mode can
// only come from the old file.
TEST(TextFileSave, KeepsTheOldFilesPermissions)
{
    TempFolder folder;
    const std::string path = folder / "script.pl";
    writeBytes(path, "old\n");
    ASSERT_EQ(::chmod(path.c_str(), 0750), 0);
    saveLines(path, { "new" });
    EXPECT_EQ(readWholeFile(path), "new\r\n");
    EXPECT_EQ(modeOf(path), 0750u);
}

TEST(TextFileSave, GivesANewFileThePermissionsOfAnOrdinaryCreate)
{
    TempFolder folder;
    const std::string path = folder / "new.html";
    // Set here so that the result does not depend on the environment: 0666 without 027 is 0640.
    // The mask belongs to the whole process, so it is put back before anything is checked.
    const mode_t old = ::umask(027);
    saveLines(path, { "<p>" });
    ::umask(old);
    EXPECT_EQ(readWholeFile(path), "<p>\r\n");
    EXPECT_EQ(modeOf(path), 0640u);
}

// Renaming a new file onto the path as given would put a plain file in place of the link. The save
// has to follow both links and replace real/doc.java.
TEST(TextFileSave, ThroughSymbolicLinksWritesTheFinalTargetAndKeepsTheLinks)
{
    TempFolder folder;
    fs::create_directory(folder / "real");
    fs::create_directory(folder / "links");
    writeBytes(folder / "real/doc.java", "old\n");
    // links/doc.java -> ../real/hop -> doc.java: each relative to its own folder.
    fs::create_symlink("doc.java", folder / "real/hop");
    fs::create_symlink("../real/hop", folder / "links/doc.java");

    saveLines(folder / "links/doc.java", { "class A {}" });

    EXPECT_EQ(readWholeFile(folder / "real/doc.java"), "class A {}\r\n");
    EXPECT_EQ(fs::read_symlink(folder / "links/doc.java"), "../real/hop");
    EXPECT_EQ(fs::read_symlink(folder / "real/hop"), "doc.java");
    // Nothing may be left over in the target's folder nor in that of the link.
    EXPECT_EQ(namesIn(folder / "real"), (std::vector<std::string> { "doc.java", "hop" }));
    EXPECT_EQ(namesIn(folder / "links"), std::vector<std::string> { "doc.java" });
}

TEST(TextFileSave, AWriterDroppedBeforeCommitLeavesTheOldFile)
{
    TempFolder folder;
    const std::string path = folder / "doc.txt";
    writeBytes(path, "old\n");
    {
        // The block ends without a commit, so the destructor has to drop what was written and
        // remove any temporary file.
        AtomicFileWriter out(path);
        out.Write(std::string(100000, 'x'));
    }
    EXPECT_EQ(readWholeFile(path), "old\n");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "doc.txt" });
}

} // namespace
