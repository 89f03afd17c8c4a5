#include "edf.h"

#include "CustomEditor.h"
#include "Dialogs.h"
#include "FlatButtons.h"
#include "Fonts.h"
#include "Icons.h"
#include "mainf.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kUntitled = QStringLiteral("Untitled");
const QString kModified = QStringLiteral("Modified");
const QString kInsert = QStringLiteral("Insert");
const QString kOverwrite = QStringLiteral("Overwrite");
constexpr std::array<int, 4> kPanelWidths = { 70, 100, 150, 50 };
constexpr int kStatusBarHeight = 19;
constexpr QSize kDesignedSize(525, 334);
constexpr int kMaxUndo = 150;
constexpr int kFontPixels = 13;

QString closeQuestion(const QString& caption)
{
    return QStringLiteral("Document \"%1\" has be changed! Save?").arg(caption);
}

std::vector<QPixmap> image_num()
{
    std::vector<QPixmap> pictures;
    for (int digit = 0; digit < 10; ++digit)
        pictures.emplace_back(QStringLiteral(":/bookmarks/bookmark%1.xpm").arg(digit));
    return pictures;
}

} // namespace

TEditForm::TEditForm(TMainForm& main)
    : main_(main)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(iconFor(IconId::New));
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    edit_hl = new TCustomEditor(client);
    edit_hl->setFont(fixedPitchFont(kFontPixels));
    EditorModel& model = edit_hl->Model();
    model.SetHighLighter(main.html_syn);
    model.SetMaxUndo(kMaxUndo);
    model.SetOptions(eoAutoIndent | eoDragDropEditing | eoScrollPastEol | eoTabsToSpaces | eoSmartTabs);
    model.SetReadOnly(false);
    model.SetWantTabs(false);
    edit_hl->SetBookmarkImages(image_num());
    edit_hl->OnChange = [this] { edit_hlChange(); };
    edit_hl->OnStatusChange = [this] { edit_hlStatusChange(); };
    layout->addWidget(edit_hl);

    StatusBar = new QStatusBar(client);
    StatusBar->setFixedHeight(kStatusBarHeight);
    StatusBar->setSizeGripEnabled(false);
    for (std::size_t i = 0; i < Panels.size(); ++i) {
        Panels[i] = new QLabel(StatusBar);
        Panels[i]->setFixedWidth(kPanelWidths[i]);
        StatusBar->addWidget(Panels[i]);
    }
    layout->addWidget(StatusBar);
    setWidget(client);
    SetCaption(kUntitled);

    main.Area().addSubWindow(this);
    resize(kDesignedSize);
    edit_hlChange(); // FormCreate
    show();
    edit_hl->setFocus();
}

void TEditForm::edit_hlChange()
{
    const EditorModel& model = edit_hl->Model();
    main_.Undo1->setEnabled(model.UndoAvailable());
    main_.undo_but->setEnabled(model.UndoAvailable());
    main_.Redo1->setEnabled(model.RedoAvailable());
    main_.redo_but->setEnabled(model.RedoAvailable());
    Panels[1]->setText(model.DirtyFlag() ? kModified : QString());
    if (const auto language = main_.LanguageOf(model.HighLighter()))
        Panels[2]->setText(QString::fromLatin1(factsOf(*language).statusText));
    showInsertMode();
    showCaret();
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

void TEditForm::FormActivate()
{
    const auto language = main_.LanguageOf(edit_hl->Model().HighLighter());
    for (const LanguageFacts& facts : kLanguages)
        main_.RadioItemOf(facts.language)->setChecked(language == facts.language);
    edit_hlChange();
}

// Yes must end in a written file: a cancelled save dialog or a failed write
// keeps the window, so that nothing the user asked to keep is lost.
bool TEditForm::FormCloseQuery()
{
    if (!edit_hl->Model().DirtyFlag())
        return true;
    switch (dialogService().Confirm(closeQuestion(Caption()))) {
    case ConfirmAnswer::Yes:
        return main_.SaveDocument(*this);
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

void TEditForm::closeEvent(QCloseEvent* event)
{
    if (answered_ || FormCloseQuery())
        QMdiSubWindow::closeEvent(event);
    else
        event->ignore();
}
