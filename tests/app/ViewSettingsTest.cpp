// Line numbers and the font are the same for every document and kept in the
// per-user settings; the zoom keys act on the active document alone.

#include "MainWindowFixture.h"

namespace {

// Each test changes a setting through the main window or a key press, then reads the result back
// from the editors. The first two tests go on to restart() and read it again from a window that
// never saw the change. The zoom test instead keeps two documents open and compares the one that
// gets the keys with the one that doesn't.
class ViewSettings : public MainWindowTest {
protected:
    // The window closed and a new one made, as the next start makes it.
    void restart()
    {
        // The old window has to be gone before createForm(), or the new one's state would prove
        // nothing about what was kept.
        form->close();
        form.reset();
        settle();
        createForm();
    }

    static QFont chosenFont()
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(17);
        return font;
    }
};

TEST_F(ViewSettings, LineNumbersAreOnByDefaultAndTheChoiceReachesEveryDocumentAndTheNextStart)
{
    TEditForm& first = newDocument();
    EXPECT_TRUE(form->LineNumbers1->isChecked());
    EXPECT_TRUE(first.edit_hl->LineNumbers());

    TEditForm& second = newDocument();
    form->LineNumbers1->trigger();
    EXPECT_FALSE(first.edit_hl->LineNumbers());
    EXPECT_FALSE(second.edit_hl->LineNumbers());
    // Opened after the switch, so it covers later documents, where first and second cover those
    // already open.
    EXPECT_FALSE(newDocument().edit_hl->LineNumbers());

    restart();
    EXPECT_FALSE(form->LineNumbers1->isChecked());
    EXPECT_FALSE(newDocument().edit_hl->LineNumbers());
}

TEST_F(ViewSettings, TheChosenFontReachesEveryDocumentAndTheNextStart)
{
    TEditForm& first = newDocument();
    TEditForm& second = newDocument();
    form->SetEditorFont(chosenFont());
    for (TEditForm* document : { &first, &second, &newDocument() }) {
        EXPECT_EQ(document->edit_hl->font(), chosenFont());
        EXPECT_EQ(document->edit_hl->ShownPointSize(), 17);
    }

    restart();
    EXPECT_EQ(form->EditorFont(), chosenFont());
    EXPECT_EQ(newDocument().edit_hl->font(), chosenFont());
}

TEST_F(ViewSettings, ZoomKeysActOnTheActiveDocumentOnly)
{
    form->SetEditorFont(chosenFont());
    TEditForm& other = newDocument();
    TEditForm& active = newDocument();
    // The rows build on each other, each starting from the size the last one left: 17, 18, 19, 18,
    // then Ctrl+0 back to 17.
    const struct {
        QKeyCombination key;
        qreal shown;
    } cases[] = {
        { Qt::CTRL | Qt::Key_Plus, 18 },
        { Qt::CTRL | Qt::Key_Equal, 19 },
        { Qt::CTRL | Qt::Key_Minus, 18 },
        { Qt::CTRL | Qt::Key_0, 17 },
    };
    for (const auto& c : cases) {
        QTest::keyClick(active.edit_hl, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(active.edit_hl->ShownPointSize(), c.shown) << QKeySequence(c.key).toString().toStdString();
    }
    // Zoomed to 18 again, so the checks below can tell the shown size from font(), which stays at
    // 17 points.
    QTest::keyClick(active.edit_hl, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(other.edit_hl->ShownPointSize(), 17);
    EXPECT_EQ(active.edit_hl->font(), chosenFont()); // what printing uses
}

} // namespace
