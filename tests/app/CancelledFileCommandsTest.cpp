// Escape while a file is read or written: an open takes its new window with
// it and opens no further file, a save keeps the old file and the document's
// changes, and neither shows an error box.

#include "MainWindowFixture.h"

#include <QDir>
#include <QStatusBar>

namespace {

class CancelledFileCommandsTest : public MainWindowTest {
protected:
    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    ProgressAtOnce atOnce;
};

TEST_F(CancelledFileCommandsTest, EscapeWhileOpeningClosesTheNewWindowAndOpensNoMore)
{
    const QString first = writeFile(QStringLiteral("first.html"), "<p>one</p>\n");
    const QString second = writeFile(QStringLiteral("second.html"), "<p>two</p>\n");
    TEditForm& open = newDocument();
    postKey(form.get(), Qt::Key_Escape);
    form->OpenFiles({ first, second }, TMainForm::kAllFormats);
    settle();
    EXPECT_EQ(form->Documents(), std::vector<TEditForm*> { &open });
    EXPECT_TRUE(newlyShown().empty()) << "no error box";
    EXPECT_FALSE(form->statusBar()->isVisible());
}

TEST_F(CancelledFileCommandsTest, EscapeWhileSavingKeepsTheOldFileAndTheChanges)
{
    const QString path = writeFile(QStringLiteral("page.html"), "<p>old</p>\n");
    form->OpenFiles({ path }, TMainForm::kAllFormats);
    TEditForm& document = *form->ActiveDocument();
    type(document, QStringLiteral("new "));
    postKey(form.get(), Qt::Key_Escape);
    form->Save1Click();
    EXPECT_EQ(readBytes(path), "<p>old</p>\n");
    EXPECT_EQ(filesInFolder(), QStringList { QStringLiteral("page.html") }) << "no new version left beside it";
    EXPECT_TRUE(document.edit_hl->Model().DirtyFlag());
    EXPECT_TRUE(newlyShown().empty()) << "no error box";
    EXPECT_EQ(document.StatusBar->currentMessage(), QStringLiteral("Saving cancelled: %1 is as it was").arg(path));
    form->Save1Click();
    EXPECT_EQ(readBytes(path), "new <p>old</p>\n") << "the next save writes";
}

} // namespace
