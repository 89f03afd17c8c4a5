// Ctrl+End into lines whose range states are not known yet: they are worked
// out first, and Escape during that leaves the view where it was.

#include "CustomEditor.h"
#include "JavaSyn.h"
#include "ProgressAtOnce.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class FarJump : public testing::Test {
protected:
    FarJump()
    {
        std::string text;
        for (int line = 0; line < kLines; ++line)
            text += "/* a comment\n   over two lines */ int x = 1;\n";
        editor.resize(400, 200);
        editor.Model().SetHighLighter(&java);
        editor.Model().SetText(text);
    }

    void ctrlEnd() { QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier); }

    static constexpr int kLines = 30000;
    const ProgressAtOnce atOnce;
    TJavaSyn java;
    TCustomEditor editor;
};

TEST_F(FarJump, WorksOutTheStatesBeforeItMoves)
{
    ctrlEnd();
    const EditorModel& model = editor.Model();
    EXPECT_EQ(model.Caret().line, model.Lines().Count() - 1);
    EXPECT_GT(model.TopLine(), 0);
    EXPECT_GE(model.KnownStates(), model.Lines().Count() - 1);
}

TEST_F(FarJump, EscapeLeavesTheViewWhereItWas)
{
    EditorModel& model = editor.Model();
    model.Select({ 0, 2 }, { 1, 3 });
    QCoreApplication::postEvent(&editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    ctrlEnd();
    EXPECT_EQ(model.Anchor(), (TextPos { 0, 2 }));
    EXPECT_EQ(model.Caret(), (TextPos { 1, 3 }));
    EXPECT_EQ(model.TopLine(), 0);
}

} // namespace
