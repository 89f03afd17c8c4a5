// The range states the editor has not worked out yet are worked out between
// events, a slice at a time, once it has painted: by themselves to the end,
// exactly as a full pass gives them, and never ahead of a repaint already
// asked for.

#include "CustomEditor.h"
#include "FullPassStates.h"
#include "JavaSyn.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Runs the event loop until the editor's viewport paints; how many lines had
// their states then.
class PaintSeen final : public QObject {
public:
    explicit PaintSeen(TCustomEditor& editor)
        : editor_(editor)
    {
        editor.viewport()->installEventFilter(this);
    }

    std::optional<int> KnownAtNextPaint()
    {
        knownAtPaint_.reset();
        QTimer::singleShot(kPatience, &loop_, &QEventLoop::quit);
        loop_.exec();
        return knownAtPaint_;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !knownAtPaint_) {
            knownAtPaint_ = editor_.Model().KnownStates();
            loop_.quit();
        }
        return false;
    }

private:
    static constexpr int kPatience = 60000; // ms: only a lost repaint takes it

    TCustomEditor& editor_;
    QEventLoop loop_;
    std::optional<int> knownAtPaint_;
};

class BackgroundStates : public testing::Test {
protected:
    void SetUp() override
    {
        // Far more lines than a slice works out, with comments over two lines.
        std::string text;
        for (int line = 0; line < 100000; ++line)
            text += "/* a comment\n   over two lines */ int x = 1;\n";
        editor.resize(400, 200);
        editor.Model().SetHighLighter(&java);
        editor.Model().SetText(text);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }

    static constexpr int kPatience = 60000; // ms: only a stuck pass takes it

    TJavaSyn java;
    TCustomEditor editor;
};

TEST_F(BackgroundStates, TheyCompleteByThemselvesAsAFullPassGivesThem)
{
    EditorModel& model = editor.Model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.KnownStates() > 1000; }, kPatience));
    ASSERT_FALSE(model.StatesKnown());
    // A comment opened while the pass runs changes the state of the next line.
    model.SetCaret({ 1, 0 });
    QTest::keyClick(&editor, Qt::Key_End);
    QTest::keyClicks(&editor, "/*");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.StatesKnown(); }, kPatience));
    EXPECT_TRUE(javaStatesAsAFullPassGives(model.Lines(), model.Lines().Count()));
}

TEST_F(BackgroundStates, ARepaintAskedForGoesBeforeTheNextSlice)
{
    EditorModel& model = editor.Model();
    PaintSeen seen(editor);
    for (int key = 0; key < 5; ++key) {
        QTest::keyClick(&editor, Qt::Key_X);
        const int known = model.KnownStates();
        const std::optional<int> knownAtPaint = seen.KnownAtNextPaint();
        ASSERT_TRUE(knownAtPaint) << "key " << key << " was never painted";
        EXPECT_EQ(*knownAtPaint, known) << "a slice ran before the repaint of key " << key;
    }
    EXPECT_FALSE(model.StatesKnown()) << "the pass ended before the keys: too few lines to tell";
}

} // namespace
