// A jump or a scroll far down a text whose range states are not worked out
// yet (Ctrl+End right after opening a large file, the scroll bar's thumb
// dragged to its end): the paint would wait for them with nothing shown, so
// they are worked out first, with a progress.

#include "CustomEditor.h"
#include "StatusProgress.h"

#include <QScrollBar>

#include <algorithm>

namespace {

const QString kColouring = QStringLiteral("Colouring");

// Fewer lines than this take a few milliseconds: the paint works them out.
constexpr int kLinesForProgress = 20000;

struct ViewPlace {
    TextPos anchor;
    TextPos caret;
    int topLine;
    Column leftColumn;
};

ViewPlace placeOf(const EditorModel& model) { return { model.Anchor(), model.Caret(), model.TopLine(), model.LeftColumn() }; }

void moveTo(EditorModel& model, const ViewPlace& place)
{
    model.Select(place.anchor, place.caret);
    model.ScrollTo(place.topLine, place.leftColumn);
}

} // namespace

void TCustomEditor::runUnderStatusProgress(const QString& what, const std::function<void(Progress&)>& work)
{
    StatusProgress progress(*this, what);
    work(progress);
}

// The lines a view from `topLine` shows, and the one below them that a paint reads.
int TCustomEditor::statesToShow(int topLine) const { return std::min(topLine + visibleLines() + 1, model_.Lines().Count()); }

bool TCustomEditor::farPastStates(int topLine) const { return statesToShow(topLine) - model_.KnownStates() >= kLinesForProgress; }

void TCustomEditor::MoveWithStates(const std::function<void()>& move)
{
    const ViewPlace before = placeOf(model_);
    move();
    if (!farPastStates(model_.TopLine()))
        return;
    const int needed = statesToShow(model_.TopLine());
    const ViewPlace after = placeOf(model_);
    moveTo(model_, before);
    try {
        RunUnderProgress(kColouring, [&](Progress& progress) {
            const int from = model_.KnownStates();
            for (int known = from; known < needed;) {
                known = std::min(known + kStepsPerReport, needed);
                model_.Lines().StartState(known - 1); // works out every state up to it
                progress.Report(static_cast<std::uint64_t>(known - from), static_cast<std::uint64_t>(needed - from));
            }
        });
    } catch (const Cancelled&) {
        return; // the view stays where it was
    }
    moveTo(model_, after);
}

// The view waits while the thumb is dragged past the states: each move would
// wait for them. The scroll is made once the thumb is let go.
void TCustomEditor::scrollFar()
{
    if (verticalScrollBar()->isSliderDown())
        return;
    const int top = verticalScrollBar()->value();
    const Column left = shownLeftColumn();
    // Cancelled, the model's update puts the bar back to the view.
    if (top != model_.TopLine())
        MoveWithStates([&] { model_.ScrollTo(top, left); });
}
