// Tab moves the focus between widgets unless the editor wants tabs.

#include "CustomEditor.h"
#include "MarkedText.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

namespace {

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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    loadMarked(first->Model(), "a|b");
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(marked(first->Model()), "a|b");

    first->Model().SetWantTabs(true);
    const std::pair<unsigned, const char*> cases[] = { { 0u, "a\t|b" }, { eoTabsToSpaces, "a"
                                                                                          "       "
                                                                                          "|b" } }; // spaces to column 8
    for (const auto& [options, after] : cases) {
        first->Model().SetOptions(options);
        loadMarked(first->Model(), "a|b");
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        EXPECT_TRUE(first->hasFocus()) << options;
        EXPECT_EQ(marked(first->Model()), after);
    }
}

} // namespace
