// The colour styles of the main window: the styles stored in the settings
// folder, read at start, and the colour dialog that edits and saves them.

#include "mainf.h"

#include "CustomEditor.h"
#include "Dialogs.h"
#include "HtmlSyn.h"
#include "LanguageSlots.h"
#include "SmartListView.h"
#include "StoredStyles.h"
#include "StyleFileBackup.h"
#include "StyleMap.h"
#include "colorf.h"
#include "edf.h"

#include <QFileInfo>
#include <QLabel>

namespace {

// The status panel that names a document's language.
constexpr std::size_t kLanguagePanel = 2;

// The language's style file in `folder`, when there is one (a folder of that
// name is none).
std::optional<QString> storedFile(const QString& folder, Language language)
{
    const QString path = folder + styleFileName(language);
    return QFileInfo(path).isFile() ? std::optional(path) : std::nullopt;
}

// The refused file's name and the name of the copy that keeps it.
constexpr const char* kKept = "%1 could not be read; the old file is kept as %2.";

// Writes the dialog's lists into `folder`, first to last, each refused file
// kept as a copy before it is replaced. The copies made are told in one box,
// also when a later file fails.
void saveStyleFiles(const QString& folder, const TColorForm& colors)
{
    QStringList kept;
    const auto tellKept = [&] {
        if (!kept.isEmpty())
            dialogService().ShowMessage(kept.join(QLatin1Char('\n')));
    };
    try {
        for (const LanguageSlot& slot : kLanguageSlots) {
            const QString name = styleFileName(slot.language);
            if (const auto copy = keepRefusedStyleFile(folder + name))
                kept << QString::fromUtf8(kKept).arg(name, QFileInfo(*copy).fileName());
            (colors.*slot.list)->SaveItems(folder + name);
        }
    } catch (...) {
        tellKept();
        throw;
    }
    tellKept();
}

} // namespace

// The main window's own highlighters start from the default values; the
// stored styles are read into lists that are never shown.
void TMainForm::createStyleLists()
{
    for (const LanguageSlot& slot : kLanguageSlots) {
        setDefaultAttributes(slot.language, *(this->*slot.highlighter));
        auto* list = new TSmartListView(this);
        list->setColumnCount(0);
        list->setFixedSize(1, 1);
        list->hide();
        this->*slot.stored = list;
    }
}

// A file that cannot be read or holds a bad colour ends the reading there.
void TMainForm::readStoredStyles()
{
    for (const LanguageSlot& slot : kLanguageSlots) {
        if (const auto path = storedFile(WorkDir, slot.language)) {
            (this->*slot.stored)->LoadItems(*path);
            (this->*slot.apply)();
        }
    }
}

void TMainForm::applyStoredStyle(Language language)
{
    applyStyle((this->*slotOf(language).stored)->Rows(), language, *HighlighterOf(language), styleFileName(language));
}

void TMainForm::ApplyHtmlStyle() { applyStoredStyle(Language::Html); }
void TMainForm::ApplyJavaStyle() { applyStoredStyle(Language::Java); }
void TMainForm::ApplyPerlStyle() { applyStoredStyle(Language::Perl); }

std::optional<TColor> TMainForm::StoredBackground(Language language) const
{
    return storedBackground(*(this->*slotOf(language).stored), styleFileName(language));
}

void TMainForm::Setcolorstyle1Click()
{
    if (!colors_)
        return;
    loadDialogStyles();
    if (colors_->exec() == QDialog::Accepted)
        saveDialogStyles();
    else
        shareDialogSpace();
}

// The dialog shows what is stored now; a language without a file, or with one
// that cannot be loaded, keeps what the dialog has, so that "Save settings"
// never writes an empty list in place of the user's rows.
void TMainForm::loadDialogStyles()
{
    for (const LanguageSlot& slot : kLanguageSlots) {
        const auto path = storedFile(WorkDir, slot.language);
        if (!path)
            continue;
        TSmartListView& list = *(colors_->*slot.list);
        list.LoadItems(*path);
        const QString name = styleFileName(slot.language);
        applyStyle(list.Rows(), slot.language, *slot.sample(*colors_), name);
        if (const auto background = storedBackground(list, name))
            (colors_->*slot.sampleEditor)->SetColor(*background);
    }
}

// From now on the documents share the dialog's highlighters; the main
// window's own stay alive, unused.
void TMainForm::saveDialogStyles()
{
    saveStyleFiles(WorkDir, *colors_);
    for (const LanguageSlot& slot : kLanguageSlots)
        this->*slot.highlighter = slot.sample(*colors_);
    for (TEditForm* document : Documents()) {
        const QString shown = document->Panels[kLanguagePanel]->text();
        for (const LanguageFacts& facts : kLanguages)
            if (shown == QString::fromLatin1(facts.statusText))
                document->edit_hl->Model().SetHighLighter(HighlighterOf(facts.language));
    }
}

// A cancelled dialog still leaves its HTML Space background to the documents.
// Changes of the shared attribute reach the dialog's listeners only, so the
// documents are repainted here.
void TMainForm::shareDialogSpace()
{
    // Sharing h_c's own attribute with h_c itself changes nothing.
    dynamic_cast<THtmlSyn&>(*html_syn).SetSpaceAttri(colors_->h_c->SpaceAttri());
    for (TEditForm* document : Documents())
        document->edit_hl->viewport()->update();
}
