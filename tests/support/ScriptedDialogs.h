#pragma once
// A dialog service for tests: records every dialog the program shows and
// answers from queues. A dialog with no answer queued, or an answer left
// untaken, fails the test; nothing ever waits on a screen.

#include "Dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <ostream>
#include <vector>

enum class Shown {
    Message,
    Confirm,
    Question,
    Error,
    Beep,
    Recovery,
    TextInput,
    Open,
    Save,
    Print
};

struct ShownDialog {
    Shown kind;
    QString text {};       // messages, confirmations and errors
    QString caption {};    // error boxes with a caption of their own, text input boxes
    QString filter {};     // file dialogs, as preset
    int filterIndex = 0;   // file dialogs, as preset
    QString defaultExt {}; // file dialogs, as preset
    QString fileName {};   // file dialogs, as preset
    // The recovery offer's rows.
    std::vector<RecoverableDocument> documents {};

    bool operator==(const ShownDialog&) const = default;
};

void PrintTo(const ShownDialog& shown, std::ostream* out);

// Installs itself while it lives.
class ScriptedDialogs final : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void answerConfirm(ConfirmAnswer answer);
    void answerFiles(const QStringList& paths, int filterIndex);
    void cancelFiles();
    // Accepts with `copies`, the printer writing PDF into `pdfPath`.
    void answerPrint(int copies, const QString& pdfPath);
    void cancelPrint();
    void answerRecovery(RecoveryAnswer answer);
    void answerText(const QString& text);
    void cancelText();

    const std::vector<ShownDialog>& shown() const { return shown_; }

    void ShowMessage(const QString& text) override;
    ConfirmAnswer Confirm(const QString& text) override;
    bool Ask(const QString& text) override; // answered Yes or No by answerConfirm
    void ShowError(const QString& text) override;
    void ShowErrorBox(const QString& caption, const QString& text) override;
    void Beep() override;
    RecoveryAnswer OfferRecovery(const std::vector<RecoverableDocument>& documents) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt) override;
    std::optional<FileChoice> ExecuteOpen(QWidget* parent, const TOpenDialog& dialog) override;
    std::optional<FileChoice> ExecuteSave(QWidget* parent, const TSaveDialog& dialog) override;
    std::optional<int> ExecutePrint(QWidget* parent, const TPrintDialog& dialog, QPrinter& printer) override;

private:
    struct PrintAnswer {
        int copies;
        QString pdfPath;
    };

    std::optional<FileChoice> recordFileDialog(Shown kind, const TFileDialog& dialog);

    std::vector<ShownDialog> shown_;
    std::deque<ConfirmAnswer> confirms_;
    std::deque<std::optional<FileChoice>> files_;
    std::deque<std::optional<PrintAnswer>> prints_;
    std::deque<RecoveryAnswer> recoveries_;
    std::deque<std::optional<QString>> texts_;
};
