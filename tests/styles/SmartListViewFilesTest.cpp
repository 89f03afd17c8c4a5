// The style list's file: what loading a missing, refused, cut or unreadable
// file shows and keeps, and that saves put the bytes in place or keep the old ones.

#include "AtomicFile.h"
#include "ChildFaults.h"
#include "ScriptedDialogs.h"
#include "SmartListView.h"
#include "StyleListCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The rows the list holds before each load. They differ from kStored in number and content, so a
// check can tell whether a load replaced them or left them.
const StyleRows kBefore { { "BackGround window", 0, { "", "", "", "", "16777215", "" } } };
// The last row has no sub-items, which fixes the size of the final record that refusedFiles()
// counts back from.
const StyleRows kStored {
    { "Reserved words", -1, { "1", "0", "0", "0", "16777215", "16711680" } },
    { "Space", 3, {} },
};

// Encodes the name as the file system sees it, for the POSIX calls and for the paths expected in
// error texts.
std::string pathOf(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

// Throws rather than asserts: it also runs in forked children.
void writeFile(const QString& fileName, const std::string& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw std::runtime_error("cannot write " + pathOf(fileName));
}

// Reading the folder takes a descriptor of its own, which is counted too. Both counts in a
// comparison include it, so it cancels out.
std::size_t openDescriptors()
{
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}

// Every name in `folder`, hidden ones too.
QStringList namesIn(const QString& folder)
{
    // Listing everything lets a test show that a save left no temporary file behind, even a hidden
    // one.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

ShownDialog ioError(const QString& text) { return { .kind = Shown::Error, .text = text, .caption = "I/O Error" }; }

// Takes the bytes by value, so the caller's copy stays intact for the next case. `at` must lie
// within them.
std::string withByte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

struct Refused {
    std::string what;
    std::string bytes;
};

// Files that are no style list, each with what is wrong with it.
std::vector<Refused> refusedFiles()
{
    const std::string valid = encodeStyleList(kStored);
    const std::size_t lastRecord = valid.size() - 13; // "Space": 2 + 4 + 2 + 5 bytes
    // The offsets follow the layout: 5 signature bytes, a 2-byte row count at 5, then the first
    // record at 7 with a 2-byte sub-item count, a 4-byte number and the caption length at 13 and
    // 14. A record begins with its sub-item count, so writing 1 at `lastRecord` promises a
    // sub-item that the file does not have.
    std::vector<Refused> cases {
        { "empty file", "" },
        { "lower-case signature", withByte(valid, 0, 'z') },
        { "upper-case signature", "ZELKO" + valid.substr(5) },
        { "count past the end", withByte(valid, 5, 3) },
        { "caption length past the end", withByte(withByte(valid, 13, '\xFF'), 14, '\xFF') },
        { "sub-item count past the end", withByte(valid, lastRecord, 1) },
    };
    // Changes one signature byte at a time, so a loader that compared only some of the five would
    // be caught.
    for (std::size_t i = 0; i < 5; ++i)
        cases.push_back({ "signature byte " + std::to_string(i), withByte(valid, i, static_cast<char>(valid[i] + 1)) });
    // Every shorter beginning of a valid file must be refused, wherever the cut falls. Size 0 is
    // the empty file above.
    for (std::size_t size = 1; size < valid.size(); ++size)
        cases.push_back({ "cut after " + std::to_string(size) + " bytes", valid.substr(0, size) });
    return cases;
}

// The list is filled before each test, so "keeps the rows" can always be checked against kBefore.
class SmartListViewFiles : public testing::Test {
protected:
    SmartListViewFiles() { list.SetRows(kBefore); }

    QString pathTo(const QString& name) const { return dir.filePath(name); }

    // Loading `fileName` throws "Cannot open file" with `error`, shows nothing and keeps the rows.
    void expectCannotOpen(const QString& fileName, int error)
    {
        // Caught by hand because the message matters as well as the type. The expected reason
        // comes from the `error` argument, not from errno, which later calls may have changed.
        try {
            list.LoadItems(fileName);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + pathOf(fileName) + ". " + std::strerror(error));
        }
        EXPECT_EQ(list.Rows(), kBefore);
        EXPECT_TRUE(dialogs.shown().empty());
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    TSmartListView list;
};

TEST_F(SmartListViewFiles, SavedFileHoldsTheEncodedRowsAndLoadsBack)
{
    // A second widget does the saving, so `list` still holds kBefore and its rows after loading
    // can only have come from the file.
    TSmartListView source;
    source.SetRows(kStored);
    source.SaveItems(pathTo("htmlcr.cfg"));
    EXPECT_EQ(readWholeFile(pathOf(pathTo("htmlcr.cfg"))), encodeStyleList(kStored));
    EXPECT_EQ(namesIn(dir.path()), QStringList { "htmlcr.cfg" });

    list.LoadItems(pathTo("htmlcr.cfg"));
    EXPECT_EQ(list.Rows(), kStored);
    EXPECT_EQ(list.topLevelItem(1)->text(0), "Space");
    EXPECT_TRUE(dialogs.shown().empty());
}

// A missing file is reported in a dialog and LoadItems returns normally, unlike a file that exists
// but cannot be opened, which throws.
TEST_F(SmartListViewFiles, MissingFileIsNamedWithoutItsFolder)
{
    list.LoadItems(pathTo("perlcr.cfg"));
    EXPECT_EQ(dialogs.shown(), std::vector { ioError("File \"perlcr.cfg\" does not exist!") });
    EXPECT_EQ(list.Rows(), kBefore);
}

TEST_F(SmartListViewFiles, RefusedFilesChangeNothingAndAreClosed)
{
    for (const Refused& c : refusedFiles()) {
        writeFile(pathTo("htmlcr.cfg"), c.bytes);
        // Counted after writeFile has closed its own file, so a difference later can only come
        // from the load.
        const std::size_t open = openDescriptors();
        const std::size_t shownBefore = dialogs.shown().size();
        list.LoadItems(pathTo("htmlcr.cfg"));

        // The recorded dialogs pile up over the loop; only those added by this load are compared,
        // and there must be exactly one.
        EXPECT_EQ(std::vector(dialogs.shown().begin() + static_cast<std::ptrdiff_t>(shownBefore), dialogs.shown().end()),
            std::vector { ioError("\"htmlcr.cfg\" is not a ListView file!") })
            << c.what;
        EXPECT_EQ(list.Rows(), kBefore) << c.what;
        // The widget's items are kept apart from Rows(), so both are checked for a half-finished
        // load.
        EXPECT_EQ(list.topLevelItemCount(), 1) << c.what;
        EXPECT_EQ(openDescriptors(), open) << c.what;
    }
}

// The file is read as far as its items go; what another writer put after them is left alone.
TEST_F(SmartListViewFiles, BytesAfterTheLastItemAreIgnored)
{
    // A stray zero byte, a whole second list, and an empty list followed by signature text. The
    // last must load as no rows at all instead of being refused.
    const std::vector<std::pair<StyleRows, std::string>> cases = {
        { kStored, encodeStyleList(kStored) + '\0' },
        { kStored, encodeStyleList(kStored) + encodeStyleList(kBefore) },
        { {}, encodeStyleList({}) + "Zelko" },
    };
    for (const auto& [rows, bytes] : cases) {
        // Two cases expect the same rows, so the list is reset to keep one load from vouching for
        // the next.
        list.SetRows(kBefore);
        writeFile(pathTo("htmlcr.cfg"), bytes);
        list.LoadItems(pathTo("htmlcr.cfg"));
        EXPECT_EQ(list.Rows(), rows) << bytes.size() << " bytes";
        EXPECT_EQ(list.topLevelItemCount(), static_cast<int>(rows.size())) << bytes.size() << " bytes";
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// The refused load must neither hold on to the file nor mark the list: the save replaces the bad
// bytes with the rows that were kept.
TEST_F(SmartListViewFiles, RefusedFileCanBeSavedOverAtOnce)
{
    writeFile(pathTo("javacr.cfg"), "not a style list");
    list.LoadItems(pathTo("javacr.cfg"));
    ASSERT_EQ(dialogs.shown().size(), 1u);

    list.SaveItems(pathTo("javacr.cfg"));
    EXPECT_EQ(readWholeFile(pathOf(pathTo("javacr.cfg"))), encodeStyleList(kBefore));
    EXPECT_EQ(namesIn(dir.path()), QStringList { "javacr.cfg" });
}

TEST_F(SmartListViewFiles, CaptionWithZeroByteLoadsCutBeforeIt)
{
    // The explicit lengths keep the zero bytes; a plain literal would end at the first. The file
    // carries all 8 bytes, and the cut to "Key" happens on loading, for sub-items as for captions.
    writeFile(pathTo("htmlcr.cfg"), encodeStyleList({ { std::string("Key\0word", 8), 0, { std::string("1\0", 2) } } }));
    list.LoadItems(pathTo("htmlcr.cfg"));
    EXPECT_EQ(list.Rows(), (StyleRows { { "Key", 0, { "1" } } }));
    EXPECT_EQ(list.topLevelItem(0)->text(0), "Key");
}

// Something does exist under that name, so this is an open error and not the "does not exist"
// dialog.
TEST_F(SmartListViewFiles, FolderInPlaceOfTheFileThrowsCannotOpen)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("htmlcr.cfg"));
    expectCannotOpen(pathTo("htmlcr.cfg"), EISDIR);
}

// A file behind a folder that may not be searched is not known to be missing.
TEST_F(SmartListViewFiles, UnreadableFileOrFolderThrowsCannotOpen)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    writeFile(pathTo("perlcr.cfg"), encodeStyleList(kStored));
    writeFile(pathTo("locked/perlcr.cfg"), encodeStyleList(kStored));
    ASSERT_EQ(::chmod(pathOf(pathTo("perlcr.cfg")).c_str(), 0), 0);
    // Without search permission a lookup inside the folder fails with EACCES rather than ENOENT.
    // The mode is put back at the end, as otherwise a normal user could not delete the file
    // within.
    ASSERT_EQ(::chmod(pathOf(pathTo("locked")).c_str(), 0), 0);
    if (::access(pathOf(pathTo("perlcr.cfg")).c_str(), R_OK) == 0)
        GTEST_SKIP() << "this user reads files without read permission (root), so the read cannot be made to fail";

    expectCannotOpen(pathTo("perlcr.cfg"), EACCES);
    expectCannotOpen(pathTo("locked/perlcr.cfg"), EACCES);
    ::chmod(pathOf(pathTo("locked")).c_str(), 0700);
}

// On a small tmpfs of its own, filled up, in a forked child.
TEST_F(SmartListViewFiles, SaveOntoFullDiskKeepsTheOldFileAndReportsTheCause)
{
    const QString disk = pathTo("disk");
    ASSERT_TRUE(QDir(dir.path()).mkdir("disk"));
    const QString target = disk + "/perlcr.cfg";
    const std::string oldBytes = encodeStyleList(kStored);
    // Forty rows make the new file much larger than the old one.
    list.SetRows(StyleRows(40, kStored[0]));

    // The child's failed assertions would not reach this process, so it returns what it found as
    // text and the parent does the checking.
    const std::string found = inChild([&] {
        // The order counts: mounting hides whatever the folder held, so the old file is written
        // afterwards, and the filler last, while there is still room for the old file.
        mountSmallDisk(pathOf(disk));
        writeFile(target, oldBytes);
        fill(pathOf(disk + "/filler"));
        std::string outcome = "saved";
        try {
            list.SaveItems(target);
        } catch (const FileError& e) {
            outcome = e.what();
        }
        const bool kept = readWholeFile(pathOf(target)) == oldBytes;
        return outcome + "\n" + (kept ? "old bytes kept" : "old bytes lost") + "\n" + namesIn(disk).join(' ').toStdString();
    });
    // inChild can hand back "skip: " and a reason instead of an outcome; the 6 characters of the
    // prefix are cut off for the message.
    if (found.starts_with("skip: "))
        GTEST_SKIP() << found.substr(6);

    // The names come sorted, and just these two may be there, so the failed save has also removed
    // any temporary file.
    EXPECT_EQ(found, "Cannot create file " + pathOf(target) + ". " + std::strerror(ENOSPC) + "\nold bytes kept\nfiller perlcr.cfg");
}

} // namespace
