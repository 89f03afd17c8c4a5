// Find's "Go to line": the caret to a typed line, or line and column.

#include "mainf.h"

#include "CustomEditor.h"
#include "Dialogs.h"
#include "LinePlace.h"
#include "edf.h"

namespace {

const QString kGoToLineCaption = QStringLiteral("Go to line");
QString prompt(int lines) { return QStringLiteral("Line number (1 - %1), or line:column:").arg(lines); }
// The typed text goes in by the only arg call, so a %1 in it is shown as typed.
QString notALine(const QString& typed) { return QStringLiteral("'%1' is not a line number: type a line, or line:column.").arg(typed); }

} // namespace

void TMainForm::Gotoline1Click()
{
    TEditForm* document = ActiveDocument();
    if (!document)
        return;
    EditorModel& model = document->edit_hl->Model();
    // For a text of 120 lines the prompt offers 1 - 120.
    const std::optional<QString> typed = dialogService().AskText(kGoToLineCaption, prompt(model.Lines().Count()));
    if (!typed)
        return;
    // The parser gets the text alone, not the line count, so whether the line exists is left to
    // caretPlace, which gets the model.
    const std::optional<LinePlace> place = parseLinePlace(*typed);
    if (!place) {
        dialogService().Beep();
        dialogService().ShowMessage(notALine(*typed));
        return;
    }
    document->edit_hl->MoveWithStates([&] { model.SetCaret(caretPlace(model, *place)); });
    document->edit_hl->setFocus();
}
