// Ctrl+End, Go to line or a scroll into lines whose range states are not
// known yet: they are worked out first, and Escape during that leaves the
// view where it was.

#include "CustomEditor.h"
#include "FullPassStates.h"
#include "JavaSyn.h"
#include "ProgressAtOnce.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 60000;
constexpr int kFarLine = 50000;

// A small editor over kLines lines of Java whose states past line 0 are not known yet.
class Document {
public:
    Document()
    {
        std::string text;
        for (int line = 0; line < kLines / 2; ++line)
            text += "/* a comment\n   over two lines */ int x = 1;\n";
        editor.resize(400, 200);
        editor.Model().SetHighLighter(&java);
        editor.Model().SetText(text);
    }

    TJavaSyn java;
    TCustomEditor editor;
};

class FarJump : public testing::Test, protected Document {
protected:
    void ctrlEnd() { QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier); }
    QScrollBar& bar() { return *editor.verticalScrollBar(); }

    const ProgressAtOnce atOnce;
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

// A click on the trough or the scroll bar's own menu (Bottom): the scroll is
// made once the event loop comes back, after the states. (The wheel takes the
// same way, but Qt moves the bar at most a page for each of its events.)
TEST_F(FarJump, AScrollFarPastTheStatesWorksThemOutFirst)
{
    const EditorModel& model = editor.Model();
    bar().setValue(kFarLine);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.TopLine(), kFarLine);
    EXPECT_EQ(bar().value(), kFarLine);
    EXPECT_GT(model.KnownStates(), kFarLine);
}

TEST_F(FarJump, EscapeDuringAFarScrollPutsTheBarBack)
{
    const EditorModel& model = editor.Model();
    bar().setValue(kFarLine);
    QCoreApplication::postEvent(&editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.TopLine(), 0);
    EXPECT_EQ(bar().value(), 0);
}

// Each move of the thumb past the states would wait for them: the view
// follows the thumb within reach and makes the far scroll once it is let go.
TEST_F(FarJump, ADraggedThumbScrollsFarOnceLetGo)
{
    const EditorModel& model = editor.Model();
    bar().setSliderDown(true);
    bar().setValue(100);
    EXPECT_EQ(model.TopLine(), 100);
    bar().setValue(kFarLine);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.TopLine(), 100);
    EXPECT_LT(model.KnownStates(), kFarLine);
    bar().setSliderDown(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.TopLine(), kFarLine);
    EXPECT_GT(model.KnownStates(), kFarLine);
}

// Counts the reports and cancels at report number `cancelAt` (from 1; 0: never).
class CancelAt final : public Progress {
public:
    explicit CancelAt(int cancelAt)
        : cancelAt_(cancelAt)
    {
    }
    void Report(std::uint64_t, std::uint64_t) override
    {
        if (++reports_ == cancelAt_)
            throw Cancelled();
    }
    int Reports() const { return reports_; }

private:
    int cancelAt_;
    int reports_ = 0;
};

struct Jump {
    const char* name;
    std::function<void(TCustomEditor&)> run;
};

const Jump kJumps[] = {
    { "CtrlEnd", [](TCustomEditor& e) { QTest::keyClick(&e, Qt::Key_End, Qt::ControlModifier); } },
    { "GoToLine", [](TCustomEditor& e) { e.MoveWithStates([&] { e.Model().SetCaret({ kFarLine, 0 }); }); } },
    { "Scroll", [](TCustomEditor& e) {
         e.verticalScrollBar()->setValue(kFarLine);
         QCoreApplication::processEvents();
     } },
};

enum class Point {
    First,
    Middle,
    Last,
};

struct Cancelling {
    Jump jump;
    Point at;
};

void PrintTo(const Cancelling& c, std::ostream* out)
{
    constexpr const char* kPoints[] = { "First", "Middle", "Last" };
    *out << c.jump.name << "At" << kPoints[static_cast<int>(c.at)] << "Report";
}

class FarJumpCancelled : public testing::TestWithParam<Cancelling> {
protected:
    // The jump's reports in a document of its own, run to the end.
    static int reportsOfTheJump()
    {
        Document whole;
        CancelAt counting(0);
        whole.editor.RunUnderProgress = [&](const QString&, const std::function<void(Progress&)>& work) { work(counting); };
        GetParam().jump.run(whole.editor);
        return counting.Reports();
    }
};

TEST_P(FarJumpCancelled, LeavesTheViewAndTheTextAsTheyWereAndTheStatesExact)
{
    const int reports = reportsOfTheJump();
    ASSERT_GE(reports, 3) << "too few reports to cancel between";
    const int at = GetParam().at == Point::First ? 1 : GetParam().at == Point::Middle ? reports / 2
                                                                                      : reports;
    Document cancelled;
    EditorModel& model = cancelled.editor.Model();
    model.Select({ 0, 2 }, { 1, 3 });
    const std::string text = model.Text();
    const int knownBefore = model.KnownStates();
    CancelAt cancelling(at);
    cancelled.editor.RunUnderProgress = [&](const QString&, const std::function<void(Progress&)>& work) { work(cancelling); };
    GetParam().jump.run(cancelled.editor);
    ASSERT_EQ(cancelling.Reports(), at) << "the jump was not cancelled";
    EXPECT_EQ(model.Anchor(), (TextPos { 0, 2 }));
    EXPECT_EQ(model.Caret(), (TextPos { 1, 3 }));
    EXPECT_EQ(model.TopLine(), 0);
    EXPECT_EQ(cancelled.editor.verticalScrollBar()->value(), 0);
    EXPECT_EQ(model.Text(), text);
    EXPECT_GT(model.KnownStates(), knownBefore) << "the states worked out before the cancel were dropped";
    EXPECT_TRUE(javaStatesAsAFullPassGives(model.Lines(), model.KnownStates()));
}

std::vector<Cancelling> everyJumpAtEveryPoint()
{
    std::vector<Cancelling> cases;
    for (const Jump& jump : kJumps)
        for (const Point at : { Point::First, Point::Middle, Point::Last })
            cases.push_back({ jump, at });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Jumps, FarJumpCancelled, testing::ValuesIn(everyJumpAtEveryPoint()), [](const auto& info) {
    std::ostringstream name;
    PrintTo(info.param, &name);
    return name.str();
});

} // namespace
