// Exit keeps every unsaved change in the documents' journals, and the next
// start offers them back: what each answer does, which changes are offered at
// all, and journals that cannot be read.

#include "MainWindowFixture.h"

#include "ChangeBar.h"
#include "FileIdentity.h"
#include "JournalStore.h"
#include "RecoveryCopy.h"
#include "Startup.h"

#include <QStatusBar>

#include <algorithm>
#include <chrono>

namespace {

// A document window as the user sees it: caption, text and the status bar
// (caret, modified mark, language, insert mode, encoding and line break).
struct Seen {
    QString caption;
    std::string text;
    QStringList panels;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << '{' << seen.caption.toStdString() << " \"" << seen.text << "\" " << seen.panels.join(" | ").toStdString() << '}';
}

bool byCaption(const Seen& a, const Seen& b) { return a.caption < b.caption; }

QStringList journalsIn(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.tpjournal*") }, QDir::Files, QDir::Name);
}

class HotExitTest : public MainWindowTest {
protected:
    // Only SyncAll and the store's end write anything: what is on disk right
    // after a command is what that command wrote.
    void createFormWritingOnlyWhenTold()
    {
        const JournalStore::Timing never { std::chrono::hours(1), std::chrono::hours(1) };
        form = std::make_unique<TMainForm>(std::make_unique<JournalStore>(recoveryFolder(), never));
        showForm();
    }

    // As the program starts with no files named; newlyShown() then gives what the start showed.
    void start()
    {
        newlyShown();
        form = startTintpad(QStringList());
    }

    // As start(), the recovery offer answered so.
    void startAnswering(RecoveryAnswer answer)
    {
        dialogs.answerRecovery(answer);
        start();
    }

    // The program's end after Exit: the windows go without a question.
    void end()
    {
        form.reset();
        settle();
    }

    // Two opened files (HTML, Perl with CR LF) and an Untitled one made Java, each edited.
    void editThreeDocuments()
    {
        form->OpenFiles({ writeFile("page.html", "<p>one</p>\n"), writeFile("run.pl", "print 1;\r\n") }, TMainForm::kAllFormats);
        for (TEditForm* document : form->Documents()) {
            QTest::keyClick(document->edit_hl, Qt::Key_End);
            type(*document, " edited");
        }
        type(newDocument(), "class A {}");
        form->java_hlClick();
    }

    std::vector<Seen> seenDocuments() const
    {
        std::vector<Seen> seen;
        for (const TEditForm* document : form->Documents())
            seen.push_back({ document->Caption(), textOf(*document), panelTexts(*document) });
        std::sort(seen.begin(), seen.end(), byCaption);
        return seen;
    }

    QStringList offeredCaptions()
    {
        QStringList captions;
        for (const ShownDialog& shown : newlyShown())
            if (shown.kind == Shown::Recovery)
                for (const RecoverableDocument& document : shown.documents)
                    captions << document.caption;
        captions.sort();
        return captions;
    }

    TEditForm& documentCaptioned(const QString& caption) const
    {
        for (TEditForm* document : form->Documents())
            if (document->Caption() == caption)
                return *document;
        ADD_FAILURE() << "no document " << caption.toStdString();
        return *form->Documents().front();
    }
};

// What is on disk at once after Exit, or after the session's end is told, is
// copied away, as a power cut then would leave it; the next start in that
// state folder recovers every document as it was.
TEST_F(HotExitTest, ExitAndTheSessionsEndKeepEveryDocumentAsTheNextStartRecoversIt)
{
    const struct {
        const char* way;
        void (*end)(TMainForm&);
        bool closedAfter; // as the session closes the window: no question either
    } ways[] = {
        { "Exit", [](TMainForm& form) { form.Exit1Click(); }, false },
        { "the session's end", [](TMainForm& form) { form.SessionEnding(); }, true },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        StateFolder running;
        createFormWritingOnlyWhenTold();
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        editThreeDocuments();
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
        const std::vector<Seen> expected = seenDocuments();
        ASSERT_EQ(expected.size(), 3u);
        newlyShown();

        way.end(*form);
        StateFolder afterPowerCut;
        QDir().mkpath(afterPowerCut.Recovery());
        for (const QString& name : journalsIn(running.Recovery()))
            ASSERT_TRUE(QFile::copy(running.Recovery() + u'/' + name, afterPowerCut.Recovery() + u'/' + name));
        if (way.closedAfter) {
            EXPECT_TRUE(form->close());
        }
        EXPECT_TRUE(newlyShown().empty()) << "no question";
        end();

        startAnswering(RecoveryAnswer::Recover);
        const std::vector<ShownDialog> shown = newlyShown();
        ASSERT_EQ(shown.size(), 1u);
        ASSERT_EQ(shown[0].kind, Shown::Recovery);
        std::vector<RecoverableDocument> rows = shown[0].documents;
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.caption < b.caption; });
        ASSERT_EQ(rows.size(), 3u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].caption, expected[i].caption);
            EXPECT_FALSE(rows[i].fileChangedSince);
            EXPECT_TRUE(rows[i].changed >= before && rows[i].changed <= after) << rows[i].changed.toString().toStdString();
        }
        EXPECT_EQ(seenDocuments(), expected);
        end();
    }
}

TEST_F(HotExitTest, LaterKeepsTheJournalsForTheNextStartAndDiscardRemovesThem)
{
    type(newDocument(), "kept");
    end();

    startAnswering(RecoveryAnswer::Later);
    EXPECT_EQ(offeredCaptions(), QStringList { "Untitled" });
    EXPECT_TRUE(form->Documents().empty());
    EXPECT_EQ(journalsIn(state.Recovery()).size(), 1u);
    end();

    startAnswering(RecoveryAnswer::Discard);
    EXPECT_EQ(offeredCaptions(), QStringList { "Untitled" });
    EXPECT_TRUE(form->Documents().empty());
    EXPECT_TRUE(journalsIn(state.Recovery()).empty());
    end();

    start();
    EXPECT_TRUE(newlyShown().empty());
}

// The recovered document goes on in the journal it came from, until it is saved.
TEST_F(HotExitTest, ARecoveredDocumentKeepsItsLaterChangesUntilItIsSaved)
{
    type(newDocument(), "first");
    end();
    startAnswering(RecoveryAnswer::Recover);
    ASSERT_EQ(offeredCaptions(), QStringList { "Untitled" });
    TEditForm& recovered = *form->ActiveDocument();
    type(recovered, " second");
    end();

    startAnswering(RecoveryAnswer::Recover);
    ASSERT_EQ(offeredCaptions(), QStringList { "Untitled" });
    ASSERT_EQ(form->Documents().size(), 1u);
    EXPECT_EQ(textOf(*form->ActiveDocument()), "first second");
    EXPECT_EQ(journalsIn(state.Recovery()).size(), 1u);

    const QString saved = pathOf("saved.html");
    dialogs.answerFiles({ saved }, 1);
    form->Save1Click();
    EXPECT_EQ(readBytes(saved), "first second\n"); // a new document's lines end in a break
    form->Journals().SyncAll();
    EXPECT_TRUE(journalsIn(state.Recovery()).empty());
    end();
    start();
    EXPECT_TRUE(newlyShown().empty());
}

// Escape while the start finds journals and reads them back, at each of its
// reports in turn: no journal changes, none is set aside, and none but those
// read before the Escape is offered; the next start offers them all again.
TEST_F(HotExitTest, EscapeWhileChangesAreReadBackKeepsTheJournalsForTheNextStart)
{
    const ProgressAtOnce atOnce;
    QByteArray bytes;
    for (int i = 0; i < 12'000; ++i)
        bytes += QByteArray(999, 'x') + '\n'; // 12 MB, read in several pieces
    const QString large = writeFile("large.html", bytes);
    form->OpenFiles({ large }, 1);
    type(*form->ActiveDocument(), "y");
    type(newDocument(), "small");
    end();
    const auto journalBytes = [this] {
        std::vector<std::string> all;
        for (const QString& name : journalsIn(state.Recovery()))
            all.push_back(readBytes(state.Recovery() + u'/' + name));
        return all;
    };
    const std::vector<std::string> kept = journalBytes();
    ASSERT_EQ(kept.size(), 2u);
    const QStringList both { large, QStringLiteral("Untitled") };

    bool answerWaiting = false; // from a start that offered nothing
    for (int rounds = 0;; ++rounds) {
        SCOPED_TRACE("Escape at report " + std::to_string(rounds + 1));
        QObject receiver;
        postKeyAfter(rounds, &receiver, Qt::Key_Escape);
        if (!answerWaiting)
            dialogs.answerRecovery(RecoveryAnswer::Later);
        start();
        const QStringList offered = offeredCaptions();
        answerWaiting = offered.isEmpty();
        EXPECT_EQ(journalBytes(), kept);
        EXPECT_TRUE(journalsIn(state.Recovery()).filter(QStringLiteral(".broken")).isEmpty());
        EXPECT_FALSE(form->statusBar()->isVisible());
        end();
        if (offered == both) { // the work ended before the Escape came
            EXPECT_GT(rounds, 2) << "it reports while it finds and while it reads back";
            break;
        }
        EXPECT_LE(offered.size(), 1);
        ASSERT_LT(rounds, 100);
    }
    EXPECT_TRUE(std::ranges::none_of(dialogs.shown(), [](const ShownDialog& shown) { return shown.kind == Shown::Error; }));
    startAnswering(RecoveryAnswer::Recover);
    EXPECT_EQ(offeredCaptions(), both);
    EXPECT_TRUE(textOf(documentCaptioned(large)) == "y" + bytes.chopped(1).toStdString());
    EXPECT_EQ(textOf(documentCaptioned(QStringLiteral("Untitled"))), "small");
}

// Closed with No, saved, or closed unmodified: nothing is kept; only the
// document left open with its changes is offered.
TEST_F(HotExitTest, OnlyTheChangesLeftOpenAtExitAreOffered)
{
    const QString dropped = writeFile("dropped.html", "a");
    const QString saved = writeFile("saved.html", "b");
    const QString untouched = writeFile("untouched.html", "c");
    form->OpenFiles({ dropped, saved, untouched }, 1);
    type(documentCaptioned(dropped), "x");
    type(documentCaptioned(saved), "y");
    type(newDocument(), "open");

    form->Area().setActiveSubWindow(&documentCaptioned(dropped));
    dialogs.answerConfirm(ConfirmAnswer::No);
    form->Close1Click();
    form->Area().setActiveSubWindow(&documentCaptioned(saved));
    form->Save1Click();
    form->Area().setActiveSubWindow(&documentCaptioned(untouched));
    form->Close1Click();
    settle();
    ASSERT_EQ(form->Documents().size(), 2u);
    end();

    startAnswering(RecoveryAnswer::Recover);
    EXPECT_EQ(offeredCaptions(), QStringList { "Untitled" });

    // Closing the main window with No for it drops it too.
    dialogs.answerConfirm(ConfirmAnswer::No);
    EXPECT_TRUE(form->close());
    end();
    start();
    EXPECT_TRUE(newlyShown().empty());
    EXPECT_TRUE(journalsIn(state.Recovery()).empty());
}

TEST_F(HotExitTest, JournalsThatCannotBeReadAreKeptAsideAndSaidOnceAndTheOthersOffered)
{
    type(newDocument(), "good");
    end();
    const QString torn = state.Recovery() + QStringLiteral("/torn.tpjournal");
    const QString empty = state.Recovery() + QStringLiteral("/empty.tpjournal");
    writeFile("torn", "Tintpad journal\n\x01");
    ASSERT_TRUE(QFile::copy(pathOf("torn"), torn));
    QFile(empty).open(QIODevice::WriteOnly);

    startAnswering(RecoveryAnswer::Later);
    const std::vector<ShownDialog> shown = newlyShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, Shown::Error);
    for (const QString& file : { torn, empty })
        EXPECT_TRUE(shown[0].text.contains(file + ".broken")) << shown[0].text.toStdString();
    EXPECT_EQ(shown[1].kind, Shown::Recovery);
    EXPECT_EQ(shown[1].documents.size(), 1u);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(QFile::exists(torn + ".broken"));
    EXPECT_TRUE(QFile::exists(empty + ".broken"));
    EXPECT_FALSE(QFile::exists(torn));
    end();

    startAnswering(RecoveryAnswer::Later);
    EXPECT_EQ(offeredCaptions(), QStringList { "Untitled" }); // and no message again
}

// The text is the user's; the caption says the file is another now, and the
// document still knows the file its changes were made to, so that saving asks.
TEST_F(HotExitTest, ARecoveredDocumentWhoseFileChangedSinceSaysSo)
{
    const QString path = writeFile("page.html", "<p>one</p>");
    form->OpenFiles({ path }, 1);
    QTest::keyClick(form->ActiveDocument()->edit_hl, Qt::Key_End);
    type(*form->ActiveDocument(), " mine");
    end();
    writeFile("page.html", "<p>theirs</p>");

    startAnswering(RecoveryAnswer::Recover);
    const std::vector<ShownDialog> shown = newlyShown();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].documents.size(), 1u);
    EXPECT_TRUE(shown[0].documents[0].fileChangedSince);
    TEditForm& document = *form->ActiveDocument();
    EXPECT_EQ(document.Caption(), path + " (changed on disk)");
    EXPECT_EQ(textOf(document), "<p>one</p> mine");
    EXPECT_EQ(document.Panels[1]->text(), "Modified");
    ASSERT_TRUE(document.edit_hl->Model().DiskIdentity());
    EXPECT_EQ(document.edit_hl->Model().DiskIdentity()->hash, contentHash("<p>one</p>"));
}

// A start that names a file with unsaved changes kept shows it once, with the changes.
TEST_F(HotExitTest, AFileTheCommandLineOpensAsWellIsShownOnceWithItsChanges)
{
    const QString path = writeFile("page.html", "<p>one</p>");
    form->OpenFiles({ path }, 1);
    type(*form->ActiveDocument(), "mine ");
    end();

    newlyShown();
    dialogs.answerRecovery(RecoveryAnswer::Recover);
    form = startTintpad(QStringList { path });
    settle();
    ASSERT_EQ(form->Documents().size(), 1u);
    EXPECT_EQ(textOf(*form->ActiveDocument()), "mine <p>one</p>");
    EXPECT_EQ(form->ActiveDocument()->Panels[1]->text(), "Modified");
}

// An opened file is the journal's base: one typed character does not copy
// the document into its journal.
TEST_F(HotExitTest, OneCharacterTypedIntoALargeOpenedFileKeepsItsJournalSmall)
{
    const QByteArray line(99, 'x');
    QByteArray bytes;
    for (int i = 0; i < 60'000; ++i)
        bytes += line + '\n'; // 6 MB
    form->OpenFiles({ writeFile("large.html", bytes) }, 1);
    type(*form->ActiveDocument(), "y");
    form->Journals().SyncAll();
    const QStringList journals = journalsIn(state.Recovery());
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_LT(QFileInfo(state.Recovery() + u'/' + journals[0]).size(), 4096);
}

// A large document's journal rests on its file until another program changes
// the file under the unsaved text: from then on the journal holds the whole
// text, so that a later change of the file cannot take the edits with it.
TEST_F(HotExitTest, ALargeDocumentWhoseFileChangedUnderItsEditsIsRecoveredWhole)
{
    QByteArray bytes;
    for (int i = 0; i < 60'000; ++i)
        bytes += QByteArray(99, 'x') + '\n'; // 6 MB
    const QString path = writeFile("large.html", bytes);
    form->OpenFiles({ path }, 1);
    TEditForm& document = *form->ActiveDocument();
    type(document, "y");
    writeFile("large.html", "theirs");
    document.FormActivate();
    ASSERT_TRUE(document.FileChangeBar->isVisible());
    end();
    writeFile("large.html", "theirs again");

    startAnswering(RecoveryAnswer::Recover);
    ASSERT_EQ(form->Documents().size(), 1u);
    EXPECT_EQ(textOf(*form->ActiveDocument()), "y" + std::string(bytes.constData(), static_cast<std::size_t>(bytes.size() - 1)));
}

TEST_F(HotExitTest, AJournalThatCannotBeWrittenIsSaidInItsDocumentsStatusBar)
{
    const QString notAFolder = writeFile("not a folder", "");
    form = std::make_unique<TMainForm>(std::make_unique<JournalStore>(notAFolder.toStdString()));
    showForm();
    TEditForm& document = newDocument();
    type(document, "x");
    form->Journals().SyncAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(document.StatusBar->currentMessage().startsWith("Unsaved changes are no longer kept for recovery: "))
        << document.StatusBar->currentMessage().toStdString();
    EXPECT_EQ(textOf(document), "x");
    EXPECT_EQ(document.Panels[1]->text(), "Modified");
}

} // namespace
