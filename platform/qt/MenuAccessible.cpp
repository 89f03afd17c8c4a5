/*
 * Gives actions shown in a menu or menu bar an accessibility interface. Qt asks the factory
 * registered at the end for an object's interface, and for a shown action gets an adapter that
 * keeps nothing but a guarded pointer to it. Name, key, place and state are worked out afresh on a
 * call, from the action and the widget that shows it at that moment, so they follow later changes
 * without notification. The action can be destroyed or leave its menu while the adapter lives on,
 * so validity has to be checked before the other queries.
 */
#include "MenuAccessible.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <mutex>

namespace {

// A caption as it reads, and the letter that "&" marks in it: "Fish && &Chips"
// reads "Fish & Chips", with C.
struct Caption {
    QString plain;
    QChar accessLetter;
};

// The first marked letter wins: "&Save &As" reads "Save As", with S. A lone "&" at the very end is
// dropped, as no character follows it.
Caption read(const QString& caption)
{
    Caption read;
    for (qsizetype at = 0; at < caption.size(); ++at) {
        if (caption[at] == u'&') {
            if (++at == caption.size())
                break;
            if (caption[at] != u'&' && read.accessLetter.isNull())
                read.accessLetter = caption[at];
        }
        read.plain += caption[at];
    }
    return read;
}

// The menu or menu bar that shows `action`, asked each time: an item may move
// from one menu to another.
QWidget* shownIn(const QAction* action)
{
    // A null action is accepted, so the factory can pass a failed cast and the adapter a destroyed
    // action. An action in several menus counts as shown in the first one found.
    if (action)
        for (QObject* place : action->associatedObjects())
            if (qobject_cast<QMenu*>(place) || qobject_cast<QMenuBar*>(place))
                return static_cast<QWidget*>(place);
    return nullptr;
}

QAction* activeAction(QWidget* place)
{
    if (auto* menu = qobject_cast<QMenu*>(place))
        return menu->activeAction();
    if (auto* bar = qobject_cast<QMenuBar*>(place))
        return bar->activeAction();
    return nullptr;
}

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuItemAccessible(QAction* action)
        : action_(action)
    {
    }

    // Turns false once the action is destroyed or no menu holds it any more. Most members below
    // use action_ without a check of their own and rely on the caller having asked here.
    bool isValid() const override { return action_ && owner(); }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return owner() ? owner()->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
    // A submenu is the item's single child; the submenu's own items hang below that menu's
    // interface, not below this one.
    int childCount() const override { return action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && action_->menu() ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compared by the object behind the interface, as the caller may hold another interface
        // pointer than the one child() returns.
        return child && action_->menu() && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        // The key is cut off before the "&" marks are read: "&Open\tCtrl+O" becomes "&Open", then
        // "Open".
        case QAccessible::Name: return read(action_->text().section(u'\t', 0, 0)).plain;
        case QAccessible::Accelerator: return keyText();
        default: return {};
        }
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override { }

    QRect rect() const override
    {
        QWidget* place = owner();
        QRect shown;
        if (auto* menu = qobject_cast<QMenu*>(place))
            shown = menu->actionGeometry(action_);
        else if (auto* bar = qobject_cast<QMenuBar*>(place))
            shown = bar->actionGeometry(action_);
        // The geometry is in the menu's own coordinates, while assistive technology expects screen
        // coordinates. With no owner `shown` is still empty, so `place` is not used when it is
        // null.
        return shown.isEmpty() ? QRect() : QRect(place->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::Role role() const override { return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem; }

    QAccessible::State state() const override
    {
        QWidget* place = owner();
        QAccessible::State state;
        if (!place) {
            state.invisible = true;
            return state;
        }
        state.invisible = !place->isVisible() || !action_->isVisible();
        // A separator counts as disabled whatever its action says, which also makes it unfocusable
        // in the next line.
        state.disabled = action_->isSeparator() || !action_->isEnabled();
        state.focusable = !state.disabled;
        state.focused = activeAction(place) == action_;
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        state.hasPopup = action_->menu() != nullptr;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast has to come before the conversion to void*: the action interface is the second
        // base class, and its address within the object differs from `this`.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (action_->isSeparator())
            return {};
        // An item offers one action: opening its submenu if it has one, else being pressed.
        return { action_->menu() ? showMenuAction() : pressAction() };
    }

    void doAction(const QString& name) override
    {
        if (!action_->isEnabled())
            return;
        if (name == pressAction()) {
            action_->trigger();
        } else if (name == showMenuAction()) {
            // The item becomes the active one in its menu instead of being triggered, which would
            // run its command.
            if (auto* menu = qobject_cast<QMenu*>(owner()))
                menu->setActiveAction(action_);
            else if (auto* bar = qobject_cast<QMenuBar*>(owner()))
                bar->setActiveAction(action_);
        }
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        const QString key = keyText();
        // The key is given for an action this item offers; a separator offers none and so has no
        // binding.
        return actionNames().contains(name) && !key.isEmpty() ? QStringList { key } : QStringList();
    }

private:
    QWidget* owner() const { return shownIn(action_); }

    // What the menu shows right of the caption: the text after the tab, or the
    // action's own shortcut, which the menu adds when there is none; else the
    // access letter, with Alt as in the menu bar.
    QString keyText() const
    {
        const QString text = action_->text();
        if (text.contains(u'\t'))
            return text.section(u'\t', 1);
        if (!action_->shortcut().isEmpty())
            return action_->shortcut().toString(QKeySequence::NativeText);
        const QChar letter = read(text).accessLetter;
        if (letter.isNull())
            return {};
        // Qt's key codes for letters are those of the capitals, hence toUpper: "&file" gives the
        // letter f, then Alt+F.
        return QKeySequence(QKeyCombination(Qt::ALT, Qt::Key(letter.toUpper().unicode()))).toString(QKeySequence::NativeText);
    }

    // Becomes null by itself when the action is destroyed, which isValid() then reports.
    QPointer<QAction> action_;
};

QAccessibleInterface* menuItemInterface(const QString& /*className*/, QObject* object)
{
    // Qt asks for objects of other kinds too. The cast then gives null, shownIn() passes that on,
    // and the null result leaves the object to Qt's other factories; an action in no menu is
    // treated alike.
    auto* action = qobject_cast<QAction*>(object);
    return shownIn(action) ? new MenuItemAccessible(action) : nullptr;
}

} // namespace

void installMenuItemAccessible()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(menuItemInterface); });
}
