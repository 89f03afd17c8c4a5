#pragma once
// A document window: one editor filling it and a status bar of five panels
// (caret place, modified mark, language, insert mode, encoding and line break),
// over which the editor's short notices show for a while.

#include <QMdiSubWindow>

#include <array>
#include <functional>
#include <string>

class ChangeBar;
class DiskWatch;
class DocumentHost;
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
    // rests on any file. Empty by default.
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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void sizePanels();
    void showInsertMode();
    void showCaret();
    void showEncoding();
    void showNotice(const QString& notice);
    void checkDisk();
    void reloadFromDisk();
    void fileLeft(const QString& why);

    DocumentHost& host_;
    std::string filePath_;
    bool answered_ = false;
    DiskWatch* diskWatch_;
};
