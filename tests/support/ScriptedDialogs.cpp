/*
 * Stands in for the dialogs: each call is recorded in shown_, and those that need an answer take
 * it from the front of a queue the test has filled beforehand. The record comes first, so that
 * next can name the dialog when its queue is empty. Confirm and Ask share one queue, as do the
 * open and save dialogs, so their answers must be queued in the order the dialogs will appear. The
 * constructor installs the object as the dialog service and the destructor takes it out again.
 */
#include "ScriptedDialogs.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <array>

namespace {

// Indexed by the value of Shown, so the names must keep the order of its enumerators, and a new
// enumerator needs a name here.
constexpr std::array<const char*, 10> kShownNames { "message", "confirm", "question", "error", "beep", "recovery", "text input", "open", "save", "print" };

const char* nameOf(Shown kind)
{
    return kShownNames[static_cast<std::size_t>(kind)];
}

// Takes the next answer, failing the test when there is none.
template <typename Answer>
std::optional<Answer> next(std::deque<Answer>& queue, const ShownDialog& shown)
{
    if (queue.empty()) {
        // ADD_FAILURE marks the test as failed but lets it run on, so each caller supplies a
        // fallback for the missing answer.
        ADD_FAILURE() << "no answer queued for " << testing::PrintToString(shown);
        return std::nullopt;
    }
    Answer answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

} // namespace

// GoogleTest finds this overload by its name and uses it in failure messages, also through
// PrintToString in next. Empty parts are left out: a confirmation with only a text prints as
// confirm "Save?".
void PrintTo(const ShownDialog& shown, std::ostream* out)
{
    *out << nameOf(shown.kind);
    if (!shown.caption.isEmpty())
        *out << " [" << shown.caption.toStdString() << ']';
    if (!shown.text.isEmpty())
        *out << " \"" << shown.text.toStdString() << '"';
    // The filter index alone does not bring up this part; one of the three strings must be set.
    if (!shown.filter.isEmpty() || !shown.defaultExt.isEmpty() || !shown.fileName.isEmpty())
        *out << " {filter \"" << shown.filter.toStdString() << "\" #" << shown.filterIndex << ", ext \""
             << shown.defaultExt.toStdString() << "\", file \"" << shown.fileName.toStdString() << "\"}";
    for (const RecoverableDocument& document : shown.documents)
        *out << " {\"" << document.caption.toStdString() << "\" " << document.changed.toString(Qt::ISODateWithMs).toStdString()
             << (document.fileChangedSince ? ", changed since" : "") << '}';
}

ScriptedDialogs::ScriptedDialogs()
{
    setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogService(nullptr);
    // Queued cancellations count as well, so a dialog that was expected to be cancelled but never
    // appeared fails the test too.
    const std::size_t untaken = confirms_.size() + files_.size() + prints_.size() + recoveries_.size() + texts_.size();
    if (untaken != 0)
        ADD_FAILURE() << untaken << " dialog answers were not taken";
}

void ScriptedDialogs::answerConfirm(ConfirmAnswer answer)
{
    confirms_.push_back(answer);
}

void ScriptedDialogs::answerFiles(const QStringList& paths, int filterIndex)
{
    files_.push_back(FileChoice { paths, filterIndex });
}

void ScriptedDialogs::cancelFiles()
{
    // An empty optional is an answer of its own: the dialog returns nothing, but no failure is
    // reported as it would be for an empty queue.
    files_.push_back(std::nullopt);
}

void ScriptedDialogs::answerPrint(int copies, const QString& pdfPath)
{
    prints_.push_back(PrintAnswer { copies, pdfPath });
}

void ScriptedDialogs::cancelPrint()
{
    prints_.push_back(std::nullopt);
}

void ScriptedDialogs::answerText(const QString& text)
{
    texts_.push_back(text);
}

void ScriptedDialogs::cancelText()
{
    texts_.push_back(std::nullopt);
}

void ScriptedDialogs::answerRecovery(RecoveryAnswer answer)
{
    recoveries_.push_back(answer);
}

void ScriptedDialogs::ShowMessage(const QString& text)
{
    shown_.push_back({ .kind = Shown::Message, .text = text });
}

ConfirmAnswer ScriptedDialogs::Confirm(const QString& text)
{
    shown_.push_back({ .kind = Shown::Confirm, .text = text });
    return next(confirms_, shown_.back()).value_or(ConfirmAnswer::Cancel);
}

bool ScriptedDialogs::Ask(const QString& text)
{
    shown_.push_back({ .kind = Shown::Question, .text = text });
    // Only Yes gives true; No, Cancel and a missing answer all give false.
    return next(confirms_, shown_.back()) == ConfirmAnswer::Yes;
}

void ScriptedDialogs::ShowError(const QString& text)
{
    shown_.push_back({ .kind = Shown::Error, .text = text });
}

void ScriptedDialogs::ShowErrorBox(const QString& caption, const QString& text)
{
    // Recorded under the same kind as ShowError, so only the caption tells the two apart.
    shown_.push_back({ .kind = Shown::Error, .text = text, .caption = caption });
}

void ScriptedDialogs::Beep()
{
    shown_.push_back({ .kind = Shown::Beep });
}

// Unanswered, it keeps the documents for later, as closing the dialog does.
std::optional<QString> ScriptedDialogs::AskText(const QString& caption, const QString& prompt)
{
    shown_.push_back({ .kind = Shown::TextInput, .text = prompt, .caption = caption });
    // next returns an optional around an optional: the outer one is empty when no answer was
    // queued, the inner one when the test queued a cancellation. Both come out as nullopt here,
    // but only the first has failed the test.
    return next(texts_, shown_.back()).value_or(std::nullopt);
}

RecoveryAnswer ScriptedDialogs::OfferRecovery(const std::vector<RecoverableDocument>& documents)
{
    shown_.push_back({ .kind = Shown::Recovery, .documents = documents });
    return next(recoveries_, shown_.back()).value_or(RecoveryAnswer::Later);
}

std::optional<FileChoice> ScriptedDialogs::recordFileDialog(Shown kind, const TFileDialog& dialog)
{
    // Copies the presets at the time of the call, so that a test can check what the program
    // proposed apart from what was answered.
    shown_.push_back({ .kind = kind,
        .filter = dialog.Filter,
        .filterIndex = dialog.FilterIndex,
        .defaultExt = dialog.DefaultExt,
        .fileName = dialog.FileName });
    return next(files_, shown_.back()).value_or(std::nullopt);
}

std::optional<FileChoice> ScriptedDialogs::ExecuteOpen(QWidget*, const TOpenDialog& dialog)
{
    return recordFileDialog(Shown::Open, dialog);
}

std::optional<FileChoice> ScriptedDialogs::ExecuteSave(QWidget*, const TSaveDialog& dialog)
{
    return recordFileDialog(Shown::Save, dialog);
}

std::optional<int> ScriptedDialogs::ExecutePrint(QWidget*, const TPrintDialog&, QPrinter& printer)
{
    shown_.push_back({ .kind = Shown::Print });
    const std::optional<PrintAnswer> answer = next(prints_, shown_.back()).value_or(std::nullopt);
    if (!answer)
        return std::nullopt;
    // Set explicitly so that the output is PDF even when the path does not end in .pdf.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer->pdfPath);
    printer.setCopyCount(answer->copies);
    return answer->copies;
}
