// The command line: every form it takes, names that hold colons, wrong
// options; and opening files as it asks: a file that does not exist yet, a
// file open already, the caret on the line and column given.

#include "CommandLine.h"
#include "MainWindowFixture.h"

#include <QMimeData>
#include <QUrl>

#include <climits>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it stands outside
// the unnamed namespace below. It prints a file as "a.html at 5:7" instead of as raw bytes.
void PrintTo(const FileToOpen& file, std::ostream* out) { *out << file.path << " at " << file.line << ':' << file.column; }

namespace {

using Request = CommandLine::Request;
using Files = std::vector<FileToOpen>;

TEST(CommandLine, ReadsEveryForm)
{
    // clang-format off
    const struct {
        // The arguments without the program's name. They are byte strings, as file names need not
        // be valid UTF-8; one row holds \xe9 and \xff and expects them back unchanged.
        std::vector<std::string> arguments;
        std::set<std::string> existing;
        // Help wins over Version in whichever order they come, and neither leaves any files to
        // open, even when one was named.
        Request request;
        // In the order of the arguments. A number too large for an int is held at INT_MAX, as in
        // "a:99999999999", and a suffix that is not wholly a number, as in "a.html:5x", stays part
        // of the name.
        Files files;
        // Has a default so that only the rows with --new-instance need to give it.
        bool newInstance = false;
    } cases[] = {
        { {}, {}, Request::Start, {} },
        { { "a.html" }, { "a.html" }, Request::Start, { FileToOpen("a.html") } },
        { { "a.html:5" }, { "a.html" }, Request::Start, { FileToOpen("a.html", 5) } },
        { { "a.html:5:7" }, { "a.html" }, Request::Start, { FileToOpen("a.html", 5, 7) } },
        { { "new.pl:5" }, {}, Request::Start, { FileToOpen("new.pl", 5) } },
        { { "+12", "a.html", "b.pl" }, {}, Request::Start, { FileToOpen("a.html", 12), FileToOpen("b.pl") } },
        { { "a.html", "+3", "b.pl:8" }, {}, Request::Start, { FileToOpen("a.html"), FileToOpen("b.pl", 8) } },
        { { "+3", "+4", "a.html" }, {}, Request::Start, { FileToOpen("a.html", 4) } },
        // A real name with colons wins over the line reading.
        { { "log:2024" }, { "log:2024" }, Request::Start, { FileToOpen("log:2024") } },
        { { "log:2024:3" }, { "log:2024" }, Request::Start, { FileToOpen("log:2024", 3) } },
        { { "x:1:2" }, { "x", "x:1" }, Request::Start, { FileToOpen("x:1", 2) } },
        { { "x:1:2" }, {}, Request::Start, { FileToOpen("x", 1, 2) } },
        { { "a.html:" }, {}, Request::Start, { FileToOpen("a.html:") } },
        { { "a.html:5x" }, {}, Request::Start, { FileToOpen("a.html:5x") } },
        { { ":5" }, {}, Request::Start, { FileToOpen(":5") } },
        { { "a:99999999999" }, {}, Request::Start, { FileToOpen("a", INT_MAX) } },
        { { "caf\xe9 \xff.pl:3" }, {}, Request::Start, { FileToOpen("caf\xe9 \xff.pl", 3) } },
        { { "+x" }, {}, Request::Start, { FileToOpen("+x") } },
        { { "--", "--help", "-x" }, {}, Request::Start, { FileToOpen("--help"), FileToOpen("-x") } },
        { { "--new-instance", "a" }, {}, Request::Start, { FileToOpen("a") }, true },
        { { "a", "--new-instance" }, {}, Request::Start, { FileToOpen("a") }, true },
        { { "--help" }, {}, Request::Help, {} },
        { { "a", "--version" }, {}, Request::Version, {} },
        { { "--version", "--help" }, {}, Request::Help, {} },
    };
    // clang-format on
    for (const auto& c : cases) {
        // All rows fail on the same source lines, so each message carries the arguments to tell
        // which row it was.
        const std::string shown = testing::PrintToString(c.arguments);
        // The parser asks this callback whether a path exists, which lets a row set up any mix of
        // names without making files.
        const CommandLine line = parseCommandLine(c.arguments, [&](const std::string& path) { return c.existing.contains(path); });
        EXPECT_EQ(line.request, c.request) << shown;
        EXPECT_EQ(line.files, c.files) << shown;
        EXPECT_EQ(line.newInstance, c.newInstance) << shown;
    }
}

TEST(CommandLine, WhatItDoesNotKnowIsWrongAndSaysWhy)
{
    const struct {
        std::vector<std::string> arguments;
        // The whole message, compared exactly. An unknown option is named without its dashes,
        // while an option given a value it does not take keeps them.
        std::string problem;
    } cases[] = {
        { { "--bogus", "a.html" }, "Unknown option 'bogus'." },
        { { "a.html", "-x" }, "Unknown option 'x'." },
        { { "--help=1" }, "Unexpected value after '--help'." },
        { { "--\xe9" }, "Unknown option '\xe9'." },
        { { "a.html", "+3" }, "+3 is not followed by a file" },
    };
    for (const auto& c : cases) {
        // No path exists here, so the verdict comes from the arguments alone.
        const CommandLine line = parseCommandLine(c.arguments, [](const std::string&) { return false; });
        EXPECT_EQ(line.request, Request::Wrong) << c.problem;
        EXPECT_EQ(line.problem, c.problem);
    }
}

TEST(CommandLine, TheVersionIsTheAboutBoxs) { EXPECT_EQ(kVersionLine, "Tintpad 1.00\n"); }

using OpenFilesTest = MainWindowTest;

TEST_F(OpenFilesTest, AFileThatDoesNotExistOpensAsANewDocumentThatSaveWrites)
{
    // Only names a path in the test's folder; the check for the file's absence further down relies
    // on nothing having been written.
    const QString path = pathOf("new.pl");
    form->OpenPaths({ path.toStdString() }, TMainForm::kAllFormats);

    TEditForm* document = form->ActiveDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(newlyShown().empty());
    EXPECT_EQ(document->Caption(), path);
    EXPECT_EQ(textOf(*document), "");
    EXPECT_FALSE(document->edit_hl->Model().DirtyFlag());
    // The language comes from the .pl name alone, as there is no content to go by.
    EXPECT_EQ(document->edit_hl->Model().HighLighter(), form->HighlighterOf(Language::Perl));
    EXPECT_FALSE(QFile::exists(path)) << "nothing is written before Save";

    type(*document, "print 1;");
    form->Save1Click();
    EXPECT_TRUE(newlyShown().empty()) << "no save dialog";
    // The typed text has no line break at its end, but the file gets one.
    EXPECT_EQ(readBytes(path), "print 1;\n");
    EXPECT_FALSE(document->edit_hl->Model().DirtyFlag());
}

// However the file is named again, its window comes to the front with its
// unsaved text, and no second window is made.
TEST_F(OpenFilesTest, AFileOpenAlreadyShowsItsWindowAgain)
{
    const QString path = writeFile("page.html", "<p>one</p>\n<p>two</p>\n");
    const QString other = writeFile("other.html", "x");
    const QString link = pathOf("link.html");
    // A real symbolic link, so its path differs from the first one in more than spelling and can
    // be matched only by following it.
    std::filesystem::create_symlink(path.toStdString(), link.toStdString());
    const struct {
        const char* way;
        // A std::function, because these lambdas capture the test's paths and form, which a plain
        // function pointer could not hold.
        std::function<void()> open;
    } cases[] = {
        { "the same path", [&] { form->OpenPaths({ path.toStdString() }, TMainForm::kAllFormats); } },
        { "another spelling", [&] { form->OpenPaths({ pathOf("sub/../page.html").toStdString() }, 1); } },
        { "a link to it", [&] { form->OpenPaths({ link.toStdString() }, 1); } },
        { "the open dialog", [&] {
             dialogs.answerFiles({ path }, TMainForm::kAllFormats);
             form->Open1Click();
         } },
        { "a drop", [&] {
             QMimeData files;
             files.setUrls({ QUrl::fromLocalFile(path) });
             // A drop is played as Qt delivers it, the enter event first. sendEvent runs the
             // handlers before it returns, so the events and `files` can live on the stack.
             QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(form.get(), &enter);
             QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(form.get(), &drop);
         } },
    };
    // The system can resolve "sub/../page.html" only if the folder "sub" is there.
    QDir().mkpath(pathOf("sub"));
    form->OpenPaths({ path.toStdString() }, TMainForm::kAllFormats);
    TEditForm* document = form->ActiveDocument();
    ASSERT_NE(document, nullptr);
    // Typed before the loop, so that any way of opening that reloaded the file would lose it and
    // be noticed.
    type(*document, "mine ");
    const std::string mine = textOf(*document);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // Puts another window in front, so that each way has to bring the first one back. From the
        // second round on other.html is open as well and is only shown again, which is why the
        // count stays at two.
        form->OpenPaths({ other.toStdString() }, TMainForm::kAllFormats);
        ASSERT_NE(form->ActiveDocument(), document);
        c.open();
        EXPECT_EQ(form->Documents().size(), 2u);
        EXPECT_EQ(form->ActiveDocument(), document);
        EXPECT_EQ(textOf(*document), mine);
        EXPECT_TRUE(document->edit_hl->Model().DirtyFlag());
    }
    form->OpenPaths({ FileToOpen(path.toStdString(), 2, 4) }, TMainForm::kAllFormats);
    EXPECT_EQ(panelTexts(*document)[0], "2:4") << "the line given moves the caret of the window shown";
}

TEST_F(OpenFilesTest, TheCaretGoesToTheLineAndColumnGivenWithinTheText)
{
    // Three lines of 5, 4 and 5 characters. Without a break at the end "gamma" is the last line,
    // so the clamped results below do not depend on how an empty line after it would count.
    const std::string path = writeFile("notes.html", "alpha\nbeta\ngamma").toStdString();
    const struct {
        // Zero stands for a number not given and leaves the caret at 1 in that direction.
        int line;
        int column;
        // The expected first status panel, counted from 1. A line past the end becomes the last,
        // so 9 gives 3. A column past the end lands just behind the last character: 99 on "beta"
        // gives 5, INT_MAX on "gamma" gives 6.
        const char* caret;
    } cases[] = {
        { 0, 0, "1:1" },
        { 2, 0, "2:1" },
        { 2, 3, "2:3" },
        { 0, 4, "1:4" },
        { 9, 0, "3:1" },
        { 2, 99, "2:5" },
        { INT_MAX, INT_MAX, "3:6" },
    };
    for (const auto& c : cases) {
        form->OpenPaths({ FileToOpen(path, c.line, c.column) }, TMainForm::kAllFormats);
        ASSERT_EQ(form->Documents().size(), 1u);
        EXPECT_EQ(panelTexts(*form->ActiveDocument())[0], c.caret) << c.line << ':' << c.column;
        // Closes the window so that the next round opens the file afresh, rather than moving the
        // caret of a window that is open already.
        form->ActiveDocument()->close();
        settle();
    }
}

TEST_F(OpenFilesTest, ALineFarDownComesIntoView)
{
    std::string text;
    for (int line = 1; line <= 500; ++line)
        text += "line " + std::to_string(line) + '\n';
    form->OpenPaths({ FileToOpen(writeFile("long.html", QByteArray::fromStdString(text)).toStdString(), 300) }, 1);

    const EditorModel& model = form->ActiveDocument()->edit_hl->Model();
    EXPECT_EQ(model.CaretLine(), 300);
    EXPECT_GT(model.TopLine(), 200);
    EXPECT_LE(model.TopLine(), 299);
}

} // namespace
