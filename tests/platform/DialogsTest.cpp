// The dialogs the program keeps between uses, run through the dialog service;
// and the scripted service that tests answer them with.

#include "Dialogs.h"
#include "QtDialogs.h"
#include "ScriptedDialogs.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Puts a ScriptedDialogs in place of the real dialog service, queues answers, runs dialogs and
// compares the record of what was shown. Answers must be queued before the dialog that takes them
// runs. The last tests turn to the scripted service itself, which must report a dialog without an
// answer and an answer without a dialog.
const QString kFilter = QStringLiteral("HTML|*.html;*.htm|Java|*.java|Perl|*.pl;*.pm");

TEST(Dialogs, ScriptedServiceStandsInWhileItLives)
{
    {
        ScriptedDialogs scripted;
        EXPECT_EQ(&dialogService(), &scripted);
    }
    // With the scripted service destroyed at the end of the block, the Qt one must be back in
    // force.
    EXPECT_NE(dynamic_cast<QtDialogService*>(&dialogService()), nullptr);
}

TEST(Dialogs, MessagesAreRecordedInOrderAndConfirmationsAnswered)
{
    ScriptedDialogs scripted;
    // Answers are taken in the order they are queued: the first question gets No, the second Yes.
    // Messages, beeps and errors take none.
    scripted.answerConfirm(ConfirmAnswer::No);
    scripted.answerConfirm(ConfirmAnswer::Yes);
    DialogService& service = dialogService();
    service.ShowMessage(QStringLiteral("Search string 'x' not found"));
    EXPECT_EQ(service.Confirm(QStringLiteral("Save changes to a.html?")), ConfirmAnswer::No);
    service.Beep();
    EXPECT_EQ(service.Confirm(QStringLiteral("Replace this occurrence?")), ConfirmAnswer::Yes);
    service.ShowError(QStringLiteral("Cannot open file a.html"));
    // The whole record is compared, so a missing, extra or misplaced dialog fails, as does any
    // field that differs from its default without being named here.
    EXPECT_EQ(scripted.shown(), (std::vector<ShownDialog> {
                                    { .kind = Shown::Message, .text = "Search string 'x' not found" },
                                    { .kind = Shown::Confirm, .text = "Save changes to a.html?" },
                                    { .kind = Shown::Beep },
                                    { .kind = Shown::Confirm, .text = "Replace this occurrence?" },
                                    { .kind = Shown::Error, .text = "Cannot open file a.html" },
                                }));
}

TEST(Dialogs, OpenDialogTakesTheChoiceAndPresetsItNextTime)
{
    ScriptedDialogs scripted;
    TOpenDialog dialog;
    dialog.Filter = kFilter;
    dialog.DefaultExt = QStringLiteral("html");
    dialog.AllowMultiSelect = true;
    const QStringList chosen { "/home/u/a.pl", "/home/u/b.pm" };
    // Filter indexes count from 1, so 3 is the Perl entry of kFilter, which fits the chosen files.
    scripted.answerFiles(chosen, 3);
    scripted.cancelFiles();

    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.Files, chosen);
    EXPECT_EQ(dialog.FileName, chosen.first());
    EXPECT_EQ(dialog.FilterIndex, 3);

    // A cancelled run returns false and must leave the earlier choice as it was.
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.Files, chosen);
    EXPECT_EQ(dialog.FilterIndex, 3);

    // The test never sets FilterIndex, so the 1 expected here is the dialog's own starting value.
    const ShownDialog first { .kind = Shown::Open, .filter = kFilter, .filterIndex = 1, .defaultExt = "html" };
    // The second showing differs only in what the first choice left behind: the filter index and
    // the first file name.
    ShownDialog second = first;
    second.filterIndex = 3;
    second.fileName = chosen.first();
    EXPECT_EQ(scripted.shown(), (std::vector<ShownDialog> { first, second }));
}

TEST(Dialogs, SaveDialogRunsAsASaveDialog)
{
    ScriptedDialogs scripted;
    TSaveDialog dialog;
    dialog.Filter = kFilter;
    dialog.FilterIndex = 2;
    dialog.FileName = QStringLiteral("/home/u/Untitled.java");
    scripted.answerFiles({ "/home/u/Main.java" }, 2);

    ASSERT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/home/u/Main.java"));
    EXPECT_EQ(scripted.shown(), (std::vector<ShownDialog> {
                                    { .kind = Shown::Save, .filter = kFilter, .filterIndex = 2, .fileName = "/home/u/Untitled.java" },
                                }));
}

TEST(Dialogs, PrintDialogSetsCopiesAndPrinterOrKeepsThemWhenCancelled)
{
    // The folder is removed with everything in it when the test ends.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
    ScriptedDialogs scripted;
    scripted.answerPrint(3, pdf);
    scripted.cancelPrint();
    TPrintDialog dialog;
    QPrinter printer;

    ASSERT_TRUE(dialog.Execute(nullptr, printer));
    EXPECT_EQ(dialog.Copies, 3);
    // Choosing a file path in the print dialog must reach the printer as PDF output to that path,
    // not just be remembered by the dialog.
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), pdf);

    EXPECT_FALSE(dialog.Execute(nullptr, printer));
    EXPECT_EQ(dialog.Copies, 3);
}

TEST(Dialogs, ScriptedServiceFailsOnADialogWithoutAnswer)
{
    // The macro demands exactly one failure containing the given text. The inner EXPECT_EQ must
    // therefore hold, which shows that an unanswered question also counts as Cancel.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs scripted;
            EXPECT_EQ(dialogService().Confirm(QStringLiteral("Save changes?")), ConfirmAnswer::Cancel);
        },
        "no answer queued for confirm \"Save changes?\"");
    // An open dialog without an answer behaves as if cancelled, besides reporting the failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs scripted;
            TOpenDialog dialog;
            EXPECT_FALSE(dialog.Execute(nullptr));
        },
        "no answer queued for open");
    // Without an answer the recovery offer falls back to Later, and the message lists the captions
    // that were offered.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs scripted;
            EXPECT_EQ(dialogService().OfferRecovery({ { .caption = "Untitled" } }), RecoveryAnswer::Later);
        },
        "no answer queued for recovery {\"Untitled\"");
}

TEST(Dialogs, ScriptedServiceFailsOnAnAnswerNotTaken)
{
    // The service is destroyed at the end of the inner block, still inside the macro, so a failure
    // reported by its destructor is caught here.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs scripted;
            scripted.answerConfirm(ConfirmAnswer::Yes);
        },
        "1 dialog answers were not taken");
}

} // namespace
