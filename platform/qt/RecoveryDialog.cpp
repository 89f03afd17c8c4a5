/*
 * Builds the recovery dialog: an explanation, a read-out of the documents and a row of buttons
 * made from a table. The list takes neither selection nor focus, so the answer applies to all
 * documents together. A button stores its answer before it ends the dialog; any other way of
 * closing leaves the initial answer, Later, in place.
 */
#include "RecoveryDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Recover unsaved changes");
const QString kExplanation = QStringLiteral("These documents had unsaved changes when Tintpad last ended. "
                                            "Recover opens them as they were; Later asks again at the next start.");
const QStringList kColumns = { QStringLiteral("Document"), QStringLiteral("Last change"), QStringLiteral("File on disk") };
const QString kChangedSince = QStringLiteral("changed since");

// Adding a row here is enough to get a button; its answer is stored when it is clicked.
struct Choice {
    const char* caption;
    RecoveryAnswer answer;
    QDialogButtonBox::ButtonRole role;
};

// Recover is the default: Enter recovers. Escape is Later, which loses nothing.
constexpr Choice kChoices[] = {
    { "&Recover", RecoveryAnswer::Recover, QDialogButtonBox::AcceptRole },
    { "&Discard", RecoveryAnswer::Discard, QDialogButtonBox::DestructiveRole },
    { "&Later", RecoveryAnswer::Later, QDialogButtonBox::RejectRole },
};

} // namespace

RecoveryDialog::RecoveryDialog(const std::vector<RecoverableDocument>& documents, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(kExplanation, this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    list_ = new QTreeWidget(this);
    list_->setHeaderLabels(kColumns);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus); // Enter goes to the default button
    // The item adds itself to the tree given as its parent, which then owns and deletes it.
    for (const RecoverableDocument& document : documents)
        new QTreeWidgetItem(list_, { document.caption, ShownTime(document.changed), document.fileChangedSince ? kChangedSince : QString() });
    // The last section would otherwise take the spare width. That goes to the document column, and
    // the others are as wide as their contents.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < kColumns.size(); ++column)
        list_->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(this);
    for (const Choice& choice : kChoices) {
        QPushButton* button = buttons->addButton(QString::fromLatin1(choice.caption), choice.role);
        button->setDefault(choice.answer == RecoveryAnswer::Recover);
        // The answer is copied into the handler, which runs long after the loop. It is stored
        // before done(), whose signals may lead a listener to ask for it.
        connect(button, &QPushButton::clicked, this, [this, answer = choice.answer] {
            answer_ = answer;
            done(answer == RecoveryAnswer::Later ? Rejected : Accepted);
        });
    }
    layout->addWidget(buttons);
    resize(560, sizeHint().height());
}

// Converted to local time first, then written in the short format of the program's default locale.
QString RecoveryDialog::ShownTime(const QDateTime& time) { return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat); }
