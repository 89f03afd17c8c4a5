// A jump far down a text whose range states are not worked out yet (Ctrl+End
// right after opening a large file): the paint would wait for them with
// nothing shown, so they are worked out first, with a progress.

#include "CustomEditor.h"
#include "StatusProgress.h"

#include <algorithm>
#include <chrono>

namespace {

const QString kColouring = QStringLiteral("Colouring");

// Fewer lines than this take a few milliseconds: the paint works them out.
constexpr int kLinesForProgress = 20000;
constexpr std::chrono::milliseconds kSlice { 16 };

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

void TCustomEditor::MoveWithStates(const std::function<void()>& move)
{
    const ViewPlace before = placeOf(model_);
    move();
    const int needed = std::min(model_.TopLine() + visibleLines() + 1, model_.Lines().Count());
    const int from = model_.KnownStates();
    if (needed - from < kLinesForProgress)
        return;
    const ViewPlace after = placeOf(model_);
    moveTo(model_, before);
    try {
        StatusProgress progress(*this, kColouring);
        while (model_.KnownStates() < needed) {
            model_.AdvanceStates(std::chrono::steady_clock::now() + kSlice);
            progress.Report(static_cast<std::uint64_t>(std::min(model_.KnownStates(), needed) - from), static_cast<std::uint64_t>(needed - from));
        }
    } catch (const Cancelled&) {
        return; // the view stays where it was
    }
    moveTo(model_, after);
}
