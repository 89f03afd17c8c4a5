// Document windows whose files other programs change, replace, touch, delete
// or move away, with real files and the system's file watcher.

#include "MainWindowFixture.h"

#include "ChangeBar.h"
#include "DiskWatch.h"
#include "FileWatcher.h"

#include <QFileSystemWatcher>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Without a break at the end, the text reads as the bytes do.
constexpr std::string_view kOriginal = "first line\nsecond line";
const QString kReloaded = QStringLiteral("Reloaded: the file was changed by another program.");
const QString kChangedUnderEdits = QStringLiteral("The file was changed by another program.");
// The caption while there are unsaved edits to lose. The tests find buttons by their exact
// caption, so this and the plain one below also check which of the two the bar offers.
const QString kReload = QStringLiteral("Reload (your changes are lost)");
const QString kReloadUnchanged = QStringLiteral("Reload");
const QString kKeepMine = QStringLiteral("Keep mine");
const QString kFileGone = QStringLiteral("The file was deleted or moved away by another program. The text is kept; "
                                         "save it to write the file again.");
// Asked by Save, not by the bar. It is recorded as Shown::Question, unlike the close question's
// Shown::Confirm, though both take their answers from answerConfirm.
const QString kOverwriteQuestion = QStringLiteral("The file was changed by another program. Overwrite it?");

// Writes in place, so the path keeps naming the same file and a watch on it stays good; renameOver
// is the counterpart that replaces the file. Pass std::ios::app to append instead of starting
// over.
void writeBytes(const std::string& path, std::string_view bytes, std::ios::openmode mode = std::ios::trunc)
{
    std::ofstream out(path, std::ios::binary | std::ios::out | mode);
    out << bytes;
    // The stream buffers, so a full disk or a refused write may show only here; left to the
    // destructor, it would go unnoticed.
    if (!out.flush())
        ADD_FAILURE() << "cannot write " << path;
}

// As another editor saves: a new file renamed over the old one.
void renameOver(const std::string& path, std::string_view bytes)
{
    // The temporary file is in the same folder, so the rename stays within one file system and
    // swaps the file in one step. Its creation and the rename also change the folder, which the
    // folder's watch reports.
    writeBytes(path + ".new", bytes);
    fs::rename(path + ".new", path);
}

// One way another program can treat the file, with what a document should make of it. Two tests
// run the whole table, one without and one with unsaved edits.
struct DiskCase {
    const char* change;
    void (*apply)(const std::string& path);
    // Goes by the bytes, not by the time or the identity of the file: a touch, a rewrite with
    // equal bytes and a replacement with equal bytes all count as Same.
    DiskState state;
    std::string_view bytes; // the file's bytes after the change, when there is a file
};

// clang-format off
const DiskCase kDiskCases[] = {
    {"append", [](const std::string& p) { writeBytes(p, "\nthird line", std::ios::app); }, DiskState::Changed, "first line\nsecond line\nthird line"},
    {"rewrite", [](const std::string& p) { writeBytes(p, "other line\nsecond line"); }, DiskState::Changed, "other line\nsecond line"},
    {"rewrite the same bytes", [](const std::string& p) { writeBytes(p, kOriginal); }, DiskState::Same, kOriginal},
    {"touch", [](const std::string& p) { fs::last_write_time(p, fs::file_time_type::clock::now()); }, DiskState::Same, kOriginal},
    {"delete", [](const std::string& p) { fs::remove(p); }, DiskState::Missing, ""},
    {"move away", [](const std::string& p) { fs::rename(p, p + ".moved"); }, DiskState::Missing, ""},
    {"rename over", [](const std::string& p) { renameOver(p, "replaced"); }, DiskState::Changed, "replaced"},
    {"rename over with the same bytes", [](const std::string& p) { renameOver(p, kOriginal); }, DiskState::Same, kOriginal},
};
// clang-format on

// Waits for what the watcher tells about `document`'s file or its folder; the
// window's own handler is connected first, so it has run when the spies see it.
class WatcherSpy {
public:
    // Make one after opening the document and before changing the file: a spy records only what is
    // emitted after it is connected. Both the file and its folder are listened to, since a new
    // file under the old name may be reported only through the folder.
    explicit WatcherSpy(const TEditForm& document)
        : hub_(FileWatcher::Shared())
        , paths_ { QString::fromStdString(document.FilePath()),
            QString::fromStdString(fs::path(document.FilePath()).parent_path().string()) }
        , file_(&hub_->System(), &QFileSystemWatcher::fileChanged)
        , folder_(&hub_->System(), &QFileSystemWatcher::directoryChanged)
    {
    }

    // Runs the event loop until a signal names the file or its folder, and gives up with false
    // after five seconds. Signals already recorded count too, so a second change needs a new spy,
    // or the wait would end at once.
    bool waitForSignal()
    {
        return QTest::qWaitFor([this] { return told(file_) + told(folder_) > 0; }, 5000);
    }

    // A watcher that sees nothing, as on a network folder.
    void blind()
    {
        // The watcher is shared, so this takes away the watches of all open documents. Opening
        // another one afterwards adds paths again and calls for another blind().
        QFileSystemWatcher& watcher = hub_->System();
        watcher.removePaths(watcher.files() + watcher.directories());
    }

private:
    // Counts the signals about this document. Both signals carry the path as their first argument,
    // and those about other documents' files arrive here too, so the path has to be checked.
    int told(const QSignalSpy& spy) const
    {
        return static_cast<int>(std::ranges::count_if(spy, [this](const QList<QVariant>& signal) {
            return paths_.contains(signal.at(0).toString());
        }));
    }

    // Declared before the spies because members are initialised in order of declaration and both
    // spies are built from it. Holding it also keeps the watcher alive while they listen.
    std::shared_ptr<FileWatcher> hub_;
    QStringList paths_;
    QSignalSpy file_;
    QSignalSpy folder_;
};

// Each system watcher holds one of the few inotify instances a user has.
int inotifyInstances()
{
    int count = 0;
    // On Linux each open descriptor of the process appears here as a link, and one for inotify
    // reads "anon_inode:inotify".
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
        // With an error code, a link that cannot be read gives an empty path and counts as
        // nothing, where the other overload would throw.
        std::error_code failed;
        count += fs::read_symlink(fd.path(), failed) == "anon_inode:inotify";
    }
    return count;
}

class DiskChangeTest : public MainWindowTest {
protected:
    // A file last changed a day ago, so that any change now moves its time.
    std::string oldFile(const QString& name, std::string_view bytes = kOriginal)
    {
        std::string path = pathOf(name).toStdString();
        writeBytes(path, bytes);
        // Has to follow the write, which sets the time anew.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24));
        return path;
    }

    TEditForm& open(const std::string& path)
    {
        form->OpenPaths({ path }, TMainForm::kAllFormats);
        TEditForm& document = *form->ActiveDocument();
        // Set after the file is opened, so the count covers only what happens to it later.
        document.OnFileChanged = [this] { ++fileChangedCalls; };
        return document;
    }

    // A second window on a file open already, as recovered changes make one: Open would show the first.
    TEditForm& openAgain(const std::string& path)
    {
        TEditForm& document = form->NewDocumentWindow(path, Language::Html);
        // Loads through the model, without the check for a file open already that OpenPaths makes.
        // TextMatchesFile has to come after it, when the text is the file's.
        document.edit_hl->Model().LoadFromFile(path);
        document.TextMatchesFile();
        document.OnFileChanged = [this] { ++fileChangedCalls; };
        return document;
    }

    // Unsaved text in a document whose file another program then changed.
    TEditForm& changedUnderEdits(const std::string& path, std::string_view theirs = "theirs")
    {
        // The order matters: the typing comes before the write, so that the change meets unsaved
        // text and is not simply loaded, and the spy comes between the two. On return the text
        // starts with "mine ", the file holds `theirs`, the bar is up and fileChangedCalls has
        // gone up by one.
        TEditForm& document = open(path);
        type(document, "mine ");
        WatcherSpy spy(document);
        writeBytes(path, theirs);
        EXPECT_TRUE(spy.waitForSignal());
        EXPECT_EQ(barText(document), kChangedUnderEdits);
        return document;
    }

    static QString notice(const TEditForm& document) { return document.StatusBar->currentMessage(); }
    static bool modified(const TEditForm& document) { return document.edit_hl->Model().DirtyFlag(); }
    // Empty when the bar is hidden, whatever text it still holds, so comparing with QString()
    // means that no bar is shown.
    static QString barText(const TEditForm& document)
    {
        return document.FileChangeBar->isVisible() ? document.FileChangeBar->Text() : QString();
    }

    // Takes the first visible button with this caption and skips hidden ones. QPushButton::click()
    // runs the connected handlers before it returns, so callers can check the outcome at once. A
    // missing button fails the test without stopping it.
    static void click(TEditForm& document, const QString& caption)
    {
        for (QPushButton* button : document.FileChangeBar->findChildren<QPushButton*>())
            if (button->text() == caption && button->isVisible())
                return button->click();
        ADD_FAILURE() << "no button " << caption.toStdString() << " on the bar";
    }

    // Waits for the outcome rather than for a signal, so it does not matter how many reports one
    // change causes or which path they name. Returns false after five seconds.
    static bool waitForText(const TEditForm& document, std::string_view text)
    {
        return QTest::qWaitFor([&] { return textOf(document) == text; }, 5000);
    }

    static void activate(TEditForm& document) { document.mdiArea()->setActiveSubWindow(&document); }

    // Calls of OnFileChanged from all documents opened through this fixture. Tests that loop over
    // cases set it back to zero themselves.
    int fileChangedCalls = 0;
};

TEST_F(DiskChangeTest, ADocumentWithoutChangesFollowsItsFileAndKeepsTheTextOfOneThatWentAway)
{
    int number = 0;
    for (const DiskCase& c : kDiskCases) {
        SCOPED_TRACE(c.change);
        // A new name for each case, since some cases delete the file or leave a moved copy behind.
        const std::string path = oldFile(QStringLiteral("plain%1.html").arg(++number));
        TEditForm& document = open(path);
        WatcherSpy spy(document);
        c.apply(path);
        ASSERT_TRUE(spy.waitForSignal());

        const bool changed = c.state == DiskState::Changed;
        EXPECT_EQ(textOf(document), changed ? c.bytes : kOriginal);
        // When the file is gone the document becomes modified although nobody typed: its text is
        // no longer on disk.
        EXPECT_EQ(modified(document), c.state == DiskState::Missing);
        EXPECT_EQ(notice(document), changed ? kReloaded : QString());
        EXPECT_EQ(barText(document), c.state == DiskState::Missing ? kFileGone : QString());
        // A reload is done without calling the handler; only the missing file calls it.
        EXPECT_EQ(fileChangedCalls, c.state == DiskState::Missing ? 1 : 0);
        fileChangedCalls = 0;
        // Closes without the question a modified document would otherwise bring up, which the
        // check after the loop confirms.
        document.CloseAnswered();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DiskChangeTest, UnsavedTextIsKeptAndTheBarOffersReloadOrKeepMine)
{
    int number = 0;
    for (const DiskCase& c : kDiskCases) {
        SCOPED_TRACE(c.change);
        const std::string path = oldFile(QStringLiteral("edited%1.html").arg(++number));
        TEditForm& document = open(path);
        // The one difference from the test before: with this text in the document no case may load
        // the file.
        type(document, "mine ");
        WatcherSpy spy(document);
        c.apply(path);
        ASSERT_TRUE(spy.waitForSignal());

        EXPECT_EQ(textOf(document), "mine first line\nsecond line");
        EXPECT_TRUE(modified(document));
        EXPECT_EQ(notice(document), QString());
        // Indexed by the value of DiskState, so the entries must stay in the order Same, Changed,
        // Missing.
        const QString bars[] = { QString(), kChangedUnderEdits, kFileGone }; // by DiskState
        EXPECT_EQ(barText(document), bars[static_cast<int>(c.state)]);
        // Here a changed file calls the handler as well, since the user has to decide; without
        // edits it was just reloaded.
        EXPECT_EQ(fileChangedCalls, c.state == DiskState::Same ? 0 : 1);
        fileChangedCalls = 0;
        document.CloseAnswered();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DiskChangeTest, ReloadTakesTheFileAsOpenWouldAndKeepMineLeavesTheTextForSaveToAskAbout)
{
    const std::string path = oldFile(QStringLiteral("bar.html"));
    for (const QString& answer : { kReload, kKeepMine }) {
        SCOPED_TRACE(answer.toStdString());
        // Both answers use the same file, and the first round left "theirs" in it, so the original
        // is put back before the document is opened again.
        writeBytes(path, kOriginal);
        TEditForm& document = changedUnderEdits(path);
        click(document, answer);

        EXPECT_EQ(barText(document), QString());
        const bool reloaded = answer == kReload;
        EXPECT_EQ(textOf(document), reloaded ? "theirs" : "mine first line\nsecond line");
        EXPECT_EQ(modified(document), !reloaded);
        // A reload drops the undo history along with the edits, so Undo cannot bring them back;
        // Keep mine leaves it as it was.
        EXPECT_EQ(document.edit_hl->Model().UndoAvailable(), !reloaded);
        EXPECT_EQ(notice(document), reloaded ? kReloaded : QString());
        document.CloseAnswered();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DiskChangeTest, AChangeIsToldOnce)
{
    const std::string path = oldFile(QStringLiteral("once.html"));
    TEditForm& document = changedUnderEdits(path);
    click(document, kKeepMine);

    WatcherSpy neighbour(document);
    // A new file in the folder sets off the folder's watch, which the document shares. Its own
    // file still holds the bytes that Keep mine already answered, so the bar must stay hidden.
    writeBytes(pathOf(QStringLiteral("neighbour.html")).toStdString(), "in the same folder");
    ASSERT_TRUE(neighbour.waitForSignal());
    // Activating looks at the file once more, a second chance to report the same change again.
    activate(document);
    EXPECT_EQ(barText(document), QString());
    // The one call comes from changedUnderEdits; neither later look added another.
    EXPECT_EQ(fileChangedCalls, 1);
}

TEST_F(DiskChangeTest, SaveOverAnotherProgramsChangeAsksAndOnlyYesWrites)
{
    const std::string path = oldFile(QStringLiteral("asked.html"));
    TEditForm& document = changedUnderEdits(path);
    click(document, kKeepMine);

    // A No must leave both sides alone: their bytes in the file, our text still modified. It does
    // not settle the matter either, as the next Save asks again.
    dialogs.answerConfirm(ConfirmAnswer::No);
    form->Save1Click();
    EXPECT_EQ(readBytes(QString::fromStdString(path)), "theirs");
    EXPECT_EQ(textOf(document), "mine first line\nsecond line");
    EXPECT_TRUE(modified(document));

    dialogs.answerConfirm(ConfirmAnswer::Yes);
    form->Save1Click();
    EXPECT_EQ(readBytes(QString::fromStdString(path)), "mine first line\nsecond line");
    EXPECT_FALSE(modified(document));

    // Two equal entries, one for each Save so far.
    const std::vector<ShownDialog> expected(2, ShownDialog { .kind = Shown::Question, .text = kOverwriteQuestion });
    EXPECT_EQ(newlyShown(), expected);
    form->Save1Click(); // the file is ours again
    EXPECT_TRUE(newlyShown().empty());
}

TEST_F(DiskChangeTest, SaveAsToAnotherFileDoesNotAsk)
{
    const std::string path = oldFile(QStringLiteral("left.html"));
    TEditForm& document = changedUnderEdits(path);
    click(document, kKeepMine);

    const QString other = pathOf(QStringLiteral("other.html"));
    dialogs.answerFiles({ other }, 1);
    form->SaveAs1Click();
    EXPECT_EQ(readBytes(other), "mine first line\nsecond line");
    EXPECT_EQ(readBytes(QString::fromStdString(path)), "theirs");
    // Only the save dialog is shown. The overwrite question concerns the document's old file,
    // which this save does not touch.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, Shown::Save);
}

// Our own writes and renames are no change; the watch then follows the new file.
TEST_F(DiskChangeTest, SavingIsNoChangeAndTheWatchFollowsAFileRenamedIntoPlace)
{
    const std::string path = oldFile(QStringLiteral("own.html"));
    TEditForm& document = open(path);
    type(document, "mine ");
    {
        // Listens in a scope of its own for the signal that our own write causes, so that the
        // checks below run after the document has seen it and not before.
        WatcherSpy spy(document);
        form->Save1Click();
        ASSERT_TRUE(spy.waitForSignal());
    }
    EXPECT_EQ(barText(document), QString());
    EXPECT_EQ(notice(document), QString());
    EXPECT_FALSE(modified(document));

    // The order is the test. The rename puts a new file under the path, and the second step writes
    // into that file in place; no name in the folder changes then, so it is seen only if the watch
    // was moved to the new file.
    for (const std::string_view theirs : { "renamed into place", "and changed after" }) {
        WatcherSpy spy(document);
        if (theirs.starts_with("renamed"))
            renameOver(path, theirs);
        else
            writeBytes(path, theirs);
        ASSERT_TRUE(waitForText(document, theirs)) << textOf(document);
        EXPECT_FALSE(modified(document));
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// The system's watch is shared: one document closing keeps it on for the others.
TEST_F(DiskChangeTest, DocumentsOnOneFileAreEachToldAndFollowItAfterOneCloses)
{
    const std::string path = oldFile(QStringLiteral("shared.html"));
    fs::create_hard_link(path, path + ".link"); // the replaced file lives on: its watch must be renewed
    TEditForm& first = open(path);
    // The second window goes through openAgain, because opening the path in the usual way would
    // show the first window again.
    TEditForm& second = openAgain(path);
    for (const std::string_view theirs : { "renamed into place", "and changed after" }) {
        if (theirs.starts_with("renamed"))
            renameOver(path, theirs);
        else
            writeBytes(path, theirs);
        ASSERT_TRUE(waitForText(first, theirs)) << textOf(first);
        ASSERT_TRUE(waitForText(second, theirs)) << textOf(second);
    }
    // Both windows depend on the same path in the shared watcher. If closing one took the path
    // off, the write in place below would go unseen by the other.
    first.CloseAnswered();
    settle();
    writeBytes(path, "after one closed");
    EXPECT_TRUE(waitForText(second, "after one closed")) << textOf(second);
}

TEST_F(DiskChangeTest, AFileThatComesBackIsSeenAfterADocumentInTheSameFolderCloses)
{
    const std::string path = oldFile(QStringLiteral("kept.html"));
    TEditForm& document = open(path);
    // Opened in the same folder, so that closing it later could take away the folder's watch that
    // the first document still needs.
    TEditForm& neighbour = open(oldFile(QStringLiteral("neighbour.html")));
    WatcherSpy gone(document);
    fs::remove(path);
    ASSERT_TRUE(gone.waitForSignal());
    ASSERT_EQ(barText(document), kFileGone);
    // Dismisses the notice first, so that the bar seen at the end can only come from the file's
    // return.
    click(document, QStringLiteral("OK"));
    neighbour.CloseAnswered();
    settle();

    WatcherSpy back(document);
    writeBytes(path, "back with other bytes"); // a new file: only its folder's watch sees it
    ASSERT_TRUE(back.waitForSignal());
    // The bar and not a silent reload: the document has counted as modified since its file went
    // away.
    EXPECT_EQ(barText(document), kChangedUnderEdits);
    // One call for the deletion and one for the return.
    EXPECT_EQ(fileChangedCalls, 2);
}

TEST_F(DiskChangeTest, ManyDocumentsShareOneSystemWatcherAndEachFollowsItsFile)
{
    // Taken before any document is opened, since other parts of the process may hold instances of
    // their own.
    const int before = inotifyInstances();
    std::vector<std::pair<std::string, TEditForm*>> documents;
    for (int number = 1; number <= 20; ++number) {
        const std::string path = oldFile(QStringLiteral("many%1.html").arg(number));
        documents.emplace_back(path, &open(path));
    }
    // Twenty documents may add one instance at most; a watcher for each would add twenty.
    EXPECT_LE(inotifyInstances(), before + 1);

    // All files are written before the event loop runs again, so the changes are waiting together.
    // Each text contains its own path, which shows up a document that loaded another's file.
    for (const auto& [path, document] : documents)
        writeBytes(path, "theirs: " + path);
    for (const auto& [path, document] : documents)
        EXPECT_TRUE(waitForText(*document, "theirs: " + path)) << path;
}

// Watchers miss changes on network folders: activating the window and saving look again.
TEST_F(DiskChangeTest, ActivatingOrSavingSeesAChangeTheWatcherMissed)
{
    const std::string plainPath = oldFile(QStringLiteral("plain.html"));
    const std::string editedPath = oldFile(QStringLiteral("edited.html"));
    TEditForm& plain = open(plainPath);
    // A temporary spy, used only to remove the watches. It has to come after the document is
    // opened, and again after the second one is, because opening puts paths back on the shared
    // watcher.
    WatcherSpy(plain).blind();
    TEditForm& edited = open(editedPath);
    type(edited, "mine ");
    WatcherSpy(edited).blind();
    writeBytes(plainPath, "theirs");
    writeBytes(editedPath, "theirs too");
    // Gives a signal that got through after all the chance to arrive, so that the unchanged text
    // really shows the watcher saw nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(textOf(plain), kOriginal);

    // The other document was opened last and is in front, so this really switches windows, which
    // is what makes the document look at its file.
    activate(plain);
    EXPECT_EQ(textOf(plain), "theirs");
    EXPECT_EQ(notice(plain), kReloaded);
    EXPECT_EQ(barText(edited), QString());

    // Queued for the question that Save asks; activating the window asks nothing.
    dialogs.answerConfirm(ConfirmAnswer::No);
    activate(edited);
    form->Save1Click();
    EXPECT_EQ(readBytes(QString::fromStdString(editedPath)), "theirs too");
    EXPECT_EQ(barText(edited), kChangedUnderEdits);
    const std::vector<ShownDialog> asked(1, ShownDialog { .kind = Shown::Question, .text = kOverwriteQuestion });
    EXPECT_EQ(newlyShown(), asked);
}

TEST_F(DiskChangeTest, AFileThatComesBackAsItWasChangesNothingMore)
{
    const std::string path = oldFile(QStringLiteral("back.html"));
    TEditForm& document = open(path);
    WatcherSpy gone(document);
    // Moving the file away and back keeps its bytes, unlike the test above where other bytes
    // return.
    fs::rename(path, path + ".moved");
    ASSERT_TRUE(gone.waitForSignal());
    ASSERT_EQ(barText(document), kFileGone);
    click(document, QStringLiteral("OK"));

    WatcherSpy back(document);
    fs::rename(path + ".moved", path);
    ASSERT_TRUE(back.waitForSignal());
    EXPECT_EQ(barText(document), QString());
    EXPECT_EQ(fileChangedCalls, 1);
    // The file's return does not undo the modified state that its absence caused; the Save below
    // does.
    EXPECT_TRUE(modified(document));
    form->Save1Click(); // no question: the file is the one the text came from
    EXPECT_EQ(readBytes(QString::fromStdString(path)), kOriginal);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DiskChangeTest, AReloadKeepsTheCaretAndTheViewWhereTheyFit)
{
    std::string lines;
    for (int line = 1; line <= 200; ++line)
        lines += "line " + std::to_string(line) + "\n";
    // clang-format off
    const struct {
        int newLines;
        int caretLine; // 1-based, after the reload
        int topLine;   // 0-based, after the reload
    } cases[] = {
        {200, 120, 100},
        {110, 110, 100},
        {50, 50, 49},
    };
    // clang-format on
    const std::string path = oldFile(QStringLiteral("long.html"), lines);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newLines);
        writeBytes(path, lines);
        TEditForm& document = open(path);
        EditorModel& model = document.edit_hl->Model();
        model.SetCaret({ 119, 3 });
        model.ScrollTo(100, 0);
        WatcherSpy spy(document);
        std::string shorter = lines.substr(0, lines.find("line " + std::to_string(c.newLines + 1) + "\n"));
        // Changes the first letter, so that the bytes differ even when no line was cut off and a
        // reload takes place. It also lets the test see that the new text was loaded.
        writeBytes(path, shorter.replace(0, 1, "L"));
        ASSERT_TRUE(spy.waitForSignal());
        EXPECT_EQ(textOf(document).substr(0, 1), "L");
        EXPECT_EQ(model.CaretLine(), c.caretLine);
        EXPECT_EQ(model.TopLine(), c.topLine);
        document.CloseAnswered();
    }
}

TEST_F(DiskChangeTest, AReloadThatFailsSaysWhyAndKeepsTheText)
{
    const std::string path = oldFile(QStringLiteral("failing.html"));
    TEditForm& document = changedUnderEdits(path);
    // Without this the deletion would be reported, and the bar could change to the notice about a
    // missing file before Reload is clicked.
    WatcherSpy(document).blind();
    fs::remove(path);
    click(document, kReload);

    // The reason appears on the bar and not in a dialog. Only its start is compared.
    EXPECT_TRUE(barText(document).startsWith("Cannot open file " + QString::fromStdString(path))) << barText(document).toStdString();
    EXPECT_EQ(textOf(document), "mine first line\nsecond line");
    EXPECT_TRUE(modified(document));
    EXPECT_TRUE(dialogs.shown().empty());
}

// Escape while the changed file is read, at once or at a later report: the
// document stays as it was, and the bar offers the file again, which then loads.
TEST_F(DiskChangeTest, AReloadCancelledLeavesTheDocumentAsItWasAndOffersTheFileAgain)
{
    // Named, so that it lasts until the test ends and not just for its own line.
    const ProgressAtOnce atOnce;
    std::string theirs;
    while (theirs.size() < (12u << 20)) // read in several pieces
        theirs += "a line of theirs\n";
    theirs += "the last line"; // no break at the end, so that the text reads as the bytes do
    int number = 0;
    for (const bool edited : { false, true }) {
        // How many reports pass before Escape arrives: 0 cancels at the first, 2 at the third,
        // when part of the file has been read.
        for (const int rounds : { 0, 2 }) {
            SCOPED_TRACE((edited ? "edited, cancelled at report " : "cancelled at report ") + std::to_string(rounds + 1));
            const std::string path = oldFile(QStringLiteral("cancelled%1.html").arg(++number));
            TEditForm& document = open(path);
            EditorModel& model = document.edit_hl->Model();
            if (edited)
                type(document, "mine ");
            model.SetCaret({ 1, 3 });
            const std::string before = textOf(document);
            // Keeps the watcher from starting the reload by itself, so that it begins only in the
            // calls below, with the key already on its way.
            WatcherSpy(document).blind();
            writeBytes(path, theirs);
            // Posted beforehand, because the reload runs to its end inside the call that starts it
            // and leaves no later moment to press a key.
            postKeyAfter(rounds, form.get(), Qt::Key_Escape);
            document.FormActivate(); // a document without changes reloads at once
            if (edited)
                click(document, kReload);

            EXPECT_EQ(textOf(document), before);
            EXPECT_EQ(modified(document), edited);
            // The cancelled reload must leave the undo history too: present after typing, absent
            // in a document that was only opened.
            EXPECT_EQ(model.UndoAvailable(), edited);
            EXPECT_EQ(model.Caret(), (TextPos { 1, 3 }));
            EXPECT_EQ(barText(document), kChangedUnderEdits);
            // The main window's status bar is hidden again once the load has been cancelled.
            EXPECT_FALSE(form->statusBar()->isVisible());
            // No key is waiting this time, so the load runs through. The caption depends on
            // whether there are edits to lose.
            click(document, edited ? kReload : kReloadUnchanged);
            // Compared inside EXPECT_TRUE so that a failure does not print two texts of 12 MiB
            // each.
            EXPECT_TRUE(textOf(document) == theirs) << "the file loaded";
            EXPECT_FALSE(modified(document));
            document.CloseAnswered();
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
