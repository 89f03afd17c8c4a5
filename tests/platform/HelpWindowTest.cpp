// The help window shows the page shipped in the resources; its owner has one,
// which opens over the owner and on its screen.

#include "HelpWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(HelpWindow, ShowsTheHelpPageInOneWindow)
{
    QWidget owner;
    const QWidget content(&owner);
    THelpWindow& window = THelpWindow::Show(owner);
    EXPECT_NE(&window, &content);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Tintpad Help");
    const QString page = window.Browser().document()->toPlainText();
    EXPECT_TRUE(page.contains("Find next")) << "the menu items";
    EXPECT_TRUE(page.contains("htmlcr.cfg")) << "where the colour styles live";

    window.close();
    EXPECT_EQ(&THelpWindow::Show(owner), &window);
    EXPECT_TRUE(window.isVisible());
    window.close();
}

// Wherever the owner is, the help lies on the screen and over the owner.
TEST(HelpWindow, OpensOverItsOwnerOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        QPoint ownerAt;
    } cases[] = {
        { "top left", area.topLeft() },
        { "bottom right", area.bottomRight() - QPoint(200, 150) },
        { "centre", area.center() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        owner.setGeometry(QRect(c.ownerAt, QSize(180, 120)));
        owner.show();
        const THelpWindow& window = THelpWindow::Show(owner);
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x' << frame.height();
        EXPECT_TRUE(frame.contains(owner.frameGeometry().center()));
    }
}

// A window of its own that goes with its owner.
TEST(HelpWindow, IsDestroyedWithItsOwner)
{
    auto owner = std::make_unique<QWidget>();
    const QPointer<THelpWindow> window = &THelpWindow::Show(*owner);
    EXPECT_TRUE(window->isWindow());
    owner.reset();
    EXPECT_TRUE(window.isNull());
}

} // namespace
