// The recent files: the list's order, limit and repeats, the entries of files
// that are gone, the list in the settings, and the File menu's submenu.

#include "RecentFiles.h"
#include "MainWindowFixture.h"

#include <QMenu>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

// "/1" to "/n", the order they were added in.
Paths numbered(int from, int to)
{
    // Both ends are included: numbered(2, 11) gives ten paths, "/2" to "/11". A "from" above "to"
    // gives an empty list.
    Paths paths;
    for (int i = from; i <= to; ++i)
        paths.push_back('/' + std::to_string(i));
    return paths;
}

// The list is taken by value, so the caller's own stays in the order it was added; the expected
// lists need the newest first.
Paths reversed(Paths paths)
{
    std::ranges::reverse(paths);
    return paths;
}

// Lets a case join two lists in one expression: numbered(1, 10) + Paths { "/1" } is eleven steps,
// the last a repeat of the first.
Paths operator+(Paths first, const Paths& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

TEST(RecentFilesList, KeepsTheLastTenMostRecentFirstWithoutRepeats)
{
    const std::string clear; // a step that clears the list
    // clang-format off
    const struct {
        // The steps are added in the order written, the expected list is read newest first. "/1"
        // to "/11" leaves "/11" down to "/2"; "/1" again after ten gives "/1", then "/10" down to
        // "/2", still ten.
        const char* name;
        Paths steps;
        Paths expected;
    } cases[] = {
        { "none", {}, {} },
        { "most recent first", { "/a", "/b", "/c" }, { "/c", "/b", "/a" } },
        { "a repeat moves to the front", { "/a", "/b", "/c", "/a" }, { "/a", "/c", "/b" } },
        { "the first again", { "/a", "/b", "/b" }, { "/b", "/a" } },
        { "names are told apart by their bytes", { "/a", "/A", "/a " }, { "/a ", "/A", "/a" } },
        { "ten", numbered(1, 10), reversed(numbered(1, 10)) },
        { "the eleventh drops the oldest", numbered(1, 11), reversed(numbered(2, 11)) },
        { "a repeat at the limit drops none", numbered(1, 10) + Paths { "/1" }, Paths { "/1" } + reversed(numbered(2, 10)) },
        { "cleared", { "/a", "/b", clear }, {} },
        { "added after clearing", { "/a", "/b", clear, "/c", "/a" }, { "/a", "/c" } },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, so that no path is carried over from the case before.
        RecentFiles recent;
        for (const std::string& step : c.steps)
            step.empty() ? recent.Clear() : recent.Add(step);
        EXPECT_EQ(recent.Paths(), c.expected);
    }
}

// Both menu helpers emit aboutToShow before they read the submenu. That runs what is connected to
// the signal, as opening the menu would, without a popup on the screen.
class RecentFilesTest : public MainWindowTest {
protected:
    // The submenu as it shows when opened: captions, "-" for a separator, and
    // "(greyed)" after a disabled item.
    QStringList recentMenu() const
    {
        emit form->Recentfiles1->aboutToShow();
        QStringList shown;
        for (const QAction* item : form->Recentfiles1->actions()) {
            // Hidden items take no row here, while recentEntry counts them: the two agree on an
            // index only as long as no hidden item stands before it.
            if (!item->isVisible())
                continue;
            const QString caption = item->isSeparator() ? QStringLiteral("-") : shownCaption(item->text());
            shown << (item->isEnabled() ? caption : caption + QStringLiteral(" (greyed)"));
        }
        return shown;
    }

    // The index starts at 0, so entry number 1 is index 0. The action belongs to the menu: ask for
    // it again once the list has changed instead of keeping the pointer.
    QAction* recentEntry(qsizetype index) const
    {
        emit form->Recentfiles1->aboutToShow();
        return form->Recentfiles1->actions().at(index);
    }

    // The path is put in last, so that a "%1" inside it is not taken for a place to fill.
    static QString entry(int number, const QString& path) { return QStringLiteral("%1 %2").arg(number).arg(path); }
};

TEST_F(RecentFilesTest, EntriesAreNumberedWithAccessDigitsAndGoneFilesGreyed)
{
    // Eight numbered files, then gone.html, then R&D.java make exactly ten. Newest first, R&D.java
    // is at index 0, gone.html at 1 and 1.pl at 9, whose access digit is 0 because the tenth has
    // no single digit of its own.
    RecentFiles recent;
    for (int i = 1; i <= 8; ++i)
        recent.Add(writeFile(QStringLiteral("%1.pl").arg(i), "").toStdString());
    const std::string ampersand = writeFile("R&D.java", "").toStdString();
    // Only the name is made, no file is written under it: this is the one entry expected not to be
    // present.
    recent.Add(pathOf("gone.html").toStdString());
    recent.Add(ampersand);

    const std::vector<RecentFiles::Entry> entries = recent.Entries();
    // Stops here on a wrong count, as the indexes below would reach past the end.
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0].caption, "&1 " + pathOf("R&&D.java"));
    EXPECT_EQ(entries[1].caption, "&2 " + pathOf("gone.html"));
    EXPECT_EQ(entries[9].caption, "&0 " + pathOf("1.pl"));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        // The doubled "&" belongs to the caption alone; the path keeps the name as it was added.
        EXPECT_EQ(entries[i].path, recent.Paths()[i]);
        EXPECT_EQ(entries[i].present, i != 1);
    }
}

// Names are the system's bytes: not valid UTF-8, or holding what the settings
// file or a list would take apart.
TEST_F(RecentFilesTest, TheSettingsKeepEveryNameByteForByte)
{
    const Paths names = { "/tmp/latin1-\xe9t\xe9.pl", "/tmp/a,b;c=d \"e\".java", "/tmp/100%25 %.html",
        "/tmp/line\nbreak\\x.pl", "/tmp/#hash[1].pm" };
    RecentFiles recent;
    for (const std::string& name : names)
        recent.Add(name);
    ASSERT_TRUE(recent.Store());
    EXPECT_EQ(RecentFiles::Stored().Paths(), recent.Paths());

    // An empty list has to overwrite the stored one, or the five names above would be back at the
    // next start.
    recent.Clear();
    ASSERT_TRUE(recent.Store());
    EXPECT_EQ(RecentFiles::Stored().Paths(), Paths {});
}

TEST_F(RecentFilesTest, OpenedAndSavedFilesAreListedAndKeptForTheNextWindow)
{
    EXPECT_EQ(recentMenu(), QStringList { "Clear list (greyed)" });

    const QString java = writeFile("Main.java", "class Main {}");
    const QString perl = writeFile("tool.pl", "print 1;");
    form->OpenFiles({ java, perl }, 1);
    // Neither is listed: a file that is not there yet opens as a new document,
    // and a folder cannot be read.
    form->OpenFiles({ pathOf("new.html") }, 1);
    ASSERT_TRUE(QDir().mkpath(pathOf("folder.html")));
    form->OpenFiles({ pathOf("folder.html") }, 1);
    // The count covers both calls above, and asking for it takes the dialog off the record before
    // the save below.
    ASSERT_EQ(newlyShown().size(), 1u);
    const QString page = pathOf("page.html");
    newDocument();
    // The answer has to wait before the command runs, because the file dialog asks for it during
    // the click.
    dialogs.answerFiles({ page }, 1);
    form->SaveAs1Click();
    newlyShown();

    const QStringList listed = { entry(1, page), entry(2, perl), entry(3, java), "-", "Clear list" };
    ASSERT_EQ(recentMenu(), listed);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(accessLetters(recentEntry(i)->text()), QString::number(i + 1));

    // The first window goes and its pending events are run before the second is made, so what the
    // second lists can only come from what was kept.
    form.reset();
    settle();
    createForm();
    EXPECT_EQ(recentMenu(), listed);
}

TEST_F(RecentFilesTest, AnEntryOpensItsFileByExtensionAndAGoneOneIsGreyed)
{
    const QString java = writeFile("Main.java", "class Main {}");
    const QString perl = writeFile("tool.pl", "print 1;");
    form->OpenFiles({ java, perl }, 1);
    form->CloseAll1Click();
    settle();
    // Removed after it was opened: the entry stays in its place and is greyed, not dropped.
    ASSERT_TRUE(QFile::remove(perl));

    ASSERT_EQ(recentMenu(), (QStringList { entry(1, perl) + " (greyed)", entry(2, java), "-", "Clear list" }));
    recentEntry(1)->trigger();
    const TEditForm* document = form->ActiveDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Caption(), java);
    EXPECT_EQ(document->edit_hl->Model().HighLighter(), form->java_syn); // opened as HTML before
    EXPECT_EQ(textOf(*document), "class Main {}");
    EXPECT_EQ(recentMenu(), (QStringList { entry(1, java), entry(2, perl) + " (greyed)", "-", "Clear list" }));

    newDocument();
    // Two documents are open, the Java file and the new one. Opening the file a second time would
    // make three.
    recentEntry(0)->trigger(); // open already: its window comes back
    EXPECT_EQ(form->ActiveDocument(), document);
    EXPECT_EQ(form->Documents().size(), 2u);
    EXPECT_TRUE(newlyShown().empty());
}

TEST_F(RecentFilesTest, ClearListEmptiesTheMenuAndTheSettings)
{
    form->OpenFiles({ writeFile("a.html", "a") }, 1);
    // Three rows: the entry, the separator and "Clear list".
    ASSERT_EQ(recentMenu().size(), 3);
    form->Clearlist1->trigger();
    EXPECT_EQ(recentMenu(), QStringList { "Clear list (greyed)" });

    form.reset();
    settle();
    createForm();
    EXPECT_EQ(recentMenu(), QStringList { "Clear list (greyed)" });
}

} // namespace
