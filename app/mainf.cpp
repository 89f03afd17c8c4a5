#include "mainf.h"

#include "Commands.h"
#include "CustomEditor.h"
#include "DocumentJournal.h"
#include "EncodingName.h"
#include "FindDialogs.h"
#include "FlatButtons.h"
#include "Fonts.h"
#include "HelpWindow.h"
#include "HtmlSyn.h"
#include "Icons.h"
#include "JavaSyn.h"
#include "LanguageSlots.h"
#include "MenuAccessible.h"
#include "PerlSyn.h"
#include "RecoveryCopy.h"
#include "aboutf.h"
#include "edf.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QSessionManager>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Tintpad");
const QString kToolBarName = QStringLiteral("Tool bar"); // as a screen reader names it
const QString kOpenFilter = QStringLiteral("HTML|*.html;*.htm|Java|*.java|Perl|*.pl;*.pm;*.cgi|"
                                           "All formats|*.html;*.htm;*.java;*.pl;*.pm;*.cgi|All files|*.*");
const QString kSaveFilter = QStringLiteral("HTML|*.html;*.htm|Java|*.java|Perl|*.pl;*.pm;*.cgi");
constexpr QRect kDesignedPlacement(192, 107, 544, 375);
constexpr int kToolBarHeight = 25;
constexpr QSize kButtonSize(25, 25);
constexpr QSize kGlyphSize(16, 16);

using Handler = void (TMainForm::*)();

struct MenuItem {
    QAction* TMainForm::*item; // null for a separator
    const char* caption;       // "&" marks the letter that runs it while its menu is open
    QKeyCombination shortcut;
    std::optional<IconId> icon;
    Handler run;
    QKeyCombination habitKey = {}; // a second key that users of other editors press for it
};

struct Menu {
    QMenu* TMainForm::*menu;
    const char* caption; // "&" marks the letter that opens it with Alt
    Handler opened;      // null when opening it runs nothing
    std::vector<MenuItem> items;
};

constexpr MenuItem kSeparator = { nullptr, nullptr, {}, std::nullopt, nullptr };

// The menu bar but for the Options menu, whose "Change style" is a submenu.
const std::vector<Menu>& menus()
{
    using enum IconId;
    // clang-format off
    static const std::vector<Menu> table = {
        { &TMainForm::File1, "&File", &TMainForm::File1Click, {
            { &TMainForm::New1, "&New", Qt::CTRL | Qt::Key_N, New, &TMainForm::New1Click },
            { &TMainForm::Open1, "&Open", Qt::CTRL | Qt::Key_O, Open, &TMainForm::Open1Click },
            { &TMainForm::Save1, "&Save", Qt::CTRL | Qt::Key_S, Save, &TMainForm::Save1Click },
            { &TMainForm::SaveAs1, "Save &As ...", {}, SaveAs, &TMainForm::SaveAs1Click },
            kSeparator,
            { &TMainForm::Print1, "&Print page", Qt::CTRL | Qt::Key_P, Print, &TMainForm::Print1Click },
            kSeparator,
            { &TMainForm::Exit1, "E&xit", {}, std::nullopt, &TMainForm::Exit1Click },
        } },
        { &TMainForm::Edit1, "&Edit", &TMainForm::Edit1Click, {
            { &TMainForm::Undo1, "&Undo", Qt::CTRL | Qt::Key_Z, Undo, &TMainForm::Undo1Click },
            { &TMainForm::Redo1, "&Redo", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Redo, &TMainForm::Redo1Click },
            kSeparator,
            { &TMainForm::Cut1, "Cu&t", Qt::CTRL | Qt::Key_X, Cut, &TMainForm::Cut1Click },
            { &TMainForm::Copy1, "&Copy", Qt::CTRL | Qt::Key_C, Copy, &TMainForm::Copy1Click },
            { &TMainForm::Paste1, "&Paste", Qt::CTRL | Qt::Key_V, Paste, &TMainForm::Paste1Click },
            kSeparator,
            { &TMainForm::SelectAll1, "Select &All", Qt::CTRL | Qt::Key_A, std::nullopt, &TMainForm::SelectAll1Click },
            { &TMainForm::ClearAll1, "C&lear All", {}, std::nullopt, &TMainForm::ClearAll1Click },
        } },
        { &TMainForm::Find1, "F&ind", &TMainForm::Find1Click, {
            { &TMainForm::Findonthispage1, "&Find on this page", Qt::CTRL | Qt::Key_F, Find, &TMainForm::Findonthispage1Click },
            { &TMainForm::Findandreplace1, "Find and &replace", Qt::CTRL | Qt::Key_H, std::nullopt, &TMainForm::Findandreplace1Click },
            { &TMainForm::Findnext1, "Find &next", QKeyCombination(Qt::Key_F3), std::nullopt, &TMainForm::Findnext1Click },
            { &TMainForm::Findprevious1, "Find pre&vious", Qt::SHIFT | Qt::Key_F3, std::nullopt, &TMainForm::Findprevious1Click },
            { &TMainForm::Gotoline1, "&Go to line...", Qt::CTRL | Qt::Key_G, std::nullopt, &TMainForm::Gotoline1Click },
        } },
        { &TMainForm::Windows1, "&Options", &TMainForm::Windows1Click, {} },
        { &TMainForm::WindowMenu, "&Window", &TMainForm::WindowMenuClick, {
            { &TMainForm::Tile1, "&Tile", Qt::SHIFT | Qt::Key_F4, Tile, &TMainForm::Tile1Click },
            { &TMainForm::Cascade1, "&Cascade", Qt::SHIFT | Qt::Key_F5, Cascade, &TMainForm::Cascade1Click },
            kSeparator,
            { &TMainForm::Close1, "Cl&ose", Qt::CTRL | Qt::Key_F4, Close, &TMainForm::Close1Click, Qt::CTRL | Qt::Key_W },
            { &TMainForm::CloseAll1, "Close &All", {}, std::nullopt, &TMainForm::CloseAll1Click },
            { &TMainForm::MinimizeAll1, "&Minimize All", {}, MinimizeAll, &TMainForm::MinimizeAll1Click },
            kSeparator,
            { &TMainForm::Next1, "&Next", Qt::CTRL | Qt::Key_F6, std::nullopt, &TMainForm::Next1Click },
        } },
        { &TMainForm::Help1, "&Help", nullptr, {
            { &TMainForm::Help2, "&Help", {}, Help, &TMainForm::Help2Click },
            { &TMainForm::About1, "&About", {}, About, &TMainForm::About1Click },
        } },
    };
    // clang-format on
    return table;
}

const std::vector<MenuItem>& changeStyleItems()
{
    static const std::vector<MenuItem> table = {
        { &TMainForm::html_hl, "&HTML Syntax style", Qt::CTRL | Qt::ALT | Qt::Key_A, std::nullopt, &TMainForm::html_hlClick },
        { &TMainForm::java_hl, "&Java Syntax style", Qt::CTRL | Qt::ALT | Qt::Key_B, std::nullopt, &TMainForm::java_hlClick },
        { &TMainForm::perl_hl, "&Perl Syntax style", Qt::CTRL | Qt::ALT | Qt::Key_C, std::nullopt, &TMainForm::perl_hlClick },
    };
    return table;
}

// The active document's zoom, at the Options menu's end.
const std::vector<MenuItem>& zoomItems()
{
    static const std::vector<MenuItem> table = {
        { &TMainForm::ZoomIn1, "Zoom &in", Qt::CTRL | Qt::Key_Plus, std::nullopt, &TMainForm::ZoomIn1Click },
        { &TMainForm::ZoomOut1, "Zoom o&ut", Qt::CTRL | Qt::Key_Minus, std::nullopt, &TMainForm::ZoomOut1Click },
        { &TMainForm::ZoomReset1, "&Normal size", Qt::CTRL | Qt::Key_0, std::nullopt, &TMainForm::ZoomReset1Click },
    };
    return table;
}

// The Options menu's encoding items, captioned with the codec's own name.
struct EncodingItem {
    QAction* TMainForm::*item;
    Encoding encoding;
};

constexpr EncodingItem kEncodingItems[] = {
    { &TMainForm::utf8_enc, Encoding::Utf8 },
    { &TMainForm::win1252_enc, Encoding::Windows1252 },
};

struct ToolButton {
    TFlatSpeedButton* TMainForm::*button;
    IconId icon;
    const char* hoverCaption;
    Handler run;
};

const std::vector<ToolButton>& toolButtons()
{
    using enum IconId;
    static const std::vector<ToolButton> table = {
        { &TMainForm::new_doc_but, New, "New document", &TMainForm::New1Click },
        { &TMainForm::open_doc_but, Open, "Open document(s)", &TMainForm::Open1Click },
        { &TMainForm::save_doc_but, Save, "Save current document", &TMainForm::Save1Click },
        { &TMainForm::pring_doc_but, Print, "Printing current document", &TMainForm::Print1Click },
        { &TMainForm::cut_but, Cut, "Cut", &TMainForm::Cut1Click },
        { &TMainForm::copy_but, Copy, "Copy", &TMainForm::Copy1Click },
        { &TMainForm::paste_but, Paste, "Paste", &TMainForm::Paste1Click },
        { &TMainForm::undo_but, Undo, "Undo", &TMainForm::Undo1Click },
        { &TMainForm::redo_but, Redo, "Redo", &TMainForm::Redo1Click },
        { &TMainForm::find_but, Find, "Find on this document", &TMainForm::Findonthispage1Click },
        { &TMainForm::setcolor_but, SetColorStyle, "Change color style", &TMainForm::Setcolorstyle1Click },
    };
    return table;
}

// "&1 caption" up to nine, where the digit is the access letter; the caption's
// own "&" shows as it is.
QString windowListEntry(std::size_t number, QString caption)
{
    caption.replace(u'&', QStringLiteral("&&"));
    const QString format = number <= 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2");
    return format.arg(number).arg(caption);
}

// A button's picture, and `disabled` while the button is disabled, at both
// densities; pixmaps, since a desktop theme's icon takes no picture of ours.
QIcon glyphsOf(IconId icon, IconId disabled)
{
    QIcon glyphs;
    for (const qreal density : { 1.0, 2.0 }) {
        glyphs.addPixmap(iconFor(icon).pixmap(kGlyphSize, density));
        glyphs.addPixmap(iconFor(disabled).pixmap(kGlyphSize, density), QIcon::Disabled);
    }
    return glyphs;
}

} // namespace

TMainForm::TMainForm()
    : TMainForm(std::make_unique<JournalStore>(recoveryFolder()))
{
}

TMainForm::TMainForm(std::unique_ptr<JournalStore> journals)
    : journals_(std::move(journals))
    , htmlSyn_(std::make_unique<THtmlSyn>())
    , javaSyn_(std::make_unique<TJavaSyn>())
    , perlSyn_(std::make_unique<TPerlSyn>())
    , editorFont_(defaultEditorFont())
{
    html_syn = htmlSyn_.get();
    java_syn = javaSyn_.get();
    perl_syn = perlSyn_.get();
    setWindowTitle(kCaption);
    setWindowIcon(programIcon());
    setDialogOwner(this);
    setAcceptDrops(true);
    // The frame's place, as the stored Left and Top are read and written.
    move(kDesignedPlacement.topLeft());
    resize(kDesignedPlacement.size());

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QToolBar(kToolBarName, client);
    Panel1->setFixedHeight(kToolBarHeight);
    Panel1->setMovable(false);
    Panel1->layout()->setContentsMargins(0, 0, 0, 0);
    Panel1->layout()->setSpacing(0);
    layout->addWidget(Panel1);
    area_ = new QMdiArea(client);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(area_);
    setCentralWidget(client);
    // Without an active document the undo buttons have nothing to act on.
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (auto* document = dynamic_cast<TEditForm*>(window)) {
            document->FormActivate();
        } else {
            undo_but->defaultAction()->setEnabled(false);
            redo_but->defaultAction()->setEnabled(false);
        }
    });

    createMenus();
    createToolBar();
    createDialogs();
    createStyleLists();
    watchJournals();
    FormCreate();
}

// A journal given up is told on the writer's thread; its document may be gone
// by the time the GUI thread hears of it.
void TMainForm::watchJournals()
{
    journals_->OnGivenUp = [this](DocumentJournal& journal, const std::string& reason) {
        QMetaObject::invokeMethod(
            this, [this, gone = &journal, reason] {
                for (TEditForm* document : Documents())
                    if (&document->Journal() == gone)
                        document->JournalGivenUp(reason);
            },
            Qt::QueuedConnection);
    };
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { SessionEnding(); });
}

TMainForm::~TMainForm()
{
    // The documents go first: their editors still listen to the highlighters.
    for (TEditForm* document : Documents())
        delete document;
}

// A command as menus and buttons run it: an error it raises is shown, and ends it.
std::function<void()> TMainForm::guarded(void (TMainForm::*command)())
{
    return [this, command] { runGuarded([&] { (this->*command)(); }); };
}

void TMainForm::createMenus()
{
    for (const Menu& entry : menus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(entry.caption));
        this->*entry.menu = menu;
        if (entry.opened)
            connect(menu, &QMenu::aboutToShow, this, entry.opened);
        for (const MenuItem& item : entry.items) {
            if (!item.item) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(item.caption));
            if (item.icon)
                action->setIcon(iconFor(*item.icon));
            connect(action, &QAction::triggered, this, guarded(item.run));
            this->*item.item = action;
            for (const QKeyCombination key : { item.shortcut, item.habitKey })
                if (key != QKeyCombination())
                    routeShortcut(action, key, entry.opened);
        }
    }
    createOptionsMenu();
    createRecentFilesMenu();
    // Ctrl+Q closes the window as its close button does, asking about each
    // document; Exit's keeping of unsaved changes stays with its menu item.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
}

// The "Change style" radio items, "Set color style" and the "Encoding" radio items.
void TMainForm::createOptionsMenu()
{
    Changestyle1 = Windows1->addMenu(iconFor(IconId::ChangeStyle), QStringLiteral("&Change style"));
    auto* group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const MenuItem& item : changeStyleItems()) {
        QAction* action = Changestyle1->addAction(QString::fromLatin1(item.caption));
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, guarded(item.run));
        this->*item.item = action;
        routeShortcut(action, item.shortcut, &TMainForm::Windows1Click);
    }
    html_hl->setChecked(true);
    Setcolorstyle1 = Windows1->addAction(iconFor(IconId::SetColorStyle), QStringLiteral("&Set color style"));
    connect(Setcolorstyle1, &QAction::triggered, this, guarded(&TMainForm::Setcolorstyle1Click));

    Encoding1 = Windows1->addMenu(QStringLiteral("&Encoding"));
    auto* encodings = new QActionGroup(this); // choosing the checked one keeps it checked
    for (const EncodingItem& entry : kEncodingItems) {
        QAction* action = Encoding1->addAction(u'&' + encodingName(entry.encoding));
        action->setCheckable(true);
        encodings->addAction(action);
        connect(action, &QAction::triggered, this, [this, encoding = entry.encoding] {
            runGuarded([&] { SetDocumentEncoding(encoding); });
        });
        this->*entry.item = action;
    }
    createViewItems();
}

// How the documents show their text: line numbers, the font, the zoom.
void TMainForm::createViewItems()
{
    Windows1->addSeparator();
    LineNumbers1 = Windows1->addAction(QStringLiteral("&Line numbers"));
    LineNumbers1->setCheckable(true);
    LineNumbers1->setChecked(true);
    connect(LineNumbers1, &QAction::triggered, this, guarded(&TMainForm::LineNumbers1Click));
    Font1 = Windows1->addAction(QStringLiteral("&Font..."));
    connect(Font1, &QAction::triggered, this, guarded(&TMainForm::Font1Click));
    for (const MenuItem& item : zoomItems()) {
        QAction* action = Windows1->addAction(QString::fromLatin1(item.caption));
        connect(action, &QAction::triggered, this, guarded(item.run));
        routeShortcut(action, item.shortcut, &TMainForm::Windows1Click);
        this->*item.item = action;
    }
    // Plus is shifted on most keyboards: Ctrl with the key under it zooms in too.
    auto* equals = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this);
    connect(equals, &QShortcut::activated, this, [this] {
        Windows1Click();
        if (ZoomIn1->isEnabled())
            ZoomIn1->trigger();
    });
}

// A shortcut runs its menu's opening handler first, then the item when that
// left it enabled; the key is taken either way, so it never reaches the editor.
void TMainForm::routeShortcut(QAction* item, QKeyCombination key, Handler menuOpened)
{
    // The menu shows the key after a tab; a shortcut of the action itself would
    // compete with the one below, and a disabled one would let the key through.
    // A screen reader is given the caption without the key.
    installMenuItemAccessible();
    const QString keyText = QKeySequence(key).toString(QKeySequence::NativeText);
    item->setText(item->text() + (item->text().contains(u'\t') ? QStringLiteral(", ") : QStringLiteral("\t")) + keyText);
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, item, menuOpened] {
        if (menuOpened)
            (this->*menuOpened)();
        if (item->isEnabled())
            item->trigger();
    });
}

// A button's action is not its menu item's: the button runs its command while
// the item is disabled, and it is named by its hover caption, which the
// tooltip and a screen reader give too.
void TMainForm::createToolBar()
{
    for (const ToolButton& entry : toolButtons()) {
        const QString hover = QString::fromLatin1(entry.hoverCaption);
        auto* action = new QAction(iconFor(entry.icon), hover, this);
        connect(action, &QAction::triggered, this, guarded(entry.run));
        auto* button = new TFlatSpeedButton(Panel1, kButtonSize);
        button->setDefaultAction(action);
        button->setIconSize(kGlyphSize);
        button->OnMouseEnter = [this, hover] { setWindowTitle(hover); };
        button->OnMouseLeave = [this] { setWindowTitle(kCaption); };
        Panel1->addWidget(button);
        this->*entry.button = button;
    }
    undo_but->defaultAction()->setIcon(glyphsOf(IconId::Undo, IconId::UndoDisabled));
    redo_but->defaultAction()->setIcon(glyphsOf(IconId::Redo, IconId::RedoDisabled));
    undo_but->defaultAction()->setEnabled(false); // until a document has a step to undo
    redo_but->defaultAction()->setEnabled(false);
}

void TMainForm::createDialogs()
{
    OpenDlg1.Filter = kOpenFilter;
    OpenDlg1.AllowMultiSelect = true;
    SaveDlg1.Filter = kSaveFilter;
    SaveDlg1.OverwritePrompt = true;
    FindDlg1 = new TFindDialog(this);
    FindDlg1->OnFind = [this] { runGuarded([&] { FindDlg1Find(*FindDlg1); }); };
    ReplaceDlg1 = new TReplaceDialog(this);
    ReplaceDlg1->OnFind = [this] { runGuarded([&] { FindDlg1Find(*ReplaceDlg1); }); };
    ReplaceDlg1->OnReplace = [this] { runGuarded([&] { ReplaceDlg1Replace(); }); };
}

// The settings folder, then the stored styles, then the placement; an error in
// one ends the creation work there.
void TMainForm::FormCreate()
{
    WorkDir = QDir::currentPath();
    if (!WorkDir.isEmpty() && !WorkDir.endsWith(QDir::separator()))
        WorkDir += QDir::separator();
    runGuarded([&] {
        readStoredStyles();
        readPlacement();
    });
    readViewSettings();
    keepReachable(); // also when the placement was read only in part
}

std::vector<TEditForm*> TMainForm::Documents() const
{
    std::vector<TEditForm*> documents;
    for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::CreationOrder))
        if (auto* document = dynamic_cast<TEditForm*>(window))
            documents.push_back(document);
    return documents;
}

// The current one stays current while a dialog of ours (find, replace) is the active window.
TEditForm* TMainForm::ActiveDocument() const { return dynamic_cast<TEditForm*>(area_->currentSubWindow()); }

std::optional<Language> TMainForm::LanguageOf(const TCustomHighlighter* highlighter) const
{
    for (const LanguageSlot& slot : kLanguageSlots)
        if (highlighter && highlighter == this->*slot.highlighter)
            return slot.language;
    return std::nullopt;
}

TCustomHighlighter* TMainForm::HighlighterOf(Language language) const { return this->*slotOf(language).highlighter; }

QAction* TMainForm::RadioItemOf(Language language) const { return this->*slotOf(language).radioItem; }

void TMainForm::EnableUndo(bool undoAvailable, bool redoAvailable)
{
    Undo1->setEnabled(undoAvailable);
    undo_but->defaultAction()->setEnabled(undoAvailable);
    Redo1->setEnabled(redoAvailable);
    redo_but->defaultAction()->setEnabled(redoAvailable);
}

void TMainForm::CheckLanguage(std::optional<Language> language)
{
    for (const LanguageSlot& slot : kLanguageSlots)
        (this->*slot.radioItem)->setChecked(language == slot.language);
}

void TMainForm::File1Click()
{
    const bool any = !Documents().empty();
    for (QAction* item : { Save1, SaveAs1, Print1 })
        item->setEnabled(any);
}

void TMainForm::Edit1Click()
{
    const bool any = !Documents().empty();
    for (QAction* item : { Undo1, Redo1, Cut1, Copy1, Paste1, SelectAll1, ClearAll1 })
        item->setEnabled(any);
}

void TMainForm::Find1Click()
{
    const bool any = !Documents().empty();
    for (QAction* item : { Findonthispage1, Findandreplace1, Findnext1, Findprevious1, Gotoline1 })
        item->setEnabled(any);
}

// The encoding items show the active document's; with none, neither is checked.
void TMainForm::Windows1Click()
{
    const TEditForm* document = ActiveDocument();
    Changestyle1->setEnabled(!Documents().empty());
    Encoding1->setEnabled(document);
    for (QAction* item : { ZoomIn1, ZoomOut1, ZoomReset1 })
        item->setEnabled(document);
    for (const EncodingItem& entry : kEncodingItems)
        (this->*entry.item)->setChecked(document && document->edit_hl->Model().EncodingNow() == entry.encoding);
}

// Also lists the open documents at the menu's end, the active one checked.
void TMainForm::WindowMenuClick()
{
    const std::vector<TEditForm*> documents = Documents();
    for (QAction* item : { Close1, CloseAll1, Tile1, Cascade1, MinimizeAll1 })
        item->setEnabled(!documents.empty());
    Next1->setEnabled(documents.size() > 1);

    for (QAction* entry : windowList_)
        delete entry;
    windowList_.clear();
    if (!documents.empty())
        windowList_.push_back(WindowMenu->addSeparator());
    for (std::size_t i = 0; i < documents.size(); ++i) {
        TEditForm* document = documents[i];
        QAction* entry = WindowMenu->addAction(windowListEntry(i + 1, document->Caption()));
        entry->setCheckable(true);
        entry->setChecked(document == ActiveDocument());
        connect(entry, &QAction::triggered, this, [this, document = QPointer(document)] {
            if (document)
                showDocument(*document);
        });
        windowList_.push_back(entry);
    }
}

// Restored when it was minimized, so that the keys reach its editor.
void TMainForm::showDocument(TEditForm& document)
{
    if (document.isMinimized())
        document.showNormal();
    area_->setActiveSubWindow(&document);
    document.edit_hl->setFocus();
}

void TMainForm::Exit1Click()
{
    journals_->SyncAll();
    QApplication::exit(0);
}

void TMainForm::SessionEnding()
{
    sessionEnding_ = true;
    journals_->SyncAll();
}

void TMainForm::Help2Click() { THelpWindow::Show(*this); }

void TMainForm::About1Click()
{
    if (about_)
        about_->exec();
}

// Every document is asked in turn; the first that refuses stops the closing.
// When the session ends, the window closes as Exit ends the program.
void TMainForm::closeEvent(QCloseEvent* event)
{
    if (sessionEnding_) {
        journals_->SyncAll();
        event->accept();
        return;
    }
    const std::vector<TEditForm*> documents = Documents();
    for (TEditForm* document : documents) {
        if (!document->FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    for (TEditForm* document : documents)
        document->CloseAnswered();
    // The program ends with this window; its help goes with it at once.
    if (THelpWindow* help = THelpWindow::Of(*this))
        help->close();
    event->accept();
}

bool TMainForm::FormCloseQuery() { return true; }
