// Tab moves the focus between widgets unless the editor wants tabs.

#include "CustomEditor.h"
#include "MarkedText.h"
#include "ShownEditor.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Needs two editors in one window, so that Tab has somewhere to send the focus. The first press
// checks both halves of the rule: the focus reaches `second`, and no tab character lands in the
// text.
TEST(EditorInputTabs, TabMovesTheFocusOnUnlessTheEditorWantsTabs)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new TCustomEditor;
    auto* second = new TCustomEditor;
    layout->addWidget(first);
    layout->addWidget(second);
    window.resize(400, 400);
    window.show();
    window.activateWindow();
    // Only a widget in an active window can hold the focus, so nothing below means anything until
    // this succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    loadMarked(first->Model(), "a|b");
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(marked(first->Model()), "a|b");

    first->Model().SetWantTabs(true);
    // The caret stands at column 1, so seven spaces bring it to 8.
    const std::pair<unsigned, const char*> cases[] = { { 0u, "a\t|b" }, { eoTabsToSpaces, "a"
                                                                                          "       "
                                                                                          "|b" } }; // spaces to column 8
    for (const auto& [options, after] : cases) {
        first->Model().SetOptions(options);
        loadMarked(first->Model(), "a|b");
        // The first Tab left the focus on `second`; without this the check after the key would
        // fail.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        EXPECT_TRUE(first->hasFocus()) << options;
        EXPECT_EQ(marked(first->Model()), after);
    }
}

} // namespace

namespace {

// With tabs wanted, Tab indents a selection of several lines and Shift+Tab
// unindents it, or the caret's line; Ctrl+] and Ctrl+Shift+] go and select
// to the partner bracket.
using EditorKeys = ShownEditor;

TEST_F(EditorKeys, TabShiftTabAndBracketKeys)
{
    editor.Model().SetWantTabs(true);
    editor.Model().SetOptions(eoTabsToSpaces);
    // Unindenting takes up to eight blanks: the second row's "  cd" has two and loses just those.
    // Qt reports Shift+Tab as Key_Backtab, and Shift+] as the brace it types. Going to the partner
    // stops before it, selecting includes it.
    const struct {
        const char* before;
        QKeyCombination key;
        const char* after;
    } cases[] = {
        { "^ab\ncd|", Qt::Key_Tab, "^        ab\n        cd|" },
        { "^        ab\n  cd|", QKeyCombination(kShift, Qt::Key_Backtab), "^ab\ncd|" },
        { "        a|b", QKeyCombination(kShift, Qt::Key_Backtab), "a|b" },
        { "|(a\nb)", QKeyCombination(kCtrl, Qt::Key_BracketRight), "(a\nb|)" },
        { "|(a\nb)", QKeyCombination(kCtrlShift, Qt::Key_BraceRight), "^(a\nb)|" },
    };
    for (const auto& c : cases) {
        loadMarked(editor.Model(), c.before);
        press(editor, c.key);
        EXPECT_EQ(marked(editor.Model()), c.after) << c.before;
        EXPECT_TRUE(editor.hasFocus()) << c.before;
    }
}

} // namespace
