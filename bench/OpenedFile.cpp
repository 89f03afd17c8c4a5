/*
 * Opens a file in a fresh main window and times its paints with a PaintWatch. One start time
 * serves both measures, and building and showing the window count in them. A paint that comes
 * before the opening has returned gives only the first time, and a second wait then gives the
 * whole one. Afterwards the same object serves the editor for further steps, such as the jump to
 * the end.
 */
#include "OpenedFile.h"

#include "CustomEditor.h"
#include "PaintWatch.h"
#include "edf.h"

#include <QTest>

#include <chrono>

namespace {

// Not an empty window waiting for its text.
bool showsText(const TCustomEditor& editor)
{
    const LineBuffer& lines = editor.Model().Lines();
    return lines.Count() > 1 || !lines.Line(0).empty();
}

} // namespace

std::unique_ptr<OpenedFile> OpenedFile::OpenAndPaint(PaintWatch& watch, const std::string& path)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point opened;
    std::unique_ptr<OpenedFile> file;
    const bool painted = watch.PaintAfter(
        [&] {
            file.reset(new OpenedFile);
            file->main_.show();
            file->main_.OpenPaths({ path }, TMainForm::kAllFormats);
            opened = Clock::now();
        },
        showsText);
    if (!painted || !file->main_.ActiveDocument())
        return nullptr;
    const auto secondsTo = [start](Clock::time_point end) { return std::chrono::duration<double>(end - start).count(); };
    file->firstPaint_ = secondsTo(watch.PaintedAt());
    // Painted while it was read: the whole text comes with the next paint.
    if (watch.PaintedAt() < opened && !watch.PaintAfter([] {}, showsText))
        return nullptr;
    // If the first paint ended after the opening, no second wait took place and both times are
    // equal.
    file->wholePaint_ = secondsTo(watch.PaintedAt());
    return file;
}

OpenedFile::~OpenedFile()
{
    // This body runs before main_ is destroyed, so the flag is down by the time the window goes.
    if (TEditForm* document = main_.ActiveDocument())
        document->edit_hl->Model().SetDirtyFlag(false);
}

TCustomEditor& OpenedFile::Editor() const { return *main_.ActiveDocument()->edit_hl; }

bool OpenedFile::GoToEnd(PaintWatch& watch)
{
    TCustomEditor& editor = Editor();
    // The caret's line counts from 0: in 500 lines the awaited paint has it on 499.
    return watch.PaintAfter([&] { QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier); },
        [](const TCustomEditor& painted) { return painted.Model().Caret().line == painted.Model().Lines().Count() - 1; });
}
