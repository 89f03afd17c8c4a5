// Open, Save, Save As and Print of the main window, through the scripted
// dialogs and real files; printing goes to PDF, read back with pdftotext.

#include "MainWindowFixture.h"

#include "AtomicFile.h"
#include "LanguageFacts.h"
#include "Startup.h"

#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FileCommandsTest = MainWindowTest;

// Filter numbers count from 1 in this order: 1 HTML, 2 Java, 3 Perl, 4 All formats, 5 All files.
const QString kOpenFilter = QStringLiteral("HTML|*.html;*.htm|Java|*.java|Perl|*.pl;*.pm;*.cgi|"
                                           "All formats|*.html;*.htm;*.java;*.pl;*.pm;*.cgi|All files|*.*");
// Saving offers the languages only, so the number chosen here matches one of the first three of
// the open filter.
const QString kSaveFilter = QStringLiteral("HTML|*.html;*.htm|Java|*.java|Perl|*.pl;*.pm;*.cgi");

const char* nameOf(Language language) { return factsOf(language).statusText; }

// The language the window shows for `document`: highlighter, panel, radio item.
void expectLanguage(const TMainForm& form, const TEditForm& document, Language language)
{
    // The highlighter and the panel belong to the document, but the radio items belong to the
    // window, so this holds only for the active document. The loop also proves that no second item
    // is left checked.
    EXPECT_EQ(document.edit_hl->Model().HighLighter(), form.HighlighterOf(language)) << nameOf(language);
    EXPECT_EQ(document.Panels[2]->text(), nameOf(language));
    for (const LanguageFacts& facts : kLanguages)
        EXPECT_EQ(form.RadioItemOf(facts.language)->isChecked(), facts.language == language) << facts.statusText;
}

TEST_F(FileCommandsTest, OpenChoosesTheLanguageByFilterOrExtension)
{
    using enum Language;
    // clang-format off
    const struct {
        const char* file;
        int filter;
        Language language;
    } cases[] = {
        { "page.html", 1, Html },
        { "Main.java", 2, Java },
        { "tool.pl", 3, Perl },
        { "notes.txt", 2, Java }, // a chosen language wins over the name
        { "lib.pm", 1, Html },
        { "App.java", 4, Java },
        { "index.htm", 4, Html },
        { "run.cgi", 4, Perl },
        { "page.HTM", 4, Html },       // the case counts: nothing applied, HTML kept
        { "tool.PL", 4, Html },
        { "Other.java", 5, Html },     // All files applies nothing
        { "my.site/README", 4, Html }, // the last dot is in the folder's name
        { "Mod.pm", 4, Perl },
        { "archive.java.bak", 4, Html },
    };
    // clang-format on
    const int defaultBackground = TCustomEditor().Color();
    // The windows stay open from case to case, so each file is opened beside the earlier ones and
    // has to become the active document itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " with filter " << c.filter);
        const QString path = writeFile(c.file, "first\nsecond");
        dialogs.answerFiles({ path }, c.filter);
        form->Open1Click();
        TEditForm* document = form->ActiveDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->Caption(), path);
        EXPECT_EQ(textOf(*document), "first\nsecond");
        // This panel reads "Modified" after an edit, so empty means that loading the text and
        // choosing a highlighter did not count as one.
        EXPECT_EQ(document->Panels[1]->text(), "");
        EXPECT_EQ(document->edit_hl->Color(), defaultBackground);
        expectLanguage(*form, *document, c.language);
    }
    // The first dialog stands for all of them, as the filter text does not depend on the case.
    EXPECT_EQ(dialogs.shown()[0].filter, kOpenFilter);
}

TEST_F(FileCommandsTest, OpenTakesSeveralFilesAndActivatesTheLast)
{
    const QStringList paths = { writeFile("a.html", "a"), writeFile("B.java", "b"), writeFile("c.pl", "c") };
    // With All formats each file is judged by its own extension, so one open can give three
    // languages.
    dialogs.answerFiles(paths, 4);
    form->Open1Click();

    const std::vector<TEditForm*> documents = form->Documents();
    ASSERT_EQ(documents.size(), 3u);
    const Language languages[] = { Language::Html, Language::Java, Language::Perl };
    for (std::size_t i = 0; i < documents.size(); ++i) {
        EXPECT_EQ(documents[i]->Caption(), paths[i]);
        EXPECT_EQ(documents[i]->edit_hl->Model().HighLighter(), form->HighlighterOf(languages[i]));
    }
    EXPECT_EQ(form->ActiveDocument(), documents[2]);
    // Only the last document is checked against the radio items, since they follow the active one;
    // the others had their highlighters compared above.
    expectLanguage(*form, *documents[2], Language::Perl);
}

// What an editor showed when it was first painted.
class FirstEditorPaint : public QObject {
public:
    // Installed on the application because the editor does not exist yet: OpenFiles creates it and
    // may paint it before returning, too early for a filter on the editor itself.
    FirstEditorPaint() { qApp->installEventFilter(this); }
    ~FirstEditorPaint() override { qApp->removeEventFilter(this); }
    // Doubles as the mark that the paint was seen: while it is 0 a paint is still taken, so an
    // empty editor's paint does not count, and the first one with lines ends the recording.
    int lines = 0;
    int scrollMaximum = 0;
    int textLeft = 0; // right of the line numbers

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Paint events of a scroll area go to its viewport, so the editor is the parent of the
        // watched object. For other objects the cast gives null, and the viewport comparison below
        // leaves out the editor's other children.
        const auto* editor = dynamic_cast<TCustomEditor*>(watched->parent());
        if (event->type() == QEvent::Paint && lines == 0 && editor && editor->viewport() == watched) {
            lines = editor->Model().Lines().Count();
            scrollMaximum = editor->verticalScrollBar()->maximum();
            textLeft = editor->CellOrigin({ 0, 0 }).x();
        }
        // The event is passed on, not swallowed, so the editor still paints as usual.
        return QObject::eventFilter(watched, event);
    }
};

// A large file's first lines are painted before the rest is read, the scroll
// bar and the line numbers standing for about as many lines as the whole has;
// then the whole shows.
TEST_F(FileCommandsTest, ALargeFilesFirstLinesArePaintedWhileTheRestIsRead)
{
    // Each line is 25 bytes (13 for the text before the number, 6 digits, 6 after it), so passing
    // 9,437,184 bytes takes 377,488 lines. The number stays at six digits, and equal lines let the
    // total be estimated well from the first part.
    QByteArray text;
    for (int i = 0; text.size() < (9 << 20); ++i)
        text += QByteArray("    int value") + QByteArray::number(100000 + i) + " = 1;\n";
    // The last line break ends a line and starts no new one, so the count of breaks is the count
    // of lines expected of the model.
    const int lines = static_cast<int>(text.count('\n'));
    const QString path = writeFile("Big.java", text);

    FirstEditorPaint first;
    form->OpenFiles({ path }, TMainForm::kAllFormats);

    EXPECT_GT(first.lines, 100) << "the first paint showed no lines of the file";
    // At most a tenth of the 377,488 lines may have been there, so the first paint must have come
    // well before the end of the reading.
    EXPECT_LT(first.lines, lines / 10) << "the first paint came after the whole was read";
    const TCustomEditor& editor = *form->ActiveDocument()->edit_hl;
    const int wholeMaximum = editor.verticalScrollBar()->maximum();
    // The scroll range at the first paint is an estimate and may be off by 2 percent of the final
    // one.
    EXPECT_NEAR(first.scrollMaximum, wholeMaximum, wholeMaximum / 50.0);
    // The line numbers take their width from the left of the text, so this compares the width
    // reserved for the estimated count with the one the real count needs.
    EXPECT_EQ(first.textLeft, editor.CellOrigin({ 0, 0 }).x()) << "the text moved when the whole came";
    EXPECT_EQ(editor.Model().Lines().Count(), lines);
    // textOf leaves out the final line break, so it is put back before comparing. Comparing inside
    // EXPECT_TRUE keeps a failure from printing both nine-megabyte texts.
    EXPECT_TRUE(QByteArray::fromStdString(textOf(*form->ActiveDocument()) + "\n") == text) << "the text differs from the file";
    EXPECT_FALSE(editor.Model().DirtyFlag());
}

// A Java or Perl file is never scanned with the HTML highlighter the window
// starts with, neither while it opens nor when it is painted and its states
// are worked out: that highlighter's range state stays as the test set it.
TEST_F(FileCommandsTest, AJavaOrPerlFileNeverGoesThroughTheHtmlScanner)
{
    TCustomHighlighter& html = *form->HighlighterOf(Language::Html);
    constexpr std::uintptr_t kUntouched = 0x5A; // no state of HTML's
    // Each line opens an HTML comment that is not closed, so a scan by the HTML highlighter would
    // leave a state of its own instead of the mark.
    const QByteArray text = QByteArray("<!-- /* x <% \n").repeated(3000);
    for (const char* name : { "Many.java", "many.pl" }) {
        SCOPED_TRACE(name);
        // Set before the opening, as a new window starts with this highlighter and a scan could
        // come as early as that.
        html.SetRangeState(kUntouched);
        form->OpenFiles({ writeFile(name, text) }, 4);
        const EditorModel& model = form->ActiveDocument()->edit_hl->Model();
        ASSERT_NE(model.HighLighter(), &html);
        // The states are worked out from the event loop after the paint. Checking the mark without
        // waiting would pass before any scan had a chance to spoil it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.StatesKnown(); })) << "the states were not worked out after the paint";
        EXPECT_EQ(html.GetRangeState(), kUntouched);
    }
}

// Files dropped on the window open as "All formats" opens them; other drops are refused.
TEST_F(FileCommandsTest, DroppedFilesOpenByTheirExtensions)
{
    const QStringList paths = { writeFile("d.java", "d"), writeFile("e.pl", "e") };
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1]) });
    // The enter event comes first, as in a real drag, and its acceptance is what allows the drop.
    // Both events only point to the mime data, which therefore has to outlive them.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);

    const std::vector<TEditForm*> documents = form->Documents();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]->Caption(), paths[0]);
    EXPECT_EQ(documents[0]->edit_hl->Model().HighLighter(), form->HighlighterOf(Language::Java));
    EXPECT_EQ(documents[1]->edit_hl->Model().HighLighter(), form->HighlighterOf(Language::Perl));

    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    QDragEnterEvent refused(QPoint(50, 50), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // The event starts out ignored, so it ends up accepted only if the window takes it.
    refused.ignore();
    QCoreApplication::sendEvent(form.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(FileCommandsTest, ARelativeNameIsOpenedAndSavedUnderItsFullPath)
{
    // The current folder is the test program's own.
    const QString full = QDir::current().absoluteFilePath("relative.html");
    // Written outside the test's temporary folder, because a relative name needs the current
    // folder; the test removes it itself at the end.
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    form->OpenFiles({ "relative.html" }, 4);
    TEditForm& document = *form->ActiveDocument();
    EXPECT_EQ(document.Caption(), full);

    // Saved from another current folder, it still goes to the file it came from.
    struct Restore {
        // Taken when the object is built, so it must come before setCurrent. The destructor goes
        // back to this folder even when an ASSERT leaves the test early, which keeps later tests
        // in the folder they expect.
        QString folder = QDir::currentPath();
        ~Restore() { QDir::setCurrent(folder); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    type(document, "new ");
    form->Save1Click();
    // Typing goes in at the start of the text, so "new " lands before "old".
    EXPECT_EQ(readBytes(full), "new old");
    // The bare name would now lead into the temporary folder; a file there would mean that the
    // save had used it instead of the full path.
    EXPECT_FALSE(QFile::exists(pathOf("relative.html")));
    QFile::remove(full);
}

TEST_F(FileCommandsTest, AFileThatCannotBeReadKeepsItsEmptyWindowAndEndsTheOpen)
{
    // A folder with a file's extension exists and has a valid name, but cannot be read as a file,
    // whatever rights the test runs with.
    const QString unreadable = pathOf("folder.html");
    ASSERT_TRUE(QDir().mkpath(unreadable));
    dialogs.answerFiles({ writeFile("first.html", "one"), unreadable, writeFile("later.html", "two") }, 1);
    form->Open1Click();

    // One open dialog and one error: the failure is told once, and later.html is not tried, which
    // is why there are two documents below and not three.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].kind, Shown::Error);
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith("Cannot open file " + unreadable)) << dialogs.shown()[1].text.toStdString();
    const std::vector<TEditForm*> documents = form->Documents();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(textOf(*documents[0]), "one");
    EXPECT_EQ(documents[1]->Caption(), unreadable);
    EXPECT_EQ(textOf(*documents[1]), "");
    EXPECT_EQ(form->ActiveDocument(), documents[1]);
}

// Runs the body as it is, so that a case needing no special conditions can fill the same field as
// the two wrappers below.
void directly(const std::function<void()>& body) { body(); }

// Runs `body` with the file rights of an unprivileged user, as root would
// read every file; back to our own rights after it.
void asUnprivileged(const std::function<void()>& body)
{
    // Only the effective user changes. The real user stays root, which is what lets seteuid(0)
    // succeed afterwards. When the test is not run as root, the body simply runs with the rights
    // it has.
    const uid_t own = ::geteuid();
    if (own == 0 && ::seteuid(65534) != 0) {
        // FAIL returns from this function, so the body is not run with root's rights.
        FAIL() << "seteuid: " << std::strerror(errno);
    }
    body();
    if (own == 0) {
        EXPECT_EQ(::seteuid(0), 0);
    }
}

// The address sanitizer reserves terabytes of address space for its shadow,
// and aborts where an allocation would fail.
constexpr bool kCanLimitMemory =
#ifdef __SANITIZE_ADDRESS__
    false;
#else
    true;
#endif

// Runs `body` with room for 64 MiB more in the address space.
void withLittleMemory(const std::function<void()>& body)
{
    // The first number in statm is the size of the whole address space in pages. With 50,000 pages
    // of 4096 bytes the limit becomes 204,800,000 + 67,108,864 = 271,908,864 bytes.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &limit), 0);
    // The hard limit is kept as it was. Lowering it too would keep an unprivileged process from
    // raising the soft limit again after the body.
    const rlimit tight { static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (64u << 20), limit.rlim_max };
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    body();
    EXPECT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
}

// A window left empty by a failed open does not hold its file: Save asks
// where, as for an untitled document, with the file offered; cancelled, the
// file is as it was, and a name chosen gets the text.
TEST_F(FileCommandsTest, AWindowWhoseFileWasNeverReadSavesThroughTheDialog)
{
    const QByteArray bytes = "kept\r\nas it was";
    // The file as it was: its kind, size and first bytes.
    const auto stateOf = [&](const QString& path) {
        const std::string name = QFile::encodeName(path).toStdString();
        struct stat st { };
        ::stat(name.c_str(), &st);
        std::string first;
        // Only a regular file is opened: reading a pipe with no writer would block the test. Of
        // the huge file only the first 15 bytes are read. Where the locked file cannot be read,
        // the text stays 15 zero bytes in both states, and kind and size are still compared.
        if (S_ISREG(st.st_mode)) {
            std::ifstream file(name, std::ios::binary);
            first.resize(static_cast<std::size_t>(bytes.size()));
            file.read(first.data(), bytes.size());
        }
        return std::to_string(st.st_mode & S_IFMT) + " " + std::to_string(st.st_size) + " " + first;
    };
    // clang-format off
    const struct {
        const char* cause;
        const char* message; // %1 the path
        // Called inside the loop, so each file is made just before its own case.
        std::function<QString()> make;
        // Wraps the opening alone; the saves after it run with normal rights and memory.
        std::function<void(const std::function<void()>&)> during;
        // False skips the case where its condition cannot be produced, as with the memory limit
        // under the address sanitizer.
        bool real = true;
    } cases[] = {
        { "no right to read", "Cannot open file %1. Permission denied", [&] {
             QString path = writeFile("locked.java", bytes);
             ::chmod(QFile::encodeName(path).constData(), 0);
             return path;
         }, asUnprivileged },
        { "a folder", "Cannot open file %1. Is a directory", [&] { return QFileInfo(writeFile("folder.java/inside", bytes)).absolutePath(); }, directly },
        { "out of memory", "Not enough memory to open %1 (1.1 GB)", [&] {
             // The file is stretched to 1,073,741,824 bytes, which is 1.1 GB in decimal units and
             // far beyond the 64 MiB left. Being sparse, it takes hardly any disk space.
             QString path = writeFile("huge.java", bytes);
             ::truncate(QFile::encodeName(path).constData(), 1LL << 30); // sparse
             return path;
         }, withLittleMemory, kCanLimitMemory },
        { "a pipe", "Cannot open file %1. Not a regular file", [&] {
             // No one ever writes to this pipe, so an open that waited for a writer would hang
             // here instead of giving the message.
             QString path = pathOf("pipe.java");
             ::mkfifo(QFile::encodeName(path).constData(), 0600);
             return path;
         }, directly },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        if (!c.real)
            continue;
        const QString path = c.make();
        // Taken before the open, so it covers the failed open, the cancelled save and the saves to
        // another file alike.
        const std::string before = stateOf(path);
        c.during([&] { form->OpenFiles({ path }, 2); });
        TEditForm& document = *form->ActiveDocument();
        ASSERT_EQ(document.Caption(), path);
        ASSERT_EQ(dialogs.shown().back().kind, Shown::Error);
        EXPECT_EQ(dialogs.shown().back().text, QString(c.message).arg(path));

        dialogs.cancelFiles();
        form->Save1Click();
        const ShownDialog& asked = dialogs.shown().back();
        EXPECT_EQ(asked.kind, Shown::Save);
        EXPECT_EQ(asked.fileName, path);
        EXPECT_EQ(document.Caption(), path);
        EXPECT_EQ(stateOf(path), before);

        type(document, "new");
        // The number of dialogs shown so far grows with each case, so every case gets a file name
        // not used before.
        const QString chosen = pathOf(QStringLiteral("chosen %1.java").arg(dialogs.shown().size()));
        dialogs.answerFiles({ chosen }, 2);
        form->Save1Click();
        EXPECT_TRUE(readBytes(chosen).starts_with("new"));
        EXPECT_EQ(document.Caption(), chosen);
        // An equal count after the second save rules out an error box as well as another save
        // dialog.
        const std::size_t shown = dialogs.shown().size();
        form->Save1Click(); // the file it holds now is written without asking
        EXPECT_EQ(dialogs.shown().size(), shown);
        EXPECT_EQ(stateOf(path), before);
        document.CloseAnswered();
    }
}

// A name that is not valid UTF-8 is the file's own, from the command line, a
// drop and the open dialog (which shows it with a replacement mark) alike:
// the file opens, and saving writes that file and makes no other.
TEST_F(FileCommandsTest, AFileNameThatIsNotUtf8IsOpenedAndSavedAsItsBytes)
{
    const std::string folderBytes = QFile::encodeName(folder.path()).toStdString();
    // Byte E9 would start a three-byte sequence in UTF-8, but a dot follows it, so the name cannot
    // be decoded as UTF-8.
    const std::string path = folderBytes + "/lat\xe9.java";
    const QString shown = QFile::decodeName(QByteArray::fromStdString(path));
    // Without the replacement mark the name would have survived decoding, and the cases below
    // would prove nothing.
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    // Lists names through std::filesystem, which keeps their raw bytes; as QStrings, this file and
    // one really named with the replacement mark would look alike.
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folderBytes))
            found.push_back(entry.path().filename().string());
        return found;
    };
    const struct {
        const char* way;
        // The command line case replaces the form with a newly started window, and the cases after
        // it work in that one.
        std::function<void()> open;
    } cases[] = {
        { "command line", [&] { form = startTintpad(std::vector<FileToOpen> { path }); } },
        { "open dialog", [&] {
             // The dialog can only answer with the decoded name, in which the byte is already
             // lost, so the program has to find the real file from it.
             dialogs.answerFiles({ shown }, TMainForm::kAllFormats);
             form->Open1Click();
         } },
        { "drop", [&] {
             QMimeData files;
             // The URL is built from the bytes, with E9 written as %E9 and the slashes kept. Going
             // through a QString path would put the replacement mark in its place.
             files.setUrls({ QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/")) });
             QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(form.get(), &enter);
             QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(form.get(), &drop);
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // Written anew for each case, since the one before saved its "x" into the file.
        std::ofstream(path, std::ios::binary) << "class A {}";
        c.open();
        // Taking the list here also keeps the open dialog out of the check after the save, which
        // must find nothing new.
        EXPECT_TRUE(newlyShown().size() <= 1u) << "at most the open dialog";
        TEditForm* document = form->ActiveDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(textOf(*document), "class A {}");
        EXPECT_EQ(document->Caption(), shown);
        expectLanguage(*form, *document, Language::Java);

        type(*document, "x");
        form->Save1Click();
        EXPECT_TRUE(newlyShown().empty());
        EXPECT_EQ(readWholeFile(path), "xclass A {}");
        // Exactly one entry: the save made no second file under the decoded name and left no
        // temporary one behind.
        EXPECT_EQ(names(), std::vector<std::string> { "lat\xe9.java" });
        document->close();
        settle();
    }
    std::filesystem::remove(path); // a name Qt cannot remove
}

TEST_F(FileCommandsTest, SavingAnUntitledDocumentAsksOnceThenWritesToItsFile)
{
    TEditForm& document = newDocument();
    // The language chosen here decides what the save dialog offers: filter 3 and the extension pl.
    form->perl_hl->trigger();
    type(document, "print 1;");
    const QString path = pathOf("script.pl");
    dialogs.answerFiles({ path }, 3);
    form->Save1Click();

    ASSERT_EQ(dialogs.shown().size(), 1u);
    const ShownDialog& asked = dialogs.shown()[0];
    EXPECT_EQ(asked.kind, Shown::Save);
    EXPECT_EQ(asked.filter, kSaveFilter);
    EXPECT_EQ(asked.filterIndex, 3);
    EXPECT_EQ(asked.defaultExt, "pl");
    // The line break at the end was never typed; an untitled document gets one on saving. A file
    // read without one is written back without one, as the Save As test expects with "new old".
    EXPECT_EQ(readBytes(path), "print 1;\n");
    EXPECT_EQ(document.Caption(), path);
    EXPECT_EQ(document.Panels[1]->text(), "");

    type(document, " exit;");
    EXPECT_EQ(document.Panels[1]->text(), "Modified");
    form->Save1Click();
    // Still one dialog: the second save goes to the file that the first one gave the document.
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(readBytes(path), "print 1; exit;\n");
    EXPECT_EQ(document.Panels[1]->text(), "");
}

TEST_F(FileCommandsTest, ACancelledSaveDialogKeepsUntitledAndModified)
{
    for (const LanguageFacts& facts : kLanguages) {
        SCOPED_TRACE(facts.statusText);
        TEditForm& document = newDocument();
        form->RadioItemOf(facts.language)->trigger();
        type(document, "text");
        dialogs.cancelFiles();
        form->Save1Click();

        // The last dialog is the one for this pass, as the list keeps those of the languages
        // before.
        const ShownDialog& asked = dialogs.shown().back();
        EXPECT_EQ(asked.kind, Shown::Save);
        EXPECT_EQ(asked.filterIndex, facts.saveFilterIndex);
        EXPECT_EQ(asked.defaultExt, facts.defaultExt);
        EXPECT_EQ(document.Caption(), "Untitled");
        EXPECT_EQ(document.Panels[1]->text(), "Modified");
    }
    // Checked after all the languages: not one cancelled save may have left a file, not even an
    // empty one.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(FileCommandsTest, SaveAsWritesTheNewFileAndLeavesTheOldOne)
{
    const QString oldPath = writeFile("old.html", "old");
    form->OpenFiles({ oldPath }, 1);
    TEditForm& document = *form->ActiveDocument();
    type(document, "new ");
    const QString newPath = pathOf("new.html");
    dialogs.answerFiles({ newPath }, 1);
    form->SaveAs1Click();

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, Shown::Save);
    // The typed text must reach the new file only, so the old one keeps its first content.
    EXPECT_EQ(readBytes(oldPath), "old");
    EXPECT_EQ(readBytes(newPath), "new old");
    EXPECT_EQ(document.Caption(), newPath);
    EXPECT_EQ(document.Panels[1]->text(), "");
}

TEST_F(FileCommandsTest, AFailedSaveShowsTheErrorAndKeepsCaptionAndModified)
{
    // An untitled document through the dialog, and one whose folder went away.
    const QString gone = writeFile("gone/page.html", "page");
    form->OpenFiles({ gone }, 1);
    // Removed only after the open succeeded, so the document holds a file whose folder no longer
    // exists.
    ASSERT_TRUE(QDir(pathOf("gone")).removeRecursively());
    const struct {
        const char* name;
        bool untitled;
        QString target;
    } cases[] = {
        { "untitled", true, pathOf("no such folder/page.html") },
        { "with a file", false, gone },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEditForm& document = c.untitled ? newDocument() : *form->Documents()[0];
        // Save works on the active document. In the second case the untitled window of the first
        // is still in front, so the document has to be brought forward.
        form->Area().setActiveSubWindow(&document);
        const QString caption = document.Caption();
        type(document, "x");
        // Only the untitled document asks for a name; the other goes straight to its own path.
        if (c.untitled)
            dialogs.answerFiles({ c.target }, 1);
        form->Save1Click();

        const ShownDialog& error = dialogs.shown().back();
        EXPECT_EQ(error.kind, Shown::Error);
        EXPECT_TRUE(error.text.startsWith("Cannot create file " + c.target)) << error.text.toStdString();
        EXPECT_EQ(document.Caption(), caption);
        EXPECT_EQ(document.Panels[1]->text(), "Modified");
        EXPECT_FALSE(QFile::exists(c.target));
    }
}

class PrintTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Comes before the base class's SetUp, so no main window is built for a test that will not
        // run.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        MainWindowTest::SetUp();
    }

    // The rows of the printed text as laid out, empty rows left out.
    static QStringList printedRows(const QString& pdf)
    {
        QProcess process;
        // The layout option keeps the horizontal positions as spaces, which is how centring can be
        // seen in plain text; the final dash sends the text to standard output.
        process.start("pdftotext", { "-layout", pdf, "-" });
        // A failure gives a row of its own, so it shows up in the comparison and does not look
        // like an empty print.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return { "<pdftotext failed>" };
        QStringList rows;
        for (const QString& row : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
            if (!row.trimmed().isEmpty())
                rows << row;
        return rows;
    }

    TEditForm& openNotes()
    {
        form->OpenFiles({ writeFile("notes.html", "alpha\nbeta\ngamma") }, 1);
        return *form->ActiveDocument();
    }
};

// Removes the indentation for comparing the text alone; tests of the position use the rows as they
// came.
QStringList trimmed(const QStringList& rows)
{
    QStringList result;
    for (const QString& row : rows)
        result << row.trimmed();
    return result;
}

TEST_F(PrintTest, PrintsTheDocumentUnderItsCaptionCentred)
{
    TEditForm& document = openNotes();
    const QString pdf = pathOf("out.pdf");
    dialogs.answerPrint(1, pdf);
    form->Print1Click();

    const QStringList rows = printedRows(pdf);
    EXPECT_EQ(trimmed(rows), (QStringList { document.Caption(), "alpha", "beta", "gamma" }));
    // Stops the test on a wrong count, as the next line reads rows 0 and 1.
    ASSERT_EQ(rows.size(), 4);
    // The text starts at the left margin, so a centred title has to begin in a later column than
    // "alpha".
    EXPECT_GT(rows[0].indexOf(document.Caption()), rows[1].indexOf("alpha")) << "the title is centred";
}

TEST_F(PrintTest, WithASelectionOnlyTheSelectedTextIsPrinted)
{
    TEditForm& document = openNotes();
    document.edit_hl->Model().Select({ 1, 0 }, { 1, 4 });
    const QString pdf = pathOf("out.pdf");
    dialogs.answerPrint(1, pdf);
    form->Print1Click();
    EXPECT_EQ(trimmed(printedRows(pdf)), (QStringList { document.Caption(), "beta" }));
}

TEST_F(PrintTest, EveryCopyAskedForIsPrinted)
{
    TEditForm& document = openNotes();
    const QString pdf = pathOf("out.pdf");
    dialogs.answerPrint(2, pdf);
    form->Print1Click();
    // The three lines fit on one page, so the caption appears once in each copy.
    EXPECT_EQ(trimmed(printedRows(pdf)).count(document.Caption()), 2);
}

TEST_F(PrintTest, ACancelledPrintDialogPrintsNothing)
{
    openNotes();
    dialogs.cancelPrint();
    form->Print1Click();
    EXPECT_FALSE(QFile::exists(pathOf("out.pdf")));
    // Shows that the command did reach the print dialog, so the missing file comes from the
    // cancelling.
    EXPECT_EQ(dialogs.shown().back().kind, Shown::Print);
}

} // namespace
