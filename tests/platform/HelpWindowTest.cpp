// The help window shows the page shipped in the resources, and there is one.

#include "HelpWindow.h"

#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

TEST(HelpWindow, ShowsTheHelpPageInOneWindow)
{
    THelpWindow& window = THelpWindow::Show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Tintpad Help");
    const QString page = window.Browser().document()->toPlainText();
    EXPECT_TRUE(page.contains("Find next")) << "the menu items";
    EXPECT_TRUE(page.contains("htmlcr.cfg")) << "where the colour styles live";

    window.close();
    EXPECT_EQ(&THelpWindow::Show(), &window);
    EXPECT_TRUE(window.isVisible());
    window.close();
}

} // namespace
