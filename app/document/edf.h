#pragma once
// A document window: one editor filling it and a status bar of five panels
// (caret place, modified mark, language, insert mode, encoding and line break),
// over which the editor's short notices show for a while.

#include <QMdiSubWindow>

#include "Journal.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class ChangeBar;
class DiskWatch;
class DocumentHost;
class DocumentJournal;
class QLabel;
class QStatusBar;
class TCustomEditor;

class TEditForm : public QMdiSubWindow {
public:
    // Creates the window in `host`'s client area, shown and active.
    explicit TEditForm(DocumentHost& host);

    static constexpr QSize kDesignedSize { 525, 334 };

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    // The document's file as the system spells it, empty while "Untitled";
    // the caption shows it.
    const std::string& FilePath() const { return filePath_; }
    void SetFilePath(const std::string& path);
    // False while the caption names a file whose open failed: the window does
    // not hold that file's text, so saving must ask before it writes there.
    bool FileRead = true;
    // Whether Save may write over the file: asks when another program changed
    // it since this window read or wrote it.
    bool MayOverwriteFile();
    // The file changed or went away under unsaved text: the text no longer
    // rests on any file. Tells the journal so.
    std::function<void()> OnFileChanged;

    ChangeBar* FileChangeBar;
    TCustomEditor* edit_hl;
    QStatusBar* StatusBar;
    std::array<QLabel*, 5> Panels;

    void edit_hlChange();
    void edit_hlStatusChange();
    void FormActivate();
    // Whether the window may close: asks about unsaved changes and saves on Yes.
    bool FormCloseQuery();
    // Closes without asking: the close query has been answered already.
    void CloseAnswered();

    // The text is its file's now, just loaded or saved: there are no unsaved
    // changes to keep for recovery.
    void TextMatchesFile();
    // Keeps the unsaved changes for recovery while the window is open (a closed
    // window has none).
    DocumentJournal& Journal() const { return *journal_; }
    // Tells the user that the unsaved changes are kept no more, and why.
    void JournalGivenUp(const std::string& reason);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void sizePanels();
    void showInsertMode();
    void showCaret();
    void showEncoding();
    void showNotice(const QString& notice);
    void checkDisk();
    void offerReload();
    void reloadFromDisk();
    void fileLeft(const QString& why);
    JournalFacts journalFacts() const;
    void noteJournalFacts();

    DocumentHost& host_;
    std::string filePath_;
    bool answered_ = false;
    DiskWatch* diskWatch_;
    std::unique_ptr<DocumentJournal> journal_;
    JournalFacts journaledFacts_; // as the journal was last told them
};
