// Document windows whose files other programs change, replace, touch, delete
// or move away, with real files and the system's file watcher.

#include "MainWindowFixture.h"

#include "ChangeBar.h"
#include "DiskWatch.h"

#include <QFileSystemWatcher>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Without a break at the end, the text reads as the bytes do.
constexpr std::string_view kOriginal = "first line\nsecond line";
const QString kReloaded = QStringLiteral("Reloaded: the file was changed by another program.");
const QString kChangedUnderEdits = QStringLiteral("The file was changed by another program.");
const QString kReload = QStringLiteral("Reload (your changes are lost)");
const QString kKeepMine = QStringLiteral("Keep mine");
const QString kFileGone = QStringLiteral("The file was deleted or moved away by another program. The text is kept; "
                                         "save it to write the file again.");
const QString kOverwriteQuestion = QStringLiteral("The file was changed by another program. Overwrite it?");

void writeBytes(const std::string& path, std::string_view bytes, std::ios::openmode mode = std::ios::trunc)
{
    std::ofstream out(path, std::ios::binary | std::ios::out | mode);
    out << bytes;
    if (!out.flush())
        ADD_FAILURE() << "cannot write " << path;
}

// As another editor saves: a new file renamed over the old one.
void renameOver(const std::string& path, std::string_view bytes)
{
    writeBytes(path + ".new", bytes);
    fs::rename(path + ".new", path);
}

struct DiskCase {
    const char* change;
    void (*apply)(const std::string& path);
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

// Waits for what the watcher tells about `document`'s file; the window's own
// handler is connected first, so it has run when the spies see the signal.
class WatcherSpy {
public:
    explicit WatcherSpy(TEditForm& document)
        : watcher_(*document.findChild<QFileSystemWatcher*>())
        , file_(&watcher_, &QFileSystemWatcher::fileChanged)
        , folder_(&watcher_, &QFileSystemWatcher::directoryChanged)
    {
    }

    bool waitForSignal()
    {
        return QTest::qWaitFor([this] { return file_.count() + folder_.count() > 0; }, 5000);
    }

    // A watcher that sees nothing, as on a network folder.
    void blind() { watcher_.removePaths(watcher_.files() + watcher_.directories()); }

private:
    QFileSystemWatcher& watcher_;
    QSignalSpy file_;
    QSignalSpy folder_;
};

class DiskChangeTest : public MainWindowTest {
protected:
    // A file last changed a day ago, so that any change now moves its time.
    std::string oldFile(const QString& name, std::string_view bytes = kOriginal)
    {
        const std::string path = pathOf(name).toStdString();
        writeBytes(path, bytes);
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24));
        return path;
    }

    TEditForm& open(const std::string& path)
    {
        form->OpenPaths({ path }, TMainForm::kAllFormats);
        TEditForm& document = *form->ActiveDocument();
        document.OnFileChanged = [this] { ++fileChangedCalls; };
        return document;
    }

    static QString notice(const TEditForm& document) { return document.StatusBar->currentMessage(); }
    static bool modified(const TEditForm& document) { return document.edit_hl->Model().DirtyFlag(); }
    static QString barText(const TEditForm& document)
    {
        return document.FileChangeBar->isVisible() ? document.FileChangeBar->Text() : QString();
    }

    static void click(TEditForm& document, const QString& caption)
    {
        for (QPushButton* button : document.FileChangeBar->findChildren<QPushButton*>())
            if (button->text() == caption && button->isVisible())
                return button->click();
        ADD_FAILURE() << "no button " << caption.toStdString() << " on the bar";
    }

    static void activate(TEditForm& document) { document.mdiArea()->setActiveSubWindow(&document); }

    int fileChangedCalls = 0;
};

TEST_F(DiskChangeTest, ADocumentWithoutChangesFollowsItsFileAndKeepsTheTextOfOneThatWentAway)
{
    int number = 0;
    for (const DiskCase& c : kDiskCases) {
        SCOPED_TRACE(c.change);
        const std::string path = oldFile(QStringLiteral("plain%1.html").arg(++number));
        TEditForm& document = open(path);
        WatcherSpy spy(document);
        c.apply(path);
        ASSERT_TRUE(spy.waitForSignal());

        const bool changed = c.state == DiskState::Changed;
        EXPECT_EQ(textOf(document), changed ? c.bytes : kOriginal);
        EXPECT_EQ(modified(document), c.state == DiskState::Missing);
        EXPECT_EQ(notice(document), changed ? kReloaded : QString());
        EXPECT_EQ(barText(document), c.state == DiskState::Missing ? kFileGone : QString());
        EXPECT_EQ(fileChangedCalls, c.state == DiskState::Missing ? 1 : 0);
        fileChangedCalls = 0;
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
        type(document, "mine ");
        WatcherSpy spy(document);
        c.apply(path);
        ASSERT_TRUE(spy.waitForSignal());

        EXPECT_EQ(textOf(document), "mine first line\nsecond line");
        EXPECT_TRUE(modified(document));
        EXPECT_EQ(notice(document), QString());
        const QString bars[] = { QString(), kChangedUnderEdits, kFileGone }; // by DiskState
        EXPECT_EQ(barText(document), bars[static_cast<int>(c.state)]);
        EXPECT_EQ(fileChangedCalls, c.state == DiskState::Same ? 0 : 1);
        fileChangedCalls = 0;
        document.CloseAnswered();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
