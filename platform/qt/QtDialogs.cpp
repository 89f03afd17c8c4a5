/*
 * Shows the program's message boxes and its file, text, recovery and print dialogs through Qt,
 * each modally, and turns the outcome into the service's own answer types. Message boxes draw
 * their icon, title and buttons from one table and find their parent window themselves, while file
 * and print dialogs take the caller's. For files, the request is first copied into a Qt dialog,
 * the dialog runs, and the choice is read back only if it was accepted. A cancelled file, text or
 * print dialog comes back as an empty optional.
 */
#include "QtDialogs.h"

#include "FileFilters.h"
#include "RecoveryDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <array>

namespace {

constexpr const char* kProgramCaption = "Tintpad";
constexpr const char* kConfirmCaption = "Confirm";

// `escape` is the result when the box is closed without a button being pressed, so it has to be
// among `buttons`.
struct BoxLook {
    QMessageBox::Icon icon;
    const char* caption;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;
};

// In the order of BoxKind.
// clang-format off
const std::array<BoxLook, 4> kBoxLooks{{
    {QMessageBox::Information, kProgramCaption, QMessageBox::Ok, QMessageBox::Ok},
    {QMessageBox::Question, kConfirmCaption, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel},
    {QMessageBox::Critical, kProgramCaption, QMessageBox::Ok, QMessageBox::Ok},
    {QMessageBox::Question, kConfirmCaption, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
}};
// clang-format on

int showBox(BoxKind kind, const QString& text)
{
    // The temporary box lives until the end of this statement, thus for as long as exec() runs,
    // and is destroyed before the result is used.
    return makeMessageBox(kind, text, boxParent())->exec();
}

void setUpFileDialog(QFileDialog& qtDialog, const TFileDialog& dialog)
{
    // The filter list shows the descriptions alone, as the VCL's does. Set
    // first: changing it fills the list anew and drops the selection.
    qtDialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = toNameFilters(dialog.Filter);
    qtDialog.setNameFilters(filters);
    // FilterIndex counts from 1: 2 selects filters[1]. With 0 or a number past the end, Qt's own
    // selection stays.
    if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
        qtDialog.selectNameFilter(filters[dialog.FilterIndex - 1]);
    qtDialog.setDefaultSuffix(dialog.DefaultExt);
    // Resizable, as the VCL's; Qt's dialogs have no read-only box to hide.
    qtDialog.setSizeGripEnabled(true);
    if (!dialog.FileName.isEmpty())
        qtDialog.selectFile(dialog.FileName);
}

std::optional<FileChoice> runFileDialog(QFileDialog& qtDialog, const TFileDialog& dialog)
{
    if (qtDialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return chosenFiles(qtDialog, dialog);
}

} // namespace

QWidget* boxParent()
{
    // A modal dialog goes first, since it blocks the other windows. There is no active window
    // while another program has the focus; the dialog owner then serves.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return dialogOwner();
}

std::unique_ptr<QMessageBox> makeMessageBox(BoxKind kind, const QString& text, QWidget* parent)
{
    // The enum value is the row number: Error is 2 and takes the third row. A new kind needs its
    // row at the matching place and a larger array.
    const BoxLook& look = kBoxLooks[static_cast<std::size_t>(kind)];
    auto box = std::make_unique<QMessageBox>(look.icon, QString::fromUtf8(look.caption), text, look.buttons, parent);
    // Messages quote file names and error texts, which may hold "<".
    box->setTextFormat(Qt::PlainText);
    // Works because the constructor has already added the buttons. Escape then yields Cancel in a
    // Confirm box and No in a Question box.
    box->setEscapeButton(look.escape);
    return box;
}

ConfirmAnswer confirmAnswer(int boxResult)
{
    switch (boxResult) {
    case QMessageBox::Yes:
        return ConfirmAnswer::Yes;
    case QMessageBox::No:
        return ConfirmAnswer::No;
    // Whatever is neither Yes nor No counts as Cancel, the answer that agrees to nothing.
    default:
        return ConfirmAnswer::Cancel;
    }
}

void setUpOpenDialog(QFileDialog& qtDialog, const TOpenDialog& dialog)
{
    qtDialog.setAcceptMode(QFileDialog::AcceptOpen);
    qtDialog.setFileMode(dialog.AllowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    setUpFileDialog(qtDialog, dialog);
}

void setUpSaveDialog(QFileDialog& qtDialog, const TSaveDialog& dialog)
{
    qtDialog.setAcceptMode(QFileDialog::AcceptSave);
    // Lets the user name a file that does not exist yet.
    qtDialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative one, so the flag is turned round: with OverwritePrompt set, Qt
    // asks before replacing a file.
    qtDialog.setOption(QFileDialog::DontConfirmOverwrite, !dialog.OverwritePrompt);
    setUpFileDialog(qtDialog, dialog);
}

FileChoice chosenFiles(const QFileDialog& qtDialog, const TFileDialog& dialog)
{
    const int index = filterIndexOf(dialog.Filter, qtDialog.selectedNameFilter());
    // When the selected filter gives no positive index, the index the dialog was set up with is
    // kept.
    return { qtDialog.selectedFiles(), index > 0 ? index : dialog.FilterIndex };
}

void QtDialogService::ShowMessage(const QString& text)
{
    showBox(BoxKind::Message, text);
}

ConfirmAnswer QtDialogService::Confirm(const QString& text)
{
    return confirmAnswer(showBox(BoxKind::Confirm, text));
}

bool QtDialogService::Ask(const QString& text)
{
    // Escape ends this box with No, so closing it gives false.
    return showBox(BoxKind::Question, text) == QMessageBox::Yes;
}

void QtDialogService::ShowError(const QString& text)
{
    showBox(BoxKind::Error, text);
}

void QtDialogService::ShowErrorBox(const QString& caption, const QString& text)
{
    const auto box = makeMessageBox(BoxKind::Error, text, boxParent());
    // Replaces the program caption that makeMessageBox() has set.
    box->setWindowTitle(caption);
    box->exec();
}

void QtDialogService::Beep()
{
    QApplication::beep();
}

std::optional<QString> QtDialogService::AskText(const QString& caption, const QString& prompt)
{
    bool accepted = false;
    // Cancelling returns an empty string, just as confirming an empty field does; `accepted` alone
    // tells them apart.
    const QString text = QInputDialog::getText(boxParent(), caption, prompt, QLineEdit::Normal, {}, &accepted);
    return accepted ? std::optional(text) : std::nullopt;
}

RecoveryAnswer QtDialogService::OfferRecovery(const std::vector<RecoverableDocument>& documents)
{
    RecoveryDialog dialog(documents, boxParent());
    // The result of exec() is not enough, as Recover and Discard both end the dialog as accepted;
    // Answer() tells them apart.
    dialog.exec();
    return dialog.Answer();
}

std::optional<FileChoice> QtDialogService::ExecuteOpen(QWidget* parent, const TOpenDialog& dialog)
{
    QFileDialog qtDialog(parent);
    setUpOpenDialog(qtDialog, dialog);
    return runFileDialog(qtDialog, dialog);
}

std::optional<FileChoice> QtDialogService::ExecuteSave(QWidget* parent, const TSaveDialog& dialog)
{
    QFileDialog qtDialog(parent);
    setUpSaveDialog(qtDialog, dialog);
    return runFileDialog(qtDialog, dialog);
}

std::optional<int> QtDialogService::ExecutePrint(QWidget* parent, const TPrintDialog& dialog, QPrinter& printer)
{
    // Set before the dialog is made, so that it starts from this number. An accepted dialog puts
    // the user's choices into the same printer, from which the count is read back below.
    printer.setCopyCount(dialog.Copies);
    QPrintDialog qtDialog(&printer, parent);
    if (qtDialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return printer.copyCount();
}
