// What a save keeps of the file it replaces: owner, group, mode and hard links,
// whoever saves it and whatever folder it is in. Renaming a new version over it
// would lose some of them, so such files are written in place, and a failure
// there writes the old bytes back, or keeps them in a recovery copy. Each case
// runs in a forked child that sets the scene as root, then saves as the user
// the case names, and reports the file before and after in words.

#include "AtomicFile.h"
#include "ChildFaults.h"
#include "RecoveryCopy.h"
#include "TempFolder.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Serves as both the user id and the group id that become() switches to, so it appears as 65534 in
// the expected owners.
constexpr uid_t kNobody = 65534;
constexpr gid_t kTeam = 4242; // a group the saver may or may not be in
// Ends in a carriage return and line feed, while the saves here write bare line feeds, so old and
// new content cannot be mistaken for each other.
const std::string kOldBytes = "the old text\r\n";

enum class Saver {
    Root,
    Nobody,
    NobodyInTeam
};
// PutBackRefused: a full disk, and the kernel refuses every pwrite, which only
// writing the old bytes back uses.
enum class Fault {
    None,
    FullDisk,
    PutBackRefused
};

// The numeric ids are used as they are, so no account or group with such a number has to exist on
// the machine.
struct Owner {
    uid_t uid;
    gid_t gid;
};

// One scene and its expected report. The before field is the describe() line taken ahead of the
// save; after holds the outcome, the describe() line that follows it, the names in the folder and,
// where a recovery copy is reported, its line.
struct KeepCase {
    const char* name;
    Owner folderOwner;
    mode_t folderMode;
    std::optional<Owner> fileOwner; // none: no file there yet
    mode_t fileMode;
    bool hardLinked;
    Saver saver;
    Fault fault;
    std::string before;
    std::string after;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in messages in
// place of a dump of its bytes.
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

// A document of about 17 KiB, more than a full small disk takes.
std::vector<std::string> longDocument() { return std::vector<std::string>(272, std::string(63, 'n')); }

// Builds what a save with LineBreak::Lf should leave on disk, the last line's break included. For
// longDocument() that is 272 lines of 64 bytes, 17408 in all.
std::string bytesOf(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\n";
    return bytes;
}

// The mask drops the file type bits and keeps the permission, set-id and sticky bits, so 0100644
// becomes "0644". The result has four digits at most, which fits the buffer with its ending null.
std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// "UID:GID MODE, N links: WHAT BYTES", or "none".
std::string describe(const std::string& path, const std::string& newBytes)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return "none";
    const std::string bytes = readWholeFile(path);
    // Content that is neither version, such as a half-written file, reads as "other bytes", which
    // is what the refused put-back case expects.
    const std::string what = bytes == kOldBytes ? "the old bytes" : bytes == newBytes ? "the new bytes"
                                                                                      : "other bytes";
    return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " " + octal(st.st_mode) + ", "
        + std::to_string(st.st_nlink) + (st.st_nlink == 1 ? " link: " : " links: ") + what;
}

// Returns 0 for a file that cannot be examined, which the save test takes to mean that there was
// none. A rename brings in another inode and a write in place keeps it, so comparing two results
// tells the two ways of saving apart.
ino_t inodeOf(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Must run while the child is still root, before become(). A step that fails throws CannotSetUp,
// so that a machine that cannot build the scene is told apart from a save that went wrong.
void setUp(const KeepCase& c, const std::string& folder)
{
    if (::geteuid() != 0)
        throw CannotSetUp { "setting owners needs root" };
    // The mount comes first because it covers the folder: an owner or mode set earlier, or a file
    // written earlier, would belong to the covered folder and be out of sight.
    if (c.fault != Fault::None)
        mountSmallDisk(folder);
    if (::chown(folder.c_str(), c.folderOwner.uid, c.folderOwner.gid) != 0 || ::chmod(folder.c_str(), c.folderMode) != 0)
        throw CannotSetUp { because("the folder's owner and mode") };
    const std::string path = folder + "/doc.txt";
    if (c.fileOwner) {
        // The file is made by root with whatever mode the umask leaves, so the owner and the exact
        // mode are set explicitly afterwards.
        writeBytes(path, kOldBytes);
        if (::chown(path.c_str(), c.fileOwner->uid, c.fileOwner->gid) != 0 || ::chmod(path.c_str(), c.fileMode) != 0)
            throw CannotSetUp { because("the file's owner and mode") };
    }
    // The second name raises the link count to 2. Replacing doc.txt by a rename would leave
    // link.txt with the old content and split the pair.
    if (c.hardLinked && ::link(path.c_str(), (folder + "/link.txt").c_str()) != 0)
        throw CannotSetUp { because("a hard link") };
    // The disk is filled last, since doc.txt and its link need room of their own. The filler stays
    // in the folder, so the expected names of these cases include it.
    if (c.fault != Fault::None)
        fill(folder + "/filler");
}

// Gives up root for good in the calling process, which is why it belongs in the child. Root as the
// saver leaves everything as it was.
void become(Saver saver)
{
    if (saver == Saver::Root)
        return;
    const gid_t team = kTeam;
    // Groups go before the user, because after setuid() the process may no longer change them. A
    // count of 0 clears the supplementary groups inherited from root; a count of 1 leaves kTeam as
    // the single one, which is what makes the group bits of a team file or folder apply.
    if (::setgroups(saver == Saver::NobodyInTeam ? 1 : 0, &team) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        throw CannotSetUp { because("switching to user 65534") };
}

// Changes the first occurrence and leaves the text alone when the part is absent. Callers use it
// to swap temporary paths, which differ from run to run, for fixed words.
void replace(std::string& text, const std::string& part, const std::string& by)
{
    if (const auto at = text.find(part); at != std::string::npos)
        text.replace(at, part.size(), by);
}

// What the recovery copy that ends `message` holds; the message with "COPY" for its path.
std::string recoveryReport(std::string& message, const std::string& recovery)
{
    const auto at = message.find(recovery);
    // A message that names no recovery folder yields an empty string, so the reports of other
    // failures gain no extra line.
    if (at == std::string::npos)
        return "";
    // The copy's path runs from the folder's position to just before the last character. In a
    // message of 50 characters with the folder at 10, this takes 39 characters, 10 to 48, and
    // leaves the full stop at 49.
    const std::string copy = message.substr(at, message.size() - 1 - at); // before the full stop
    // The caller's message is changed in place, so it must be put into the report after this call.
    replace(message, copy, "COPY");
    struct stat file, folder;
    if (::stat(copy.c_str(), &file) != 0 || ::stat(recovery.c_str(), &folder) != 0)
        return "\ncopy: missing";
    return "\ncopy: " + octal(file.st_mode) + " in a " + octal(folder.st_mode) + " folder, "
        + (readWholeFile(copy) == kOldBytes ? "the old bytes" : "other bytes");
}

class SaveKeeps : public testing::TestWithParam<KeepCase> { };

// The child returns one string and the expectations stay in the parent, so a mismatch shows the
// whole scene at once: what was there, how the save ended, what is there now and which names are
// in the folder.
TEST_P(SaveKeeps, OwnerGroupModeAndLinks)
{
    const KeepCase& c = GetParam();
    TempFolder base;
    // The folder under test is a subfolder of its own, so that its mount, owner and mode leave the
    // state folder beside it untouched.
    const std::string folder = base / "shared";
    const std::string path = folder + "/doc.txt";
    fs::create_directory(folder);
    fs::create_directory(base / "state");
    // The fault cases need a long text: a few bytes could fit into the space that doc.txt already
    // holds, and the full disk would go unnoticed.
    const std::vector<std::string> lines = c.fault == Fault::None ? std::vector<std::string> { "new" } : longDocument();
    const std::string newBytes = bytesOf(lines);

    const std::string found = inChild([&] {
        setUp(c, folder);
        // Taken while still root, so the description of the scene does not depend on what the
        // saver may read.
        const std::string before = describe(path, newBytes);
        const ino_t inode = inodeOf(path);
        ::setenv("XDG_STATE_HOME", (base / "state").c_str(), 1);
        ::umask(022);
        become(c.saver);
        // Refused only once the scene is complete, so that the fault touches the save and not its
        // preparation.
        if (c.fault == Fault::PutBackRefused)
            refusePositionedWrites();
        // A provisional outcome, told by whether a file exists at this point. A changed inode or
        // an error replaces it below.
        std::string outcome = inodeOf(path) == 0 ? "saved as a new file" : "saved in place";
        std::string copy;
        try {
            saveTextFile(path, lines.size(), [&](std::size_t i) { return TextLine { lines[i], LineBreak::Lf }; });
            // An inode of 0 means there was no file before, and then a new inode is no sign of a
            // rename.
            if (inode != 0 && inodeOf(path) != inode)
                outcome = "saved by rename";
        } catch (const FileError& e) {
            outcome = e.what();
            replace(outcome, path, "PATH");
            // The path becomes "PATH" first, then recoveryReport() turns the copy's path into
            // "COPY" and describes the copy itself.
            copy = recoveryReport(outcome, base / "state/tintpad/recovery");
        }
        std::string names;
        // Listing the names also catches leftovers: a temporary file that the save did not remove
        // would appear here and break the comparison.
        for (const std::string& name : namesIn(folder))
            names += " " + name;
        return before + "\n" + outcome + "\n" + describe(path, newBytes) + "\nfolder:" + names + copy;
    });
    // The prefix marks a child that could not set its scene. It is six characters long, and the
    // rest is the reason shown for the skip.
    if (found.starts_with("skip: "))
        GTEST_SKIP() << found.substr(6);
    EXPECT_EQ(found, c.before + "\n" + c.after);
}

// Has no closing full stop, because one case ends the message here and another goes on with ". Its
// old content". It is defined ahead of kCases, whose initialisation reads it; objects in one
// source file are initialised in order.
const std::string kNoRoom = "Cannot create file PATH. No space left on device";
const Owner kRoot { 0, 0 };
// In a 0775 folder of this group a team member may add files, but user 65534 cannot give a file to
// user 0. So a member's own file is expected to be renamed, and root's file in the same folder to
// be written in place.
const Owner kRootTeam { 0, kTeam };

// clang-format off
const KeepCase kCases[] = {
    { "ANewFileIsRenamedIntoPlace", kRoot, 0755, std::nullopt, 0, false, Saver::Root, Fault::None,
        "none", "saved as a new file\n0:0 0644, 1 link: the new bytes\nfolder: doc.txt" },
    { "AnotherUsersFileSavedByRootIsRenamedKeepingOwnerAndMode", kRoot, 0755, Owner { 1234, kTeam }, 0640, false, Saver::Root, Fault::None,
        "1234:4242 0640, 1 link: the old bytes", "saved by rename\n1234:4242 0640, 1 link: the new bytes\nfolder: doc.txt" },
    { "OwnFileOfATeamInATeamFolderIsRenamed", kRootTeam, 0775, Owner { kNobody, kTeam }, 0664, false, Saver::NobodyInTeam, Fault::None,
        "65534:4242 0664, 1 link: the old bytes", "saved by rename\n65534:4242 0664, 1 link: the new bytes\nfolder: doc.txt" },
    { "WritableFileInAFolderThatTakesNoNewFiles", kRoot, 0555, kRoot, 0666, false, Saver::Nobody, Fault::None,
        "0:0 0666, 1 link: the old bytes", "saved in place\n0:0 0666, 1 link: the new bytes\nfolder: doc.txt" },
    { "HardLinkedFile", kRoot, 0755, kRoot, 0644, true, Saver::Root, Fault::None,
        "0:0 0644, 2 links: the old bytes", "saved in place\n0:0 0644, 2 links: the new bytes\nfolder: doc.txt link.txt" },
    { "SomeoneElsesFileInAStickyFolder", kRoot, 01777, kRootTeam, 0666, false, Saver::Nobody, Fault::None,
        "0:4242 0666, 1 link: the old bytes", "saved in place\n0:4242 0666, 1 link: the new bytes\nfolder: doc.txt" },
    { "SomeoneElsesFileInATeamFolder", kRootTeam, 0775, kRootTeam, 0664, false, Saver::NobodyInTeam, Fault::None,
        "0:4242 0664, 1 link: the old bytes", "saved in place\n0:4242 0664, 1 link: the new bytes\nfolder: doc.txt" },
    { "InPlaceOnAFullDiskPutsTheOldBytesBack", kRoot, 0755, kRoot, 0644, true, Saver::Root, Fault::FullDisk,
        "0:0 0644, 2 links: the old bytes", kNoRoom + "\n0:0 0644, 2 links: the old bytes\nfolder: doc.txt filler link.txt" },
    { "OldBytesThatCannotBePutBackAreKeptInACopy", kRoot, 0755, kRoot, 0644, true, Saver::Root, Fault::PutBackRefused,
        "0:0 0644, 2 links: the old bytes",
        kNoRoom + ". Its old content could not be put back; a copy of it is kept in COPY.\n0:0 0644, 2 links: other bytes\n"
        "folder: doc.txt filler link.txt\ncopy: 0600 in a 0700 folder, the old bytes" },
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SaveKeeps, testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

// The output of `command`, run by the shell; throws CannotSetUp when it fails.
std::string run(const std::string& command)
{
    // Error output is joined to normal output, so that a failed tool's own message ends up in the
    // exception.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        throw CannotSetUp { because("popen") };
    std::string output;
    char chunk[4096];
    // Reads until nothing more comes, before the pipe is closed; closing early could stop a
    // command that is still writing.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, n);
    // The status is nonzero when the command exits with an error, and also when a signal ends it.
    if (::pclose(pipe) != 0)
        throw CannotSetUp { command + ": " + output };
    return output;
}

// The mode, the ACL and the user attributes of `path`, with "PATH" for its path.
std::string attributesOf(const std::string& path)
{
    // A path that cannot be examined gives mode 0, shown as "0000".
    std::string text = octal([&] {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode : 0;
    }()) + "\n"
        + run("getfacl --absolute-names --omit-header '" + path + "'")
        + run("getfattr --absolute-names --dump --match='^user[.]' '" + path + "'");
    // One replacement is enough: the header that would name the path is omitted from the ACL
    // listing, so it appears once, in the attribute listing.
    replace(text, path, "PATH");
    return text;
}

// The before text doubles as the expected state after the save, since these cases differ in how
// the file is saved and not in what it keeps.
struct AttributeCase {
    const char* name;
    bool folderDefaultAcl; // new files in the folder get an ACL of their own
    bool fileAcl;
    bool refuseCopy;
    const char* outcome;
    const char* before;
};

void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.name; }

class SaveKeepsAttributes : public testing::TestWithParam<AttributeCase> { };

// Run by the file's owner (root, as the machine's tests run).
TEST_P(SaveKeepsAttributes, AclAndUserAttributesExactly)
{
    const AttributeCase& c = GetParam();
    TempFolder base;
    const std::string folder = base / "acl";
    const std::string path = folder + "/doc.txt";
    fs::create_directory(folder);
    writeBytes(path, kOldBytes);
    const std::string found = inChild([&] {
        if (::system("command -v getfacl setfacl getfattr setfattr >/dev/null") != 0)
            throw CannotSetUp { "getfacl, setfacl, getfattr and setfattr are needed (Debian acl and attr)" };
        ::chmod(path.c_str(), 0640);
        run("setfattr --name=user.note --value=kept '" + path + "'"); // skips where the file system has no attributes
        // Naming a user in the ACL adds a mask, and the group bits of the mode then show that
        // mask. So 0640 reads as 0660, although the group's own entry remains r--.
        if (c.fileAcl)
            run("setfacl --modify=user:nobody:rw '" + path + "'");
        // A default ACL applies to files made later. doc.txt exists already and stays without one,
        // but a new version created in this folder would inherit it.
        if (c.folderDefaultAcl)
            run("setfacl --modify=default:user:nobody:rwx '" + folder + "'");
        const std::string before = attributesOf(path);
        const ino_t inode = inodeOf(path);
        // Comes after the setup, which has to write attributes itself.
        if (c.refuseCopy)
            refuseAttributeWrites();
        saveTextFile(path, 1, [](std::size_t) { return TextLine { "new", LineBreak::Lf }; });
        const std::string outcome = inodeOf(path) == inode ? "saved in place" : "saved by rename";
        const std::string after = attributesOf(path);
        // Equal attributes shrink to one word; otherwise the differing text goes into the report
        // and shows in the failure message.
        return before + outcome + "\n" + (after == before ? "unchanged" : after) + "\n" + readWholeFile(path);
    });
    if (found.starts_with("skip: "))
        GTEST_SKIP() << found.substr(6);
    EXPECT_EQ(found, std::string(c.before) + c.outcome + "\nunchanged\nnew\n");
}

// The 0660 and the mask line both come from the entry for the named user. The text ends in an
// empty line, so the outcome can follow directly.
const char* const kAclAndNote = "0660\nuser::rw-\nuser:nobody:rw-\ngroup::r--\nmask::rw-\nother::---\n\n"
                                "# file: PATH\nuser.note=\"kept\"\n\n";
const char* const kNoteOnly = "0640\nuser::rw-\ngroup::r--\nother::---\n\n# file: PATH\nuser.note=\"kept\"\n\n";

const AttributeCase kAttributeCases[] = {
    { "AreCopiedToTheNewVersion", false, true, false, "saved by rename", kAclAndNote },
    { "ThatCannotBeCopiedMakeTheSaveWriteInPlace", false, true, true, "saved in place", kAclAndNote },
    { "OfTheFolderAreNotGivenToTheNewVersion", true, false, false, "saved by rename", kNoteOnly },
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveKeepsAttributes, testing::ValuesIn(kAttributeCases),
    [](const auto& info) { return std::string(info.param.name); });

// Runs in a child because it changes environment variables, which would otherwise leak into later
// tests of the same process.
TEST(RecoveryFolder, IsPrivateUnderTheStateHomeOrUnderHome)
{
    TempFolder base;
    const std::string found = inChild([&] {
        std::string text;
        // HOME is set in both rounds, so the first also shows that XDG_STATE_HOME wins when both
        // are present.
        for (const bool stateHomeSet : { true, false }) {
            ::setenv("HOME", (base / "home").c_str(), 1);
            if (stateHomeSet)
                ::setenv("XDG_STATE_HOME", (base / "state").c_str(), 1);
            else
                ::unsetenv("XDG_STATE_HOME");
            std::string folder = recoveryFolder();
            struct stat st;
            // The test makes neither the state folder nor the home folder, so a mode other than
            // "missing" proves that recoveryFolder() created the whole path.
            const std::string mode = ::stat(folder.c_str(), &st) == 0 ? octal(st.st_mode) : "missing";
            replace(folder, base.path(), "BASE");
            text += folder + " " + mode + "\n";
        }
        return text;
    });
    EXPECT_EQ(found, "BASE/state/tintpad/recovery 0700\nBASE/home/.local/state/tintpad/recovery 0700\n");
}

} // namespace
