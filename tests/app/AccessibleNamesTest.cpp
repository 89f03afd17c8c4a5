// What a screen reader is told of the tool bar and the dialogs: every button
// and every control a user can reach has a name, and the tool buttons carry
// their hover captions as names and tooltips.

#include "FindDialogs.h"
#include "MainWindowFixture.h"
#include "QtDialogs.h"
#include "RecoveryDialog.h"
#include "aboutf.h"
#include "colorf.h"

#include "FlatButtons.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QInputDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {

using AccessibleNamesTest = MainWindowTest;

QString accessibleName(QWidget& widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// The controls of `window` that a user can reach, by mouse or by Tab, yet
// that a screen reader could not name; controls on other pages than the shown
// one are not reached. Scroll bars are named by their place.
QStringList unnamedControls(QWidget& window)
{
    QStringList unnamed;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const bool reachable = control->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(control);
        if (!reachable || !control->isVisibleTo(&window) || qobject_cast<QScrollBar*>(control))
            continue;
        if (accessibleName(*control).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 %2").arg(control->metaObject()->className(), control->objectName());
    }
    return unnamed;
}

TEST_F(AccessibleNamesTest, ToolButtonsAreNamedAndTippedByTheirHoverCaptions)
{
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form->Panel1);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->role(), QAccessible::ToolBar);
    EXPECT_EQ(bar->text(QAccessible::Name), "Tool bar");
    for (const ToolButtonCaption& b : kToolButtons) {
        SCOPED_TRACE(b.caption);
        TFlatSpeedButton* button = form.get()->*b.button;
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(shown->parent(), bar);
        EXPECT_EQ(shown->role(), QAccessible::Button);
        EXPECT_EQ(shown->text(QAccessible::Name), b.caption);
        EXPECT_EQ(button->toolTip(), b.caption);
    }
}

// The tool bar's buttons stay enabled while their menu items are disabled,
// undo and redo apart, which follow the document's steps.
TEST_F(AccessibleNamesTest, ToolButtonsStayEnabledWhileTheirMenuItemsAreNot)
{
    form->File1Click();
    form->Edit1Click();
    form->Find1Click();
    for (QAction* item : { form->Save1, form->Print1, form->Cut1, form->Copy1, form->Paste1, form->Findonthispage1 })
        ASSERT_FALSE(item->isEnabled()) << item->text().toStdString();
    for (TFlatSpeedButton* button : { form->save_doc_but, form->pring_doc_but, form->cut_but, form->copy_but,
             form->paste_but, form->find_but })
        EXPECT_TRUE(button->isEnabled()) << button->toolTip().toStdString();
}

TEST_F(AccessibleNamesTest, EveryControlOfEveryDialogHasAName)
{
    const std::vector<RecoverableDocument> recoverable = { { .caption = "page.html" } };
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<QWidget>()> make;
    } dialogs[] = {
        { "find", [&] { return std::make_unique<TFindDialog>(form.get()); } },
        { "replace", [&] { return std::make_unique<TReplaceDialog>(form.get()); } },
        { "colour styles", [] { return std::make_unique<TColorForm>(); } },
        { "about", [&] { return std::make_unique<TAboutForm>(form.get()); } },
        { "recovery", [&] { return std::make_unique<RecoveryDialog>(recoverable, form.get()); } },
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.dialog);
        const std::unique_ptr<QWidget> dialog = d.make();
        dialog->show();
        QStringList unnamed = unnamedControls(*dialog);
        for (QTabWidget* pages : dialog->findChildren<QTabWidget*>()) {
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                unnamed += unnamedControls(*dialog);
            }
        }
        unnamed.removeDuplicates();
        EXPECT_EQ(unnamed, QStringList());
    }
    newDocument();
    EXPECT_EQ(unnamedControls(*form), QStringList()) << "the main window with a document";
}

// A screen reader names a document's text after the document, and follows its renaming.
TEST_F(AccessibleNamesTest, ADocumentsEditorIsNamedByItsCaption)
{
    TEditForm& document = newDocument();
    EXPECT_EQ(accessibleName(*document.edit_hl), document.Caption());
    document.SetCaption(QStringLiteral("/home/u/page.html"));
    EXPECT_EQ(accessibleName(*document.edit_hl), "/home/u/page.html");
}

// Go to line asks through the desktop's text prompt: its field is named by the prompt.
TEST_F(AccessibleNamesTest, GoToLinePromptNamesItsField)
{
    newDocument();
    QStringList unnamed { "not shown" };
    QString fieldName;
    QTimer::singleShot(0, [&] {
        auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!prompt)
            return;
        unnamed = unnamedControls(*prompt);
        if (auto* field = prompt->findChild<QLineEdit*>())
            fieldName = accessibleName(*field);
        prompt->reject();
    });
    QtDialogService().AskText(QStringLiteral("Go to line"), QStringLiteral("Line number:"));
    EXPECT_EQ(unnamed, QStringList());
    EXPECT_EQ(fieldName, "Line number:");
}

} // namespace
