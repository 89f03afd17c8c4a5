#include "Recovery.h"

#include "CustomEditor.h"
#include "Dialogs.h"
#include "DocumentJournal.h"
#include "LanguageFacts.h"
#include "StatusProgress.h"
#include "edf.h"
#include "mainf.h"

#include <QFile>

namespace {

// Appended to the caption of a document whose file is not the one its changes were made to.
const QString kChangedOnDisk = QStringLiteral(" (changed on disk)");
const QString kSetAside = QStringLiteral("These unsaved changes could not be read back:");
const QString kKeptAs = QStringLiteral("%1\n    %2\n    It was kept as %3.");
const QString kKeptForLater = QStringLiteral("%1\n    %2\n    It is kept for the next start.");
constexpr const char* kBrokenEnding = ".broken";
const QString kUntitled = QStringLiteral("Untitled");
const QString kLookingForChanges = QStringLiteral("Looking for unsaved changes");
const QString kReadingBack = QStringLiteral("Reading back the unsaved changes to %1");

struct Recoverable {
    FoundJournal found;
    RecoveredText recovered;
};

Language languageOf(const JournalFacts& facts)
{
    return facts.language < kLanguages.size() ? static_cast<Language>(facts.language) : Language::Html;
}

QString captionOf(const JournalFacts& facts) { return facts.path.empty() ? kUntitled : shownPathOf(facts.path); }

RecoverableDocument rowOf(const Recoverable& entry)
{
    const JournalFacts& facts = entry.recovered.facts;
    return { .caption = captionOf(facts),
        .changed = QDateTime::fromMSecsSinceEpoch(facts.changedNs / 1'000'000),
        .fileChangedSince = entry.recovered.fileChangedSince };
}

// A file that the command line opened too gives way to its recovered changes.
void closeUnchangedWindowsOf(TMainForm& mainForm, const std::string& path)
{
    if (path.empty())
        return;
    for (TEditForm* document : mainForm.Documents())
        if (document->FilePath() == path && !document->edit_hl->Model().DirtyFlag())
            document->CloseAnswered();
}

// The window as it was: its text, language and caret, modified, in its journal.
void reopen(TMainForm& mainForm, Recoverable entry)
{
    const JournalFacts& facts = entry.recovered.facts;
    closeUnchangedWindowsOf(mainForm, facts.path);
    TEditForm& document = mainForm.NewDocumentWindow(facts.path, languageOf(facts));
    EditorModel& model = document.edit_hl->Model();
    model.AdoptText(std::move(entry.recovered.text));
    model.SetCaret(facts.caret);
    model.SetDirtyFlag(true);
    if (entry.recovered.fileChangedSince)
        document.SetCaption(document.Caption() + kChangedOnDisk);
    document.Journal().Resume(std::move(entry.found));
    document.edit_hlChange();
}

// The journals that can be read back; the others are said in `problems`, a
// broken one set aside, one that failed otherwise (memory, rights) left as it
// is. One whose reading the user cancels is left as it is too, unsaid: as
// Later, it waits for the next start.
std::vector<Recoverable> readBack(TMainForm& mainForm, std::vector<FoundJournal> orphans, QStringList& problems)
{
    std::vector<Recoverable> recoverable;
    for (FoundJournal& found : orphans) {
        const QString file = QFile::decodeName(QByteArray::fromStdString(found.file));
        try {
            if (!found.broken.empty())
                throw JournalBroken(found.broken);
            StatusProgress progress(mainForm, kReadingBack.arg(captionOf(found.facts)));
            RecoveredText recovered = recoverJournal(found, progress);
            recoverable.push_back({ std::move(found), std::move(recovered) });
        } catch (const Cancelled&) {
            continue; // the others are still read and offered
        } catch (const JournalBroken& broken) {
            problems << kKeptAs.arg(file, QString::fromStdString(broken.what()), file + QString::fromLatin1(kBrokenEnding));
            setJournalAside(std::move(found));
        } catch (const std::exception& failed) {
            problems << kKeptForLater.arg(file, QString::fromStdString(failed.what()));
        }
    }
    return recoverable;
}

} // namespace

void offerRecovery(TMainForm& mainForm)
{
    std::vector<FoundJournal> orphans;
    try {
        StatusProgress progress(mainForm, kLookingForChanges);
        orphans = mainForm.Journals().TakeOrphans(progress);
    } catch (const Cancelled&) {
        return; // every journal waits for the next start, as with Later
    }
    QStringList problems;
    std::vector<Recoverable> recoverable = readBack(mainForm, std::move(orphans), problems);
    if (!problems.isEmpty())
        dialogService().ShowError(kSetAside + u'\n' + problems.join(u'\n'));
    if (recoverable.empty())
        return;
    std::vector<RecoverableDocument> rows;
    rows.reserve(recoverable.size());
    for (const Recoverable& entry : recoverable)
        rows.push_back(rowOf(entry));
    switch (dialogService().OfferRecovery(rows)) {
    case RecoveryAnswer::Recover:
        for (Recoverable& entry : recoverable)
            reopen(mainForm, std::move(entry));
        break;
    case RecoveryAnswer::Discard:
        for (Recoverable& entry : recoverable)
            discardJournal(std::move(entry.found));
        break;
    case RecoveryAnswer::Later: // the journals are let go as they are
        break;
    }
}
