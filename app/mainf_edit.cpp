// The edit, search and window commands of the main window.

#include "mainf.h"

#include "CustomEditor.h"
#include "FindDialogs.h"
#include "StatusProgress.h"
#include "TextSearch.h"
#include "Windows1252.h"
#include "edf.h"

#include <QMdiArea>

namespace {

const QString kEmptyFind = QStringLiteral("Can't search for empty text!");
const QString kEmptyReplace = QStringLiteral("Can't replace an empty text!");
// The %1 takes the name of the first character that UnwritableIn returns, so the user learns which
// one stopped the replacement.
const QString kCannotReplace = QStringLiteral("Cannot replace: the character %1 has no form in this document's encoding.");
const QString kBadPattern = QStringLiteral("'%1' is not a valid regular expression: %2 (at character %3).");
const QString kSearchWrapped = QStringLiteral("Search wrapped");
const QString kSearching = QStringLiteral("Searching");
const QString kReplacing = QStringLiteral("Replacing");
const QString kSearchCancelled = QStringLiteral("Search cancelled: the caret is where it was");
const QString kReplaceCancelled = QStringLiteral("Replacing cancelled: the text is as it was");

QString notFound(const QString& text) { return QStringLiteral("Search string '%1' not found!").arg(text); }
QString notReplaced(const QString& text) { return QStringLiteral("Search string '%1' could not be replaced!").arg(text); }

// The options both dialogs have, whichever way the search goes.
int sharedOptions(TFindOptions options)
{
    // Direction and the replace flags are left out on purpose: findWith adds soBackwards,
    // ReplaceDlg1Replace adds soReplace and soReplaceAll. For example, frMatchCase with frRegex
    // gives soMatchCase | soRegex, and a set frDown changes nothing here.
    return (options & frMatchCase ? soMatchCase : 0) | (options & frWholeWord ? soWholeWord : 0)
        | (options & frWrapAround ? soWrapAround : 0) | (options & frRegex ? soRegex : 0);
}

std::string utf8Of(const QString& text) { return text.toUtf8().toStdString(); }

void report(const QString& message)
{
    dialogService().Beep();
    dialogService().ShowMessage(message);
}

void notice(TEditForm& document, const QString& text)
{
    // OnNotice may be unset, and then the notice is dropped without a message box in its place.
    if (document.edit_hl->OnNotice)
        document.edit_hl->OnNotice(text);
}

// Searches the document, tells what a wrapped search, a bad pattern or the
// user's Escape needs told, and answers how many matches it found, or -1 when
// that is told already.
int search(TEditForm& document, const QString& find, const QString& replacement, int options)
{
    // Either replace flag selects the replacing texts, both for the progress and for the cancel
    // notice.
    const bool replacing = (options & (soReplace | soReplaceAll)) != 0;
    EditorModel::SearchResult result;
    try {
        // The progress lives only inside the try block, so it is already destroyed when the
        // handler below sends its notice.
        StatusProgress progress(*document.edit_hl, replacing ? kReplacing : kSearching);
        result = document.edit_hl->Model().SearchText(utf8Of(find), utf8Of(replacement), options, progress);
    } catch (const Cancelled&) {
        notice(document, replacing ? kReplaceCancelled : kSearchCancelled);
        // Not 0, which the callers would take for "no match" and report a second time.
        return -1;
    }
    // A bad pattern comes back as a result, not as an exception, and has to be tested before found
    // is used.
    if (result.error) {
        dialogService().Beep();
        dialogService().ShowError(kBadPattern.arg(find, QString::fromStdString(result.error->message)).arg(result.error->offset));
        return -1;
    }
    // Sent whatever the count is, so a wrapped search without a match gives this notice and then
    // the caller's message.
    if (result.wrapped)
        notice(document, kSearchWrapped);
    return result.found;
}

} // namespace

// The edit commands act on the current document's editor, when there is one.
void TMainForm::runOnActiveDocument(void (EditorModel::*operation)())
{
    // The command is a pointer to an EditorModel method without arguments or result; a new edit
    // command of that shape needs just one more line below.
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

// Takes the base class, so the direction comes from whichever dialog is passed in.
void TMainForm::FindDlg1Find(TFindDialogBase& dialog) { findWith(dialog, dialog.Options() & frDown); }

void TMainForm::findWith(TFindDialogBase& dialog, bool down)
{
    TEditForm* document = ActiveDocument();
    if (!document)
        return;
    // Stops before the search starts, so an empty text gets its own message and not "not found".
    if (dialog.FindText().isEmpty())
        return report(kEmptyFind);
    // Down is the default without a flag: an upward whole-word search passes soBackwards |
    // soWholeWord.
    const int searchOptions = (down ? 0 : soBackwards) | sharedOptions(dialog.Options());
    // Only 0 is reported here; -1 means search has told the user already.
    if (search(*document, dialog.FindText(), {}, searchOptions) == 0)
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
    // The whole replacement is checked before the search begins, so a refusal leaves the document
    // untouched, even when the text sought does not occur in it.
    if (const std::optional<char32_t> unwritable = model.UnwritableIn(utf8Of(ReplaceDlg1->ReplaceText()))) {
        dialogService().Beep();
        return dialogService().ShowError(kCannotReplace.arg(characterName(*unwritable)));
    }
    const TFindOptions options = ReplaceDlg1->Options();
    // soBackwards is never added, so the dialog's direction has no effect on replacing. Replace
    // all carries both flags, soReplace | soReplaceAll.
    const int searchOptions = soReplace | sharedOptions(options) | (options & frReplaceAll ? soReplaceAll : 0);
    if (search(*document, ReplaceDlg1->FindText(), ReplaceDlg1->ReplaceText(), searchOptions) == 0)
        report(notReplaced(ReplaceDlg1->FindText()));
}

void TMainForm::Findnext1Click()
{
    TEditForm* document = ActiveDocument();
    if (!document)
        return;
    // Must come before FindDlg1Find, which reads the direction from the dialog's options.
    FindDlg1->SetDown(true);
    FindDlg1Find(*FindDlg1);
    // The editor gets the focus whether or not a match was found, after any message has been
    // shown.
    document->edit_hl->setFocus();
}

// As Find next, upwards, and the dialog keeps its direction.
void TMainForm::Findprevious1Click()
{
    TEditForm* document = ActiveDocument();
    if (!document)
        return;
    // The direction is passed straight to findWith, since FindDlg1Find would take the one set in
    // the dialog.
    findWith(*FindDlg1, false);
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
    // Documents() returns a vector by value, so the loop walks its own list while windows close.
    for (TEditForm* document : Documents())
        document->close();
}

void TMainForm::MinimizeAll1Click()
{
    // Goes from the newest document to the oldest: windows created as A, B, C are minimized as C,
    // B, A.
    const std::vector<TEditForm*> documents = Documents();
    for (auto it = documents.rbegin(); it != documents.rend(); ++it)
        (*it)->showMinimized();
}

void TMainForm::Next1Click() { area_->activateNextSubWindow(); }
