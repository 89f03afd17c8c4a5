#include "edf.h"

#include "AtomicFile.h"
#include "ChangeBar.h"
#include "CustomEditor.h"
#include "Dialogs.h"
#include "DiskWatch.h"
#include "DocumentHost.h"
#include "DocumentJournal.h"
#include "EncodingName.h"
#include "Icons.h"
#include "LanguageFacts.h"
#include "StatusProgress.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

const QString kUntitled = QStringLiteral("Untitled");
const QString kModified = QStringLiteral("Modified");
const QString kInsert = QStringLiteral("Insert");
const QString kOverwrite = QStringLiteral("Overwrite");
const QString kJournalGivenUp = QStringLiteral("Unsaved changes are no longer kept for recovery: %1");
constexpr std::array<int, 5> kPanelWidths = { 70, 100, 150, 50, 130 };
// Long enough to be read, short enough not to hide the panels for long.
constexpr int kNoticeMilliseconds = 5000;
constexpr int kStatusBarHeight = 19;
constexpr int kMaxUndo = 150;

const QString kReloaded = QStringLiteral("Reloaded: the file was changed by another program.");
const QString kChangedUnderEdits = QStringLiteral("The file was changed by another program.");
const QString kReload = QStringLiteral("Reload (your changes are lost)");
const QString kReloadUnchanged = QStringLiteral("Reload");
const QString kReloading = QStringLiteral("Reloading %1");
const QString kKeepMine = QStringLiteral("Keep mine");
const QString kFileGone = QStringLiteral("The file was deleted or moved away by another program. The text is kept; "
                                         "save it to write the file again.");
const QString kUnderstood = QStringLiteral("OK");
const QString kOverwriteQuestion = QStringLiteral("The file was changed by another program. Overwrite it?");

QString closeQuestion(const QString& caption)
{
    return QStringLiteral("Document \"%1\" has be changed! Save?").arg(caption);
}

QStringList languageTexts()
{
    QStringList texts;
    for (const LanguageFacts& facts : kLanguages)
        texts << QString::fromLatin1(facts.statusText);
    return texts;
}

// The line breaks a document's lines take, as the encoding panel names them.
struct LineBreakName {
    LineBreak lineBreak;
    const char* name;
};
constexpr LineBreakName kLineBreakNames[] = {
    { LineBreak::CrLf, "CR LF" },
    { LineBreak::Lf, "LF" },
    { LineBreak::Cr, "CR" },
};

// "UTF-8 · LF": how the bytes read, and how the lines end.
QString encodingText(Encoding encoding, LineBreak lineBreak)
{
    const auto* const named = std::ranges::find(kLineBreakNames, lineBreak, &LineBreakName::lineBreak);
    const char* breakName = named == std::end(kLineBreakNames) ? "" : named->name;
    return QStringLiteral("%1 \u00B7 %2").arg(encodingName(encoding), QString::fromLatin1(breakName));
}

QStringList encodingTexts()
{
    QStringList texts;
    for (const Encoding encoding : { Encoding::Utf8, Encoding::Windows1252 })
        for (const LineBreakName& entry : kLineBreakNames)
            texts << encodingText(encoding, entry.lineBreak);
    return texts;
}

// Every text a panel shows, by panel.
const std::array<QStringList, 5> kPanelTexts = {
    QStringList { QStringLiteral("999999:9999") }, // a caret deep in a long file
    QStringList { kModified },
    languageTexts(),
    QStringList { kInsert, kOverwrite },
    encodingTexts(),
};

// As wide as designed, and wide enough for each of `texts`.
int widthFor(QLabel& panel, const QStringList& texts, int least)
{
    const QString shown = panel.text();
    int width = least;
    for (const QString& text : texts) {
        panel.setText(text);
        width = std::max(width, panel.sizeHint().width());
    }
    panel.setText(shown);
    return width;
}

// The panels side by side at their own widths, from the left; a window made
// narrower than all of them cuts them off at the right instead of refusing.
class PanelStrip : public QWidget {
public:
    explicit PanelStrip(QWidget* parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        int left = 0;
        for (QWidget* panel : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            panel->setGeometry(left, 0, panel->width(), height());
            left += panel->width();
        }
    }
};

std::vector<QPixmap> image_num()
{
    std::vector<QPixmap> pictures;
    pictures.reserve(10);
    for (int digit = 0; digit < 10; ++digit)
        pictures.emplace_back(QStringLiteral(":/bookmarks/bookmark%1.xpm").arg(digit));
    return pictures;
}

} // namespace

TEditForm::TEditForm(DocumentHost& host)
    : host_(host)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(iconFor(IconId::New));
    // The window's own menu keeps its items but not its keys: Ctrl+F4 belongs to
    // the main window's Close, and two owners of one key make it close nothing.
    for (QAction* item : systemMenu()->actions())
        item->setShortcuts({});
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FileChangeBar = new ChangeBar(client);
    layout->addWidget(FileChangeBar);
    diskWatch_ = new DiskWatch(this);
    diskWatch_->OnSignal = [this] { checkDisk(); };

    edit_hl = new TCustomEditor(client);
    EditorModel& model = edit_hl->Model();
    model.SetHighLighter(host.HighlighterOf(Language::Html));
    model.SetEncoding(Encoding::Utf8); // what the user types into a new document
    model.SetMaxUndo(kMaxUndo);
    model.SetOptions(eoAutoIndent | eoDragDropEditing | eoScrollPastEol | eoTabsToSpaces | eoSmartTabs);
    model.SetReadOnly(false);
    model.SetWantTabs(true);
    edit_hl->SetBookmarkImages(image_num());
    edit_hl->OnChange = [this] { edit_hlChange(); };
    edit_hl->OnStatusChange = [this] { edit_hlStatusChange(); };
    edit_hl->OnNotice = [this](const QString& notice) { showNotice(notice); };
    journal_ = std::make_unique<DocumentJournal>(host.Journals(), model, [this] { return journalFacts(); });
    journaledFacts_ = journalFacts();
    // Once the text rests on no file, its journal must keep all of it.
    OnFileChanged = [this] {
        if (journal_)
            journal_->DetachFromBase();
    };
    layout->addWidget(edit_hl);

    StatusBar = new QStatusBar(client);
    StatusBar->setFixedHeight(kStatusBarHeight);
    StatusBar->setSizeGripEnabled(false);
    auto* strip = new PanelStrip(StatusBar);
    for (QLabel*& panel : Panels)
        panel = new QLabel(strip);
    StatusBar->addWidget(strip, 1);
    layout->addWidget(StatusBar);
    setWidget(client);
    SetFilePath({});

    host.Area().addSubWindow(this);
    sizePanels(); // in the client area's font
    setGeometry(host.NextDocumentPlace(*this));
    edit_hlChange(); // FormCreate
    show();
    edit_hl->setFocus();
}

void TEditForm::SetFilePath(const std::string& path)
{
    filePath_ = path;
    SetCaption(path.empty() ? kUntitled : shownPathOf(path));
    diskWatch_->Watch(path);
    FileChangeBar->hide(); // it told of the file the window had before, or before it was written
}

void TEditForm::sizePanels()
{
    for (std::size_t i = 0; i < Panels.size(); ++i)
        Panels[i]->setFixedWidth(widthFor(*Panels[i], kPanelTexts[i], kPanelWidths[i]));
}

void TEditForm::edit_hlChange()
{
    const EditorModel& model = edit_hl->Model();
    host_.EnableUndo(model.UndoAvailable(), model.RedoAvailable());
    Panels[1]->setText(model.DirtyFlag() ? kModified : QString());
    if (const auto language = host_.LanguageOf(model.HighLighter()))
        Panels[2]->setText(QString::fromLatin1(factsOf(*language).statusText));
    showInsertMode();
    showCaret();
    showEncoding();
    noteJournalFacts(); // the path, the language and the encoding change only with a refresh
}

void TEditForm::edit_hlStatusChange()
{
    showInsertMode();
    showCaret();
}

void TEditForm::showInsertMode() { Panels[3]->setText(edit_hl->Model().InsertMode() ? kInsert : kOverwrite); }

void TEditForm::showCaret()
{
    const EditorModel& model = edit_hl->Model();
    Panels[0]->setText(QStringLiteral("%1:%2").arg(model.CaretLine()).arg(model.CaretColumn()));
}

void TEditForm::showEncoding()
{
    const EditorModel& model = edit_hl->Model();
    Panels[4]->setText(encodingText(model.EncodingNow(), model.LineBreakKind()));
}

// The panels give way to it while it shows: a notice is rare and must be read.
void TEditForm::showNotice(const QString& notice) { StatusBar->showMessage(notice, kNoticeMilliseconds); }

void TEditForm::FormActivate()
{
    host_.CheckLanguage(host_.LanguageOf(edit_hl->Model().HighLighter()));
    edit_hlChange();
    checkDisk(); // watchers miss changes on network folders
}

// Unsaved text is never replaced unasked; a document without changes follows its file.
void TEditForm::checkDisk()
{
    const std::optional<DiskState> state = diskWatch_->NewState(edit_hl->Model().DiskIdentity());
    if (state == DiskState::Missing) {
        fileLeft(kFileGone);
    } else if (state == DiskState::Changed && !edit_hl->Model().DirtyFlag()) {
        reloadFromDisk();
    } else if (state == DiskState::Changed) {
        offerReload();
    }
}

// The text no longer rests on the file, and the bar lets the user take the file later.
void TEditForm::offerReload()
{
    const QString reload = edit_hl->Model().DirtyFlag() ? kReload : kReloadUnchanged;
    FileChangeBar->Offer(kChangedUnderEdits, { { reload, [this] { reloadFromDisk(); } }, { kKeepMine, {} } });
    if (OnFileChanged)
        OnFileChanged();
}

// As Open loads it (history and bookmarks go), the caret and the view kept where they fit.
// Cancelled, the document stays as it was, and the file is offered again.
void TEditForm::reloadFromDisk()
{
    EditorModel& model = edit_hl->Model();
    const TextPos caret = model.Caret();
    const int topLine = model.TopLine();
    const Column leftColumn = model.LeftColumn();
    try {
        StatusProgress progress(*edit_hl, kReloading.arg(shownFileNameOf(filePath_)));
        model.LoadFromFile(filePath_, progress);
    } catch (const Cancelled&) {
        offerReload();
        return;
    } catch (const FileError& error) {
        fileLeft(QString::fromStdString(error.what()));
        return;
    }
    model.SetDirtyFlag(false);
    TextMatchesFile();
    model.SetCaret(caret);
    model.ScrollTo(topLine, leftColumn);
    edit_hlChange();
    showNotice(kReloaded);
}

// The text stays, modified, so that closing asks before it goes.
void TEditForm::fileLeft(const QString& why)
{
    edit_hl->Model().SetDirtyFlag(true);
    edit_hlChange();
    FileChangeBar->Offer(why, { { kUnderstood, {} } });
    if (OnFileChanged)
        OnFileChanged();
}

bool TEditForm::MayOverwriteFile()
{
    return diskWatch_->StateNow(edit_hl->Model().DiskIdentity()) != DiskState::Changed || dialogService().Ask(kOverwriteQuestion);
}

// Yes must end in a written file: a cancelled save dialog or a failed write
// keeps the window, so that nothing the user asked to keep is lost.
bool TEditForm::FormCloseQuery()
{
    if (!edit_hl->Model().DirtyFlag())
        return true;
    switch (dialogService().Confirm(closeQuestion(Caption()))) {
    case ConfirmAnswer::Yes:
        return host_.SaveDocument(*this);
    case ConfirmAnswer::No:
        return true;
    case ConfirmAnswer::Cancel:
        return false;
    }
    return false;
}

void TEditForm::CloseAnswered()
{
    answered_ = true;
    close();
}

// A closed window's changes were saved or discarded as the user answered. Its
// journal goes at once: the window itself goes later, maybe after the store.
void TEditForm::closeEvent(QCloseEvent* event)
{
    if (!answered_ && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    journal_->Drop();
    journal_.reset();
    diskWatch_->Watch({}); // a closed window follows no file
    QMdiSubWindow::closeEvent(event);
}

void TEditForm::TextMatchesFile()
{
    if (journal_)
        journal_->Rebase();
}

void TEditForm::JournalGivenUp(const std::string& reason) { showNotice(kJournalGivenUp.arg(QString::fromStdString(reason))); }

// What the window knows of the document; the journal adds the rest.
JournalFacts TEditForm::journalFacts() const
{
    const EditorModel& model = edit_hl->Model();
    const Language language = host_.LanguageOf(model.HighLighter()).value_or(Language::Html);
    JournalFacts facts;
    facts.path = filePath_;
    facts.encoding = model.EncodingNow();
    facts.language = static_cast<std::uint8_t>(language);
    return facts;
}

void TEditForm::noteJournalFacts()
{
    JournalFacts facts = journalFacts();
    if (!journal_ || facts == journaledFacts_) // closed, or as they were
        return;
    journaledFacts_ = std::move(facts);
    journal_->FactsChanged();
}
