#pragma once
// The main frame window: the menu bar, the tool bar, the document windows in
// its client area, the objects all documents share (the three highlighters)
// and the window placement kept in the per-user settings.

#include "Dialogs.h"
#include "DocumentHost.h"
#include "FileToOpen.h"
#include "LanguageFacts.h"
#include "RecentFiles.h"

#include "Color.h"
#include "CustomHighlighter.h"
#include "TextCodec.h"

#include <QFont>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMdiArea;
class QMenu;
class QToolBar;
class EditorModel;
class JournalStore;
class TAboutForm;
class TColorForm;
class TEditForm;
class TFindDialog;
class TFindDialogBase;
class TFlatSpeedButton;
class THtmlSyn;
class TJavaSyn;
class TPerlSyn;
class TReplaceDialog;
class TSmartListView;

class TMainForm : public QMainWindow, public DocumentHost {
public:
    // The documents keep their unsaved changes in the recovery folder, or in `journals`.
    TMainForm();
    explicit TMainForm(std::unique_ptr<JournalStore> journals);
    ~TMainForm() override;

    // The dialogs created after the main window.
    void SetAboutForm(TAboutForm* about) { about_ = about; }
    void SetColorForm(TColorForm* colors) { colors_ = colors; }

    // Menus and their items, named as the commands they run.
    QMenu *File1, *Edit1, *Find1, *Windows1, *WindowMenu, *Help1, *Changestyle1, *Encoding1;
    QAction *New1, *Open1, *Save1, *SaveAs1, *Print1, *Exit1;
    QAction *Undo1, *Redo1, *Cut1, *Copy1, *Paste1, *SelectAll1, *ClearAll1;
    QAction *Findonthispage1, *Findandreplace1, *Findnext1, *Findprevious1, *Gotoline1;
    QAction *html_hl, *java_hl, *perl_hl, *Setcolorstyle1, *utf8_enc, *win1252_enc;
    QAction *LineNumbers1, *Font1, *ZoomIn1, *ZoomOut1, *ZoomReset1;
    QAction *Tile1, *Cascade1, *Close1, *CloseAll1, *MinimizeAll1, *Next1;
    QAction *Help2, *About1;

    // The tool bar; each button has an action of its own (createToolBar says why).
    QToolBar* Panel1;
    TFlatSpeedButton *new_doc_but, *open_doc_but, *save_doc_but, *pring_doc_but, *cut_but, *copy_but,
        *paste_but, *undo_but, *redo_but, *find_but, *setcolor_but;

    TOpenDialog OpenDlg1;
    TSaveDialog SaveDlg1;
    TPrintDialog PrnDlg;
    TFindDialog* FindDlg1;
    TReplaceDialog* ReplaceDlg1;

    // The highlighter each language's documents get.
    TCustomHighlighter* html_syn;
    TCustomHighlighter* java_syn;
    TCustomHighlighter* perl_syn;
    QString WorkDir;
    // The styles stored in WorkDir, as read at start (hidden).
    TSmartListView *html_l, *java_l, *perl_l;

    // The host of the document windows.
    QMdiArea& Area() const override { return *area_; }
    // The next cascade place in the client area (mainf_windows.cpp, with Cascade1Click).
    QRect NextDocumentPlace(const TEditForm& document) override;
    TCustomHighlighter* HighlighterOf(Language language) const override;
    std::optional<Language> LanguageOf(const TCustomHighlighter* highlighter) const override;
    void EnableUndo(bool undoAvailable, bool redoAvailable) override;
    void CheckLanguage(std::optional<Language> language) override;
    bool SaveDocument(TEditForm& document) override; // mainf_file.cpp
    JournalStore& Journals() override { return *journals_; }

    // Documents, in the order they were created; the active one or none.
    std::vector<TEditForm*> Documents() const;
    TEditForm* ActiveDocument() const;
    QAction* RadioItemOf(Language language) const;
    // The stored document background of a language, when its style holds one.
    std::optional<TColor> StoredBackground(Language language) const;

    // Enabling, run when a menu opens and before a shortcut's item.
    void File1Click();
    void Edit1Click();
    void Find1Click();
    void Windows1Click();
    void WindowMenuClick();

    // File commands (mainf_file.cpp).
    void New1Click();
    // A document window for `path` ("Untitled" when empty) coloured as `language`, as Open colours it.
    TEditForm& NewDocumentWindow(const std::string& path, Language language);
    void Open1Click();
    // Opens each file as Open does with the filter given (1-based): `paths`
    // as Qt gives them (see systemPathOf), or as the system spells them.
    void OpenFiles(const QStringList& paths, int filterIndex);
    void OpenPaths(const std::vector<FileToOpen>& files, int filterIndex);
    static constexpr int kAllFormats = 4; // the filter that tells languages by extension
    void Save1Click();
    void SaveAs1Click();
    void Print1Click();
    void html_hlClick();
    void java_hlClick();
    void perl_hlClick();
    // Reads the active document's bytes in `encoding` (mainf_file.cpp).
    void SetDocumentEncoding(Encoding encoding);

    // Edit, search and window commands (mainf_edit.cpp).
    void Undo1Click();
    void Redo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void SelectAll1Click();
    void ClearAll1Click();
    void Findonthispage1Click();
    void Findandreplace1Click();
    void FindDlg1Find(TFindDialogBase& dialog);
    void ReplaceDlg1Replace();
    void Findnext1Click();
    void Findprevious1Click();
    void Gotoline1Click();
    void Tile1Click();
    void Cascade1Click();
    void Close1Click();
    void CloseAll1Click();
    void MinimizeAll1Click();
    void Next1Click();

    // The colour styles (mainf_styles.cpp).
    void ApplyHtmlStyle();
    void ApplyJavaStyle();
    void ApplyPerlStyle();
    void Setcolorstyle1Click();
    // Ends the program at once, without a question: the journals keep every
    // unsaved change, written and synced before it ends.
    void Exit1Click();
    // The desktop session ends (logout, shutdown): as Exit, also when the
    // session closes the window afterwards.
    void SessionEnding();
    void Help2Click();
    void About1Click();

    // How every document shows its text, kept in the per-user settings, and
    // the active document's zoom (mainf_view.cpp).
    void LineNumbers1Click();
    void Font1Click();
    const QFont& EditorFont() const { return editorFont_; }
    void SetEditorFont(const QFont& font);
    void ZoomIn1Click();
    void ZoomOut1Click();
    void ZoomReset1Click();
    // File → Recent files (mainf_recent.cpp): its entries are made as it opens.
    QMenu* Recentfiles1;
    QAction* Clearlist1;
    void Recentfiles1Click();
    void Clearlist1Click();
    // Lists `path` first among the recent files, after it was opened or saved.
    void RememberFile(const std::string& path);

    // The per-user settings (mainf_placement.cpp).
    void WriteRegValue(const QString& value, const QString& keyPath, const QString& name);
    QString ReadRegValue(const QString& keyPath, const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window open as files named on the command line do.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void readPlacement();
    void keepReachable();
    void readViewSettings();
    void writeViewSettings();

    // The colour styles (mainf_styles.cpp).
    void createStyleLists();
    void readStoredStyles();
    void applyStoredStyle(Language language);
    void loadDialogStyles();
    void saveDialogStyles();
    void shareDialogSpace();

    // Building the window (mainf.cpp).
    void createMenus();
    void createOptionsMenu();
    void createViewItems();
    void applyView(TEditForm& document) const;
    void zoomActiveDocument(int steps);
    void createRecentFilesMenu();
    void createToolBar();
    void createDialogs();
    void watchJournals();
    std::function<void()> guarded(void (TMainForm::*command)());
    void runOnActiveDocument(void (EditorModel::*operation)());
    void findWith(TFindDialogBase& dialog, bool down);
    void routeShortcut(QAction* item, QKeyCombination key, void (TMainForm::*menuOpened)());
    void setLanguage(Language language);
    void applyLanguage(TEditForm& document, Language language);
    TEditForm& createDocument(const std::string& path);
    TEditForm* openDocument(const std::string& path, int filterIndex);
    void showDocument(TEditForm& document);
    void preselectSaveDialog(const TEditForm& document);
    bool writeDocument(TEditForm& document, const std::string& path);

    std::unique_ptr<JournalStore> journals_; // outlives every document
    bool sessionEnding_ = false;
    QMdiArea* area_;
    std::unique_ptr<THtmlSyn> htmlSyn_;
    std::unique_ptr<TJavaSyn> javaSyn_;
    std::unique_ptr<TPerlSyn> perlSyn_;
    TAboutForm* about_ = nullptr;
    TColorForm* colors_ = nullptr;
    std::vector<QAction*> windowList_; // the Window menu's entries for the documents
    int nextPlace_ = 0;                // of the cascade, for the next new document
    QFont editorFont_;
    RecentFiles recentFiles_ = RecentFiles::Stored();
    std::vector<QAction*> recentEntries_; // the Recent files menu's entries
};
