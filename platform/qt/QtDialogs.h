#pragma once
// The dialog service on Qt's own dialogs. The boxes and file dialogs are set up
// apart from showing them, so that tests can look at them without waiting.

#include "Dialogs.h"

#include <QMessageBox>

#include <memory>

class QFileDialog;

class QtDialogService final : public DialogService {
public:
    void ShowMessage(const QString& text) override;
    ConfirmAnswer Confirm(const QString& text) override;
    bool Ask(const QString& text) override;
    void ShowError(const QString& text) override;
    void ShowErrorBox(const QString& caption, const QString& text) override;
    void Beep() override;
    RecoveryAnswer OfferRecovery(const std::vector<RecoverableDocument>& documents) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt) override;
    std::optional<FileChoice> ExecuteOpen(QWidget* parent, const TOpenDialog& dialog) override;
    std::optional<FileChoice> ExecuteSave(QWidget* parent, const TSaveDialog& dialog) override;
    std::optional<int> ExecutePrint(QWidget* parent, const TPrintDialog& dialog, QPrinter& printer) override;
};

enum class BoxKind {
    Message,
    Confirm,
    Error,
    Question
};

// The window a box is shown over and centred on: the active modal dialog, else
// the active window, else the dialog owner.
QWidget* boxParent();

std::unique_ptr<QMessageBox> makeMessageBox(BoxKind kind, const QString& text, QWidget* parent);
// The answer a confirmation box's result stands for.
ConfirmAnswer confirmAnswer(int boxResult);

void setUpOpenDialog(QFileDialog& qtDialog, const TOpenDialog& dialog);
void setUpSaveDialog(QFileDialog& qtDialog, const TSaveDialog& dialog);
// What the user chose in a Qt file dialog set up from `dialog`.
FileChoice chosenFiles(const QFileDialog& qtDialog, const TFileDialog& dialog);
