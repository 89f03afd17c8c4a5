#include "OpenedFile.h"

#include "CustomEditor.h"
#include "PaintWatch.h"
#include "edf.h"

#include <QTest>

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
    std::unique_ptr<OpenedFile> opened;
    const bool painted = watch.PaintAfter(
        [&] {
            opened.reset(new OpenedFile);
            opened->main_.show();
            opened->main_.OpenPaths({ path }, TMainForm::kAllFormats);
        },
        showsText);
    if (!painted || !opened->main_.ActiveDocument())
        return nullptr;
    return opened;
}

OpenedFile::~OpenedFile()
{
    if (TEditForm* document = main_.ActiveDocument())
        document->edit_hl->Model().SetDirtyFlag(false);
}

TCustomEditor& OpenedFile::Editor() const { return *main_.ActiveDocument()->edit_hl; }

bool OpenedFile::GoToEnd(PaintWatch& watch)
{
    TCustomEditor& editor = Editor();
    return watch.PaintAfter([&] { QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier); },
        [](const TCustomEditor& painted) { return painted.Model().Caret().line == painted.Model().Lines().Count() - 1; });
}
