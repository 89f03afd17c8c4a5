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
#include <QMenu>
#include <QMenuBar>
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

// A menu item as a screen reader reaches it: a child of the menu that shows it.
QAccessibleInterface* shownItem(QAction* item)
{
    auto* menu = qobject_cast<QWidget*>(item->associatedObjects().value(0));
    QAccessibleInterface* shown = menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
    return shown ? shown->child(static_cast<int>(menu->actions().indexOf(item))) : nullptr;
}

// What a screen reader is given for a menu item: its caption without the
// access letter's "&" and without the key the menu shows, and that key apart
// (the access letter where there is none).
TEST_F(AccessibleNamesTest, MenuItemsAreNamedWithoutTheirKeys)
{
    TEditForm& document = newDocument();
    document.SetCaption(QStringLiteral("Fish & Chips.html"));
    form->File1Click();
    form->WindowMenuClick();
    const struct {
        QAction* item;
        const char* name;
        const char* key;
    } items[] = {
        { form->New1, "New", "Ctrl+N" },
        { form->SaveAs1, "Save As ...", "Alt+A" },
        { form->Close1, "Close", "Ctrl+F4, Ctrl+W" },
        { form->html_hl, "HTML Syntax style", "Ctrl+Alt+A" },
        { form->WindowMenu->actions().constLast(), "1 Fish & Chips.html", "Alt+1" },
        { form->File1->menuAction(), "File", "Alt+F" },
    };
    for (const auto& i : items) {
        SCOPED_TRACE(i.name);
        QAccessibleInterface* face = shownItem(i.item);
        ASSERT_TRUE(face && face->actionInterface());
        EXPECT_EQ(face, QAccessible::queryAccessibleInterface(i.item));
        EXPECT_EQ(face->role(), QAccessible::MenuItem);
        EXPECT_EQ(face->text(QAccessible::Name), i.name);
        EXPECT_EQ(face->text(QAccessible::Accelerator), i.key);
        const QString action = face->actionInterface()->actionNames().value(0);
        EXPECT_EQ(face->actionInterface()->keyBindingsForAction(action), QStringList { i.key });
    }
    EXPECT_EQ(form->New1->text(), "&New\tCtrl+N") << "the menu still shows the key";
}

// The child of `parent` that is named `name`, checked to know `parent` as its parent.
QAccessibleInterface* childNamed(QAccessibleInterface& parent, const QString& name)
{
    for (int index = 0; index < parent.childCount(); ++index) {
        QAccessibleInterface* child = parent.child(index);
        if (child && child->text(QAccessible::Name) == name) {
            EXPECT_EQ(child->parent(), &parent) << name.toStdString();
            EXPECT_EQ(parent.indexOfChild(child), index) << name.toStdString();
            return child;
        }
    }
    ADD_FAILURE() << "no " << name.toStdString();
    return nullptr;
}

// From the menu bar down to a submenu's item, as a screen reader walks it:
// each item that opens a menu has that menu as its one child.
TEST_F(AccessibleNamesTest, MenuItemsStandInTheTreeFromTheMenuBarDown)
{
    form->File1Click();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form->menuBar());
    ASSERT_TRUE(bar);
    QAccessibleInterface* options = childNamed(*bar, QStringLiteral("Options"));
    ASSERT_TRUE(options && options->childCount() == 1);
    EXPECT_TRUE(options->state().hasPopup);
    EXPECT_EQ(options->child(0)->object(), form->Windows1);
    QAccessibleInterface* styles = childNamed(*options->child(0), QStringLiteral("Change style"));
    ASSERT_TRUE(styles && styles->childCount() == 1);
    EXPECT_EQ(styles->child(0)->parent(), styles);
    QAccessibleInterface* html = childNamed(*styles->child(0), QStringLiteral("HTML Syntax style"));
    ASSERT_TRUE(html);
    EXPECT_EQ(html->object(), form->html_hl);
    EXPECT_TRUE(html->state().checkable && html->state().checked);
    EXPECT_EQ(html->childCount(), 0);

    QAccessibleInterface* save = childNamed(*childNamed(*bar, QStringLiteral("File"))->child(0), QStringLiteral("Save"));
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->state().disabled) << "no document to save";
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(form->New1)->state().disabled);
}

} // namespace
