// The edit, search and window commands of the main window.

#include "mainf.h"

#include "CustomEditor.h"
#include "FindDialogs.h"
#include "TextSearch.h"
#include "Windows1252.h"
#include "edf.h"

#include <QMdiArea>

namespace {

const QString kEmptyFind = QStringLiteral("Can't search for empty text!");
const QString kEmptyReplace = QStringLiteral("Can't replace an empty text!");
const QString kCannotReplace = QStringLiteral("Cannot replace: the character %1 has no form in this document's encoding.");

QString notFound(const QString& text) { return QStringLiteral("Search string '%1' not found!").arg(text); }
QString notReplaced(const QString& text) { return QStringLiteral("Search string '%1' could not be replaced!").arg(text); }

int caseAndWordOptions(TFindOptions options)
{
    return (options & frMatchCase ? soMatchCase : 0) | (options & frWholeWord ? soWholeWord : 0);
}

std::string utf8Of(const QString& text) { return text.toUtf8().toStdString(); }

int search(EditorModel& model, const QString& find, const QString& replacement, int options)
{
    return model.SearchText(utf8Of(find), utf8Of(replacement), options);
}

void report(const QString& message)
{
    dialogService().Beep();
    dialogService().ShowMessage(message);
}

} // namespace

// The edit commands act on the current document's editor, when there is one.
void TMainForm::runOnActiveDocument(void (EditorModel::*operation)())
{
    if (TEditForm* document = ActiveDocument())
        (document->edit_hl->Model().*operation)();
}

void TMainForm::Undo1Click() { runOnActiveDocument(&EditorModel::UndoOne); }
void TMainForm::Redo1Click() { runOnActiveDocument(&EditorModel::RedoOne); }
void TMainForm::Cut1Click() { runOnActiveDocument(&EditorModel::CutSelected); }
void TMainForm::Copy1Click() { runOnActiveDocument(&EditorModel::CopySelected); }
void TMainForm::Paste1Click() { runOnActiveDocument(&EditorModel::PasteText); }
void TMainForm::SelectAll1Click() { runOnActiveDocument(&EditorModel::SelectWhole); }
void TMainForm::ClearAll1Click() { runOnActiveDocument(&EditorModel::ClearWhole); }

void TMainForm::Findonthispage1Click() { FindDlg1->Execute(); }

void TMainForm::Findandreplace1Click() { ReplaceDlg1->Execute(); }

void TMainForm::FindDlg1Find(TFindDialogBase& dialog)
{
    TEditForm* document = ActiveDocument();
    if (!document)
        return;
    if (dialog.FindText().isEmpty())
        return report(kEmptyFind);
    const TFindOptions options = dialog.Options();
    const int searchOptions = (options & frDown ? 0 : soBackwards) | caseAndWordOptions(options);
    if (search(document->edit_hl->Model(), dialog.FindText(), {}, searchOptions) == 0)
        report(notFound(dialog.FindText()));
}

void TMainForm::ReplaceDlg1Replace()
{
    TEditForm* document = ActiveDocument();
    if (!document)
        return;
    if (ReplaceDlg1->FindText().isEmpty())
        return report(kEmptyReplace);
    // A replacement is written as typed or not at all, never with '?' in it.
    EditorModel& model = document->edit_hl->Model();
    if (const std::optional<char32_t> unwritable = model.UnwritableIn(utf8Of(ReplaceDlg1->ReplaceText()))) {
        dialogService().Beep();
        return dialogService().ShowError(kCannotReplace.arg(characterName(*unwritable)));
    }
    const TFindOptions options = ReplaceDlg1->Options();
    const int searchOptions = soReplace | caseAndWordOptions(options) | (options & frReplaceAll ? soReplaceAll : 0);
    if (search(model, ReplaceDlg1->FindText(), ReplaceDlg1->ReplaceText(), searchOptions) == 0)
        report(notReplaced(ReplaceDlg1->FindText()));
}

void TMainForm::Findnext1Click()
{
    TEditForm* document = ActiveDocument();
    if (!document)
        return;
    FindDlg1->SetDown(true);
    FindDlg1Find(*FindDlg1);
    document->edit_hl->setFocus();
}

void TMainForm::Tile1Click() { area_->tileSubWindows(); }

void TMainForm::Close1Click()
{
    if (TEditForm* document = ActiveDocument())
        document->close();
}

// Each window is asked on its own; one that refuses stays and the rest go on.
void TMainForm::CloseAll1Click()
{
    for (TEditForm* document : Documents())
        document->close();
}

void TMainForm::MinimizeAll1Click()
{
    const std::vector<TEditForm*> documents = Documents();
    for (auto it = documents.rbegin(); it != documents.rend(); ++it)
        (*it)->showMinimized();
}

void TMainForm::Next1Click() { area_->activateNextSubWindow(); }
