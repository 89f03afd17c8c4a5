// Long work as the user sees it: the bar in the main window's status bar once
// the work has run a while, Escape cancelling it, and every other input kept
// from the windows while it runs. The delay before the bar is set to nothing
// (or to more than any test takes), so that no test depends on timing.

#include "StatusProgress.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kNever = 24 * 60 * 60 * 1000; // longer than any test runs

class StatusProgressTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.setCentralWidget(field);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        field->setFocus();
        StatusProgress::SetShowAfter(0);
    }
    void TearDown() override { StatusProgress::SetShowAfter(StatusProgress::kShowAfter); }

    void post(int key, const QString& text = {}) const
    {
        QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    }

    QProgressBar* bar() const { return window.findChild<QProgressBar*>(); }

    QMainWindow window;
    QLineEdit* field = new QLineEdit; // the window's
};

TEST_F(StatusProgressTest, TheBarShowsHowFarTheWorkGotAndGoesWithIt)
{
    {
        StatusProgress progress(*field, QStringLiteral("Replacing"));
        progress.Report(250, 1000);
        ASSERT_NE(bar(), nullptr);
        EXPECT_TRUE(window.statusBar()->isVisible());
        EXPECT_EQ(bar()->value() * 4, bar()->maximum());
        EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Replacing (Esc cancels)"));
    }
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(window.statusBar()->currentMessage(), QString());
    EXPECT_FALSE(window.statusBar()->isVisible());
}

TEST_F(StatusProgressTest, EscapeCancelsAtTheNextReportAndTheKeysBeforeItAreDropped)
{
    {
        StatusProgress progress(*field, QStringLiteral("Searching"));
        post(Qt::Key_A, QStringLiteral("a"));
        post(Qt::Key_Escape);
        EXPECT_THROW(progress.Report(1, 2), Cancelled);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), QString());
}

TEST_F(StatusProgressTest, NoShortcutFiresWhileTheWorkRuns)
{
    int fired = 0;
    auto* save = new QAction(&window);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.addAction(save);
    QObject::connect(save, &QAction::triggered, [&] { ++fired; });
    {
        StatusProgress progress(*field, QStringLiteral("Saving"));
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        progress.Report(1, 2);
    }
    EXPECT_EQ(fired, 0);
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fired, 1) << "the shortcut works once the work is done";
}

// Short work costs no event processing: what the user does then waits for
// the event loop, and an Escape among it is an ordinary key again.
TEST_F(StatusProgressTest, WorkShorterThanTheDelayShowsNothingAndLeavesTheInputAlone)
{
    StatusProgress::SetShowAfter(kNever);
    {
        StatusProgress progress(*field, QStringLiteral("Opening"));
        post(Qt::Key_A, QStringLiteral("a"));
        post(Qt::Key_Escape);
        EXPECT_NO_THROW(progress.Report(1, 2));
        EXPECT_EQ(bar(), nullptr);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("a"));
}

} // namespace
