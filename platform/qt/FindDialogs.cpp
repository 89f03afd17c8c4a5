/*
 * Builds the find and replace dialogs from one base, which lays out the shared controls and lets
 * each dialog add its own through AddTextField, AddOptionGroup and AddButton. A press goes through
 * a click handler to OnFind or OnReplace, and the owner then reads the texts and Options() back
 * from the dialog. The replace dialog also remembers which button was pressed last, and must do so
 * before it calls the owner. The helpers rely on the order of construction, since they place a
 * control and link its tab stop after those already there.
 */
#include "FindDialogs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kFindCaption = QStringLiteral("Find");
const QString kReplaceCaption = QStringLiteral("Replace");
// Each control's access letter (after the "&") differs from every other in
// its dialog; they are the platform dialogs' letters where it has them.
const QString kFindWhat = QStringLiteral("Fi&nd what:");
const QString kReplaceWith = QStringLiteral("Re&place with:");
const QString kWholeWord = QStringLiteral("Match &whole word only");
const QString kMatchCase = QStringLiteral("Match &case");
const QString kWrapAround = QStringLiteral("Wrap ar&ound");
const QString kRegex = QStringLiteral("Regular e&xpression");
const QString kDirection = QStringLiteral("Direction");
const QString kUp = QStringLiteral("&Up");
const QString kDown = QStringLiteral("&Down");
const QString kFindNext = QStringLiteral("&Find Next");
const QString kCancel = QStringLiteral("Canc&el");
const QString kReplaceButton = QStringLiteral("&Replace");
const QString kReplaceAll = QStringLiteral("Replace &All");

// Wide enough for a search phrase, as the platform's dialogs are.
constexpr int kTextFieldWidth = 220;

} // namespace

TFindDialogBase::TFindDialogBase(QWidget* parent, const QString& caption)
    : QDialog(parent)
    , fields_(new QGridLayout)
    , optionRow_(new QHBoxLayout)
    , buttons_(new QVBoxLayout)
{
    setWindowTitle(caption);
    auto* left = new QVBoxLayout;
    left->addLayout(fields_);
    left->addLayout(optionRow_);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(buttons_);
    // Keeps the dialog at the size its layout asks for, so it also grows with the controls the
    // derived constructors add later.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Laid out before the controls are added, so that they take the tab order
    // in which they are added.
    findText_ = &AddTextField(kFindWhat);
    auto* checks = new QVBoxLayout;
    optionRow_->addLayout(checks);
    // Pushes the check boxes to the bottom of the row when a group beside them is taller.
    checks->addStretch();
    wholeWord_ = new QCheckBox(kWholeWord);
    checks->addWidget(wholeWord_);
    matchCase_ = new QCheckBox(kMatchCase);
    checks->addWidget(matchCase_);
    wrapAround_ = new QCheckBox(kWrapAround);
    checks->addWidget(wrapAround_);
    regex_ = new QCheckBox(kRegex);
    checks->addWidget(regex_);

    // Needs findText_ already set, because AddButton() reads it through updateButtons(). The text
    // is still empty here, so the button starts disabled.
    QPushButton& findNext = AddButton(kFindNext);
    findNext.setDefault(true);
    auto* cancel = new QPushButton(kCancel);
    buttons_->addWidget(cancel);
    buttons_->addStretch();

    // Goes through the virtual method, so that the replace dialog can clear its pressed button
    // first.
    connect(&findNext, &QPushButton::clicked, this, [this] { FindNextClicked(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(findText_, &QLineEdit::textChanged, this, [this] { updateButtons(); });
}

QString TFindDialogBase::FindText() const
{
    return findText_->text();
}

void TFindDialogBase::SetFindText(const QString& text)
{
    findText_->setText(text);
}

TFindOptions TFindDialogBase::Options() const
{
    return (matchCase_->isChecked() ? frMatchCase : 0u) | (wholeWord_->isChecked() ? frWholeWord : 0u)
        | (wrapAround_->isChecked() ? frWrapAround : 0u) | (regex_->isChecked() ? frRegex : 0u);
}

void TFindDialogBase::SetOptions(TFindOptions options)
{
    // Any non-zero result of the mask converts to true: frMatchCase gives 2, not 1, when set.
    matchCase_->setChecked(options & frMatchCase);
    wholeWord_->setChecked(options & frWholeWord);
    wrapAround_->setChecked(options & frWrapAround);
    regex_->setChecked(options & frRegex);
}

void TFindDialogBase::Execute()
{
    show();
    raise();
    activateWindow();
    // With the old phrase selected and focused, typing replaces it at once.
    findText_->selectAll();
    findText_->setFocus();
}

void TFindDialogBase::CloseDialog()
{
    hide();
}

QLineEdit& TFindDialogBase::AddTextField(const QString& caption)
{
    // The first field finds 0 items and takes row 0; the second finds 2 and takes row 1. Adding
    // anything else to this grid would break the count.
    const int row = fields_->count() / 2; // a caption and a field a row
    auto* label = new QLabel(caption);
    auto* edit = new QLineEdit;
    edit->setMinimumWidth(kTextFieldWidth);
    label->setBuddy(edit);
    fields_->addWidget(label, row, 0);
    fields_->addWidget(edit, row, 1);
    // A field added by a derived constructor is created after the check boxes and would follow
    // them in the tab order; this puts it right after the field above.
    if (row > 0)
        setTabOrder(fields_->itemAtPosition(row - 1, 1)->widget(), edit);
    return *edit;
}

void TFindDialogBase::AddOptionGroup(QGroupBox& group)
{
    // The group must join the dialog before the loop, since setTabOrder() works only on widgets of
    // one window. Its buttons must already be in it to be found, and they follow the last check
    // box.
    optionRow_->addWidget(&group);
    QWidget* previous = regex_;
    for (QAbstractButton* button : group.findChildren<QAbstractButton*>()) {
        setTabOrder(previous, button);
        previous = button;
    }
}

QPushButton& TFindDialogBase::AddButton(const QString& caption)
{
    auto* button = new QPushButton(caption);
    // Below the other find buttons, above Cancel.
    buttons_->insertWidget(static_cast<int>(actions_.size()), button);
    // Links the button after the previous action, else Replace would come after Cancel, which was
    // created earlier. Find Next is the first and has nothing to follow.
    if (!actions_.empty())
        setTabOrder(actions_.back(), button);
    // Added only after the size has served as the insertion index: with Find Next alone in the
    // list, Replace goes to 1, and Replace All then to 2.
    actions_.push_back(button);
    updateButtons();
    return *button;
}

void TFindDialogBase::FindNextClicked()
{
    // Calling an empty std::function would throw, so an owner may leave this unset.
    if (OnFind)
        OnFind();
}

void TFindDialogBase::updateButtons()
{
    for (QPushButton* button : actions_)
        button->setEnabled(!findText_->text().isEmpty());
}

TFindDialog::TFindDialog(QWidget* parent)
    : TFindDialogBase(parent, kFindCaption)
    , up_(new QRadioButton(kUp))
    , down_(new QRadioButton(kDown))
{
    auto* direction = new QGroupBox(kDirection);
    auto* choices = new QHBoxLayout(direction);
    choices->addWidget(up_);
    choices->addWidget(down_);
    // One direction is checked from the start; as radio buttons in the same group box, the two
    // then exclude each other.
    down_->setChecked(true);
    AddOptionGroup(*direction);
}

TFindOptions TFindDialog::Options() const
{
    return TFindDialogBase::Options() | (down_->isChecked() ? frDown : 0u);
}

void TFindDialog::SetOptions(TFindOptions options)
{
    TFindDialogBase::SetOptions(options);
    // Options without frDown select Up, so a caller that leaves the flag out changes the
    // direction.
    SetDown(options & frDown);
}

// Checks the wanted button rather than clearing the other, because Qt does not let the checked
// button of an exclusive group be unchecked.
void TFindDialog::SetDown(bool down)
{
    (down ? down_ : up_)->setChecked(true);
}

// The base constructor has built the grid and Find Next by now, so the new field lands in row 1
// and the two buttons below Find Next.
TReplaceDialog::TReplaceDialog(QWidget* parent)
    : TFindDialogBase(parent, kReplaceCaption)
    , replaceText_(&AddTextField(kReplaceWith))
{
    connect(&AddButton(kReplaceButton), &QPushButton::clicked, this, [this] { replaceClicked(frReplace); });
    connect(&AddButton(kReplaceAll), &QPushButton::clicked, this, [this] { replaceClicked(frReplaceAll); });
}

QString TReplaceDialog::ReplaceText() const
{
    return replaceText_->text();
}

void TReplaceDialog::SetReplaceText(const QString& text)
{
    replaceText_->setText(text);
}

TFindOptions TReplaceDialog::Options() const
{
    // Replace All with only Match case checked gives 2 | 1 | 16 = 19.
    return TFindDialogBase::Options() | frDown | pressed_;
}

void TReplaceDialog::FindNextClicked()
{
    // Cleared before the owner is called, else Options() would still report an earlier Replace.
    pressed_ = 0;
    TFindDialogBase::FindNextClicked();
}

void TReplaceDialog::replaceClicked(TFindOptions button)
{
    // Set before the call, because the owner reads it through Options() inside OnReplace. It stays
    // set until another button is pressed.
    pressed_ = button;
    if (OnReplace)
        OnReplace();
}
