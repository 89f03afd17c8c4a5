// The file commands of the main window: New, Open, Save, Save As, Print and the
// switches of a document's language and encoding.

#include "mainf.h"

#include "AtomicFile.h"
#include "Commands.h"
#include "CustomEditor.h"
#include "Dialogs.h"
#include "StatusProgress.h"
#include "TextFile.h"
#include "edf.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPrinter>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string_view>

namespace {

const QString kOpening = QStringLiteral("Opening %1");
const QString kSaving = QStringLiteral("Saving %1");
const QString kSaveCancelled = QStringLiteral("Saving cancelled: %1 is as it was");

// Filter 4 ("All formats") chooses by the text after the last dot of the path,
// compared exactly; the three tests are independent, in this order.
std::optional<Language> languageByExtension(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    std::optional<Language> chosen;
    if (extension == "htm" || extension == "html")
        chosen = Language::Html;
    if (extension == "pl" || extension == "pm" || extension == "cgi")
        chosen = Language::Perl;
    if (extension == "java")
        chosen = Language::Java;
    return chosen;
}

std::optional<Language> languageByFilter(int filterIndex, std::string_view path)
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

// The full path of `given`, in the system's bytes, as the current folder completes it.
std::string fullPathOf(const std::string& given)
{
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(given, failed);
    return failed ? given : full.lexically_normal().string();
}

} // namespace

TEditForm& TMainForm::createDocument(const std::string& path)
{
    auto* document = new TEditForm(*this);
    applyView(*document);
    document->SetFilePath(path);
    return *document;
}

void TMainForm::applyLanguage(TEditForm& document, Language language)
{
    if (const auto background = StoredBackground(language))
        document.edit_hl->SetColor(*background);
    document.edit_hl->Model().SetHighLighter(HighlighterOf(language));
}

TEditForm& TMainForm::NewDocumentWindow(const std::string& path, Language language)
{
    TEditForm& document = createDocument(path);
    applyLanguage(document, language);
    RadioItemOf(language)->setChecked(true);
    return document;
}

void TMainForm::New1Click() { NewDocumentWindow({}, Language::Html); }

void TMainForm::Open1Click()
{
    if (OpenDlg1.Execute(this))
        OpenFiles(OpenDlg1.Files, OpenDlg1.FilterIndex);
}

void TMainForm::OpenFiles(const QStringList& paths, int filterIndex)
{
    const std::vector<std::string> files = systemPathsOf(paths);
    OpenPaths({ files.begin(), files.end() }, filterIndex);
}

namespace {

bool isMissing(const std::string& path)
{
    std::error_code failed;
    return std::filesystem::symlink_status(path, failed).type() == std::filesystem::file_type::not_found;
}

bool isSameFile(const std::string& one, const std::string& other)
{
    std::error_code failed;
    return one == other || std::filesystem::equivalent(one, other, failed);
}

// The window that shows the file at `path`; one whose file could not be read shows none.
TEditForm* documentOf(const std::vector<TEditForm*>& documents, const std::string& path)
{
    for (TEditForm* document : documents)
        if (document->FileRead && isSameFile(document->FilePath(), path))
            return document;
    return nullptr;
}

// Lines and columns count from 1; past the end is the end.
void placeCaret(EditorModel& model, const FileToOpen& file)
{
    if (file.line == 0 && file.column == 0)
        return;
    const int line = std::clamp(file.line, 1, model.Lines().Count()) - 1;
    const Column column = std::clamp<Column>(file.column - 1, 0, model.LineEndColumn(line));
    model.SetCaret({ line, model.ByteAtColumn(line, column) });
}

// A large file's first lines show while the rest is read.
void showHead(TEditForm& document, const std::string& path, StatusProgress& progress)
{
    std::optional<FileHead> head = readFileHead(path);
    if (!head)
        return;
    TCustomEditor& editor = *document.edit_hl;
    editor.Model().AdoptText(std::move(head->text));
    editor.ExpectLines(static_cast<int>(std::min<std::size_t>(head->expectedLines, INT_MAX)));
    document.edit_hlChange();
    progress.PaintNow();
}

} // namespace

// A file that does not exist yet opens as a new document that Save writes there.
// One that cannot be read keeps its empty window and ends the command; one
// whose reading the user cancels takes its window with it.
TEditForm* TMainForm::openDocument(const std::string& path, int filterIndex)
{
    TEditForm& document = createDocument(path);
    EditorModel& model = document.edit_hl->Model();
    // The language's highlighter before the text, so that no state of the text is worked out in another.
    const std::optional<Language> language = languageByFilter(filterIndex, path);
    if (language)
        model.SetHighLighter(HighlighterOf(*language));
    bool read = true;
    try {
        if (!isMissing(path)) {
            StatusProgress progress(*document.edit_hl, kOpening.arg(shownFileNameOf(path)));
            showHead(document, path, progress);
            model.LoadFromFile(path, progress);
        }
    } catch (const Cancelled&) {
        document.close();
        return nullptr;
    } catch (const FileError& error) {
        model.AdoptText(splitText({})); // the first lines shown, if any, go
        document.FileRead = read = false;
        dialogService().ShowError(QString::fromStdString(error.what()));
    }
    // Its background too when the text could not be read: the window stays.
    if (language)
        applyLanguage(document, *language);
    if (!read)
        return nullptr;
    document.TextMatchesFile();
    RadioItemOf(language.value_or(Language::Html))->setChecked(true);
    document.edit_hlChange();
    return &document;
}

// A file open already shows its window again rather than a second copy.
void TMainForm::OpenPaths(const std::vector<FileToOpen>& files, int filterIndex)
{
    for (const FileToOpen& file : files) {
        const std::string path = fullPathOf(file.path);
        TEditForm* document = documentOf(Documents(), path);
        if (document)
            showDocument(*document);
        else
            document = openDocument(path, filterIndex);
        if (!document)
            return;
        placeCaret(document->edit_hl->Model(), file);
        if (!isMissing(path))
            RememberFile(path); // a new document is listed once it is saved
    }
}

namespace {

// The dropped files' paths in the system's bytes: a URL keeps the bytes of a
// name that is not valid UTF-8 percent-encoded, and QUrl::toLocalFile would
// put replacement marks in their place.
std::vector<FileToOpen> localFilesOf(const QMimeData& data)
{
    std::vector<FileToOpen> files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    return files;
}

} // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFilesOf(*event->mimeData()).empty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const std::vector<FileToOpen> files = localFilesOf(*event->mimeData());
    if (files.empty())
        return;
    event->acceptProposedAction();
    runGuarded([&] { OpenPaths(files, kAllFormats); });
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

// A failed write is shown and leaves the caption and the modified flag alone;
// so does one the user cancels, which the document's status bar tells.
bool TMainForm::writeDocument(TEditForm& document, const std::string& path)
{
    if (path == document.FilePath() && !document.MayOverwriteFile())
        return false;
    try {
        StatusProgress progress(*document.edit_hl, kSaving.arg(shownFileNameOf(path)));
        document.edit_hl->Model().SaveToFile(path, progress);
    } catch (const Cancelled&) {
        if (document.edit_hl->OnNotice)
            document.edit_hl->OnNotice(kSaveCancelled.arg(shownPathOf(path)));
        return false;
    } catch (const FileError& error) {
        dialogService().ShowError(QString::fromStdString(error.what()));
        return false;
    }
    document.SetFilePath(path);
    document.FileRead = true;
    document.edit_hl->Model().SetDirtyFlag(false);
    document.TextMatchesFile();
    document.edit_hlChange();
    RememberFile(path);
    return true;
}

// A window whose file could not be read is saved as an untitled one, its
// file offered in the dialog: writing straight there would replace the file
// with the empty window.
bool TMainForm::SaveDocument(TEditForm& document)
{
    preselectSaveDialog(document);
    if (!document.FilePath().empty() && document.FileRead)
        return writeDocument(document, document.FilePath());
    if (!document.FileRead)
        SaveDlg1.FileName = document.Caption();
    return SaveDlg1.Execute(this) && writeDocument(document, systemPathOf(SaveDlg1.FileName));
}

void TMainForm::SaveAs1Click()
{
    if (TEditForm* document = ActiveDocument()) {
        preselectSaveDialog(*document);
        if (SaveDlg1.Execute(this))
            writeDocument(*document, systemPathOf(SaveDlg1.FileName));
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

// Nothing is converted: the same bytes are shown as the other encoding reads
// them, and the text stays unmodified with its undo steps as they were.
void TMainForm::SetDocumentEncoding(Encoding encoding)
{
    if (TEditForm* document = ActiveDocument()) {
        document->edit_hl->Model().SetEncoding(encoding);
        document->edit_hlChange();
    }
}
