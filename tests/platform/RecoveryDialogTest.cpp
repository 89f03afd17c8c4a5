// The offer of unsaved changes from an earlier run, set up and answered
// without waiting on it: what each row shows, and what each key and button gives.

#include "RecoveryDialog.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Builds the recovery dialog from two made-up documents, reads its list cell by cell, then answers
// a new dialog once for each way of leaving it. rowOf and buttonOf look into the widgets from
// outside, buttonOf by exact caption, so the captions with their ampersands are part of what is
// checked. An answer is read from Answer() after the dialog has hidden itself.
const QDateTime kMorning(QDate(2026, 3, 1), QTime(9, 30));
const QDateTime kEvening(QDate(2026, 3, 1), QTime(21, 5));

// The second entry leaves fileChangedSince out, so one row must show the note and the other an
// empty cell.
const std::vector<RecoverableDocument> kDocuments = {
    { .caption = "/home/u/page.html", .changed = kMorning, .fileChangedSince = true },
    { .caption = "Untitled", .changed = kEvening },
};

QStringList rowOf(const QTreeWidget& list, int row)
{
    QStringList cells;
    for (int column = 0; column < list.columnCount(); ++column)
        cells << list.topLevelItem(row)->text(column);
    return cells;
}

QPushButton* buttonOf(const RecoveryDialog& dialog, const QString& caption)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    // A missing caption gives null, which the answering test rules out before its cases click the
    // buttons.
    return nullptr;
}

TEST(RecoveryDialog, ListsEachDocumentWithItsLastChangeAndWhetherItsFileChangedSince)
{
    const RecoveryDialog dialog(kDocuments, nullptr);
    const QTreeWidget& list = dialog.List();
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(rowOf(list, 0), QStringList({ "/home/u/page.html", RecoveryDialog::ShownTime(kMorning), "changed since" }));
    EXPECT_EQ(rowOf(list, 1), QStringList({ "Untitled", RecoveryDialog::ShownTime(kEvening), "" }));
    // The rows above are compared with ShownTime's own output, so they would match even if it gave
    // nothing useful. This looks at the text itself: 21:05 must show its 21, which a 12-hour clock
    // would turn into 9.
    EXPECT_TRUE(RecoveryDialog::ShownTime(kEvening).contains("21")) << RecoveryDialog::ShownTime(kEvening).toStdString();
}

TEST(RecoveryDialog, EnterRecoversEscapeAndClosingWaitForLaterAndEachButtonGivesItsAnswer)
{
    const struct {
        const char* way;
        std::function<void(RecoveryDialog&)> answer;
        RecoveryAnswer expected;
    } cases[] = {
        { "Enter", [](RecoveryDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); }, RecoveryAnswer::Recover },
        { "Escape", [](RecoveryDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, RecoveryAnswer::Later },
        { "closed", [](RecoveryDialog& dialog) { dialog.close(); }, RecoveryAnswer::Later },
        { "Recover", [](RecoveryDialog& dialog) { buttonOf(dialog, "&Recover")->click(); }, RecoveryAnswer::Recover },
        { "Discard", [](RecoveryDialog& dialog) { buttonOf(dialog, "&Discard")->click(); }, RecoveryAnswer::Discard },
        { "Later", [](RecoveryDialog& dialog) { buttonOf(dialog, "&Later")->click(); }, RecoveryAnswer::Later },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // Each way gets a new dialog, so no answer can be left over from the case before.
        RecoveryDialog dialog(kDocuments, nullptr);
        for (const char* caption : { "&Recover", "&Discard", "&Later" })
            ASSERT_NE(buttonOf(dialog, caption), nullptr) << caption;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        c.answer(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Answer(), c.expected);
    }
}

} // namespace
