#pragma once
// Every message box, confirmation, file dialog and print dialog of the program
// goes through one service: the Qt one by default, a scripted one in tests.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;
struct TOpenDialog;
struct TSaveDialog;
struct TPrintDialog;

enum class ConfirmAnswer {
    Yes,
    No,
    Cancel
};

// What the user chose in a file dialog: full paths, and the 1-based filter.
struct FileChoice {
    QStringList files;
    int filterIndex = 1;
};

// A document whose unsaved changes were kept when the program last ended.
struct RecoverableDocument {
    QString caption {};            // as its window showed it: the full path, or "Untitled"
    QDateTime changed {};          // the last change kept
    bool fileChangedSince = false; // its file is no longer the one the changes were made to

    bool operator==(const RecoverableDocument&) const = default;
};

enum class RecoveryAnswer {
    Recover,
    Discard,
    Later
};

class DialogService {
public:
    virtual ~DialogService() = default;

    virtual void ShowMessage(const QString& text) = 0;
    // Closing the box counts as Cancel.
    virtual ConfirmAnswer Confirm(const QString& text) = 0;
    // Yes and No alone; closing the box counts as No.
    virtual bool Ask(const QString& text) = 0;
    // The standard error box.
    virtual void ShowError(const QString& text) = 0;
    // An error box (error icon, OK) under a caption of its own.
    virtual void ShowErrorBox(const QString& caption, const QString& text) = 0;
    virtual void Beep() = 0;
    // Offers back the documents of an earlier run; closing the dialog counts as
    // Later, which keeps them for the next start.
    virtual RecoveryAnswer OfferRecovery(const std::vector<RecoverableDocument>& documents) = 0;
    // One line of text typed into a small box; empty when the user cancels.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt) = 0;

    // Empty when the user cancels.
    virtual std::optional<FileChoice> ExecuteOpen(QWidget* parent, const TOpenDialog& dialog) = 0;
    virtual std::optional<FileChoice> ExecuteSave(QWidget* parent, const TSaveDialog& dialog) = 0;
    // The copies asked for, with `printer` set up as chosen; empty when cancelled.
    virtual std::optional<int> ExecutePrint(QWidget* parent, const TPrintDialog& dialog, QPrinter& printer) = 0;
};

DialogService& dialogService();
// Installs `service`, which the caller keeps alive; nullptr puts back the Qt dialogs.
void setDialogService(DialogService* service);

// The window the program's boxes belong to while none of its windows is active
// (at start-up, between the dialogs of a shut-down): the main window. Kept
// until it is destroyed.
void setDialogOwner(QWidget* window);
QWidget* dialogOwner();

// A path as the system spells it, for `shown`, a path as Qt shows it. File
// names that are not valid UTF-8 reach Qt's dialogs with replacement marks;
// each such name is taken from its folder, when exactly one entry there shows
// as it does. Other names are encoded as Qt encodes them.
std::string systemPathOf(const QString& shown);
std::vector<std::string> systemPathsOf(const QStringList& shown);
// A path as captions and menus show it, with replacement marks where its
// bytes are not valid UTF-8.
QString shownPathOf(const std::string& path);
// The path's file name alone, shown so.
QString shownFileNameOf(const std::string& path);

// What a file dialog keeps between uses. FileName and FilterIndex preset the
// next use and take the user's choice when one is made.
struct TFileDialog {
    QString Filter;      // "HTML|*.html;*.htm|Java|*.java", see FileFilters.h
    int FilterIndex = 1; // 1-based
    QString FileName;    // full path; the first chosen file
    QStringList Files;   // full paths of every chosen file
    QString DefaultExt;  // without dot; added to a name typed without extension

protected:
    bool take(const std::optional<FileChoice>& choice);
};

struct TOpenDialog : TFileDialog {
    bool AllowMultiSelect = false;

    bool Execute(QWidget* parent);
};

struct TSaveDialog : TFileDialog {
    bool OverwritePrompt = false; // asks before replacing an existing file

    bool Execute(QWidget* parent);
};

struct TPrintDialog {
    int Copies = 1;

    bool Execute(QWidget* parent, QPrinter& printer);
};
