#include "OpenedFile.h"

#include "CustomEditor.h"
#include "PaintWatch.h"
#include "edf.h"

#include <QTest>

std::unique_ptr<OpenedFile> OpenedFile::OpenAndPaint(PaintWatch& watch, const std::string& path)
{
    std::unique_ptr<OpenedFile> opened;
    const bool painted = watch.PaintAfter(
        [&] {
            opened.reset(new OpenedFile);
            opened->main_.show();
            opened->main_.OpenPaths({ path }, TMainForm::kAllFormats);
        },
        [] { return true; });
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
    const EditorModel& model = editor.Model();
    return watch.PaintAfter([&] { QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier); },
        [&] { return model.Caret().line == model.Lines().Count() - 1; });
}
