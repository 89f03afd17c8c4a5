// The file commands of the main window: New, Open, Save, Save As, Print and the
// language switch.

#include "mainf.h"

#include "AtomicFile.h"
#include "Commands.h"
#include "CustomEditor.h"
#include "Dialogs.h"
#include "edf.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPrinter>

namespace {

const QString kUntitled = QStringLiteral("Untitled");

// Filter 4 ("All formats") chooses by the text after the last dot of the path,
// compared exactly; the three tests are independent, in this order.
std::optional<Language> languageByExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : path.mid(dot + 1);
    std::optional<Language> chosen;
    if (extension == u"htm" || extension == u"html")
        chosen = Language::Html;
    if (extension == u"pl" || extension == u"pm" || extension == u"cgi")
        chosen = Language::Perl;
    if (extension == u"java")
        chosen = Language::Java;
    return chosen;
}

std::optional<Language> languageByFilter(int filterIndex, const QString& path)
{
    switch (filterIndex) {
    case 1: return Language::Html;
    case 2: return Language::Java;
    case 3: return Language::Perl;
    case 4: return languageByExtension(path);
    default: return std::nullopt;
    }
}

TPrintOptions printOptionsFor(const TEditForm& document, int copies)
{
    const EditorModel& model = document.edit_hl->Model();
    TPrintOptions options;
    options.SelectedOnly = model.SelectionPresent();
    options.Highlighted = model.HighLighter() != nullptr;
    options.Colors = false;
    options.Copies = copies;
    options.MarginUnits = TMarginUnits::muThousandthsOfInches;
    options.Margins = { 500, 500, 500, 500 };
    options.Title = document.Caption();
    options.Header = { { QStringLiteral("$title$"), TPrintAlignment::Center }, { QString(), TPrintAlignment::Left } };
    options.Footer = { { QString(), TPrintAlignment::Left } };
    return options;
}

} // namespace

TEditForm& TMainForm::createDocument(const QString& caption)
{
    auto* document = new TEditForm(*this);
    document->SetCaption(caption);
    return *document;
}

void TMainForm::applyLanguage(TEditForm& document, Language language)
{
    if (const auto background = StoredBackground(language))
        document.edit_hl->SetColor(*background);
    document.edit_hl->Model().SetHighLighter(HighlighterOf(language));
}

void TMainForm::New1Click()
{
    TEditForm& document = createDocument(kUntitled);
    applyLanguage(document, Language::Html);
    html_hl->setChecked(true);
}

void TMainForm::Open1Click()
{
    if (OpenDlg1.Execute(this))
        OpenFiles(OpenDlg1.Files, OpenDlg1.FilterIndex);
}

// A file that cannot be read keeps its empty window and ends the command.
void TMainForm::OpenFiles(const QStringList& paths, int filterIndex)
{
    for (const QString& given : paths) {
        const QString path = QFileInfo(given).absoluteFilePath();
        TEditForm& document = createDocument(path);
        try {
            document.edit_hl->Model().LoadFromFile(path.toStdString());
        } catch (const FileError& error) {
            document.FileRead = false;
            dialogService().ShowError(QString::fromStdString(error.what()));
            return;
        }
        const std::optional<Language> language = languageByFilter(filterIndex, path);
        if (language)
            applyLanguage(document, *language);
        RadioItemOf(language.value_or(Language::Html))->setChecked(true);
        document.edit_hlChange();
    }
}

namespace {

QStringList localFilesOf(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

} // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFilesOf(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const QStringList files = localFilesOf(*event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    runGuarded([&] { OpenFiles(files, kAllFormats); });
}

void TMainForm::Save1Click()
{
    if (TEditForm* document = ActiveDocument())
        SaveDocument(*document);
}

void TMainForm::preselectSaveDialog(const TEditForm& document)
{
    if (const auto language = LanguageOf(document.edit_hl->Model().HighLighter())) {
        SaveDlg1.FilterIndex = factsOf(*language).saveFilterIndex;
        SaveDlg1.DefaultExt = QString::fromLatin1(factsOf(*language).defaultExt);
    }
}

// A failed write is shown and leaves the caption and the modified flag alone.
bool TMainForm::writeDocument(TEditForm& document, const QString& path)
{
    try {
        document.edit_hl->Model().SaveToFile(path.toStdString());
    } catch (const FileError& error) {
        dialogService().ShowError(QString::fromStdString(error.what()));
        return false;
    }
    document.SetCaption(path);
    document.FileRead = true;
    document.edit_hl->Model().SetDirtyFlag(false);
    document.edit_hlChange();
    return true;
}

// A window whose file could not be read is saved as an untitled one, its
// file offered in the dialog: writing straight there would replace the file
// with the empty window.
bool TMainForm::SaveDocument(TEditForm& document)
{
    preselectSaveDialog(document);
    if (document.Caption() != kUntitled && document.FileRead)
        return writeDocument(document, document.Caption());
    if (!document.FileRead)
        SaveDlg1.FileName = document.Caption();
    return SaveDlg1.Execute(this) && writeDocument(document, SaveDlg1.FileName);
}

void TMainForm::SaveAs1Click()
{
    if (TEditForm* document = ActiveDocument()) {
        preselectSaveDialog(*document);
        if (SaveDlg1.Execute(this))
            writeDocument(*document, SaveDlg1.FileName);
    }
}

void TMainForm::Print1Click()
{
    TEditForm* document = ActiveDocument();
    if (!document)
        return;
    QPrinter printer;
    if (!PrnDlg.Execute(this, printer))
        return;
    document->edit_hl->PrintLines(printOptionsFor(*document, PrnDlg.Copies), printer);
}

void TMainForm::setLanguage(Language language)
{
    RadioItemOf(language)->setChecked(true);
    if (TEditForm* document = ActiveDocument()) {
        document->edit_hl->Model().SetHighLighter(HighlighterOf(language));
        document->edit_hlChange();
    }
}

void TMainForm::html_hlClick() { setLanguage(Language::Html); }
void TMainForm::java_hlClick() { setLanguage(Language::Java); }
void TMainForm::perl_hlClick() { setLanguage(Language::Perl); }
