// The editor's context menu: the clipboard and undo commands where the mouse is.

#include "CustomEditor.h"

#include "Commands.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

namespace {

using enum TEditorCommand;

// A fixed table drives the menu: each request builds a new one, greying entries by what the model
// and the clipboard say at that moment, and a chosen entry runs its command on the model through
// runGuarded. The checks run once, before the menu shows, and are not repeated while it is open.
struct MenuEntry {
    const char* caption;
    TEditorCommand command;
    bool (*enabled)(const EditorModel& model);
};

bool canChange(const EditorModel& model) { return !model.ReadOnly(); }
bool canUndo(const EditorModel& model) { return canChange(model) && model.UndoAvailable(); }
bool canRedo(const EditorModel& model) { return canChange(model) && model.RedoAvailable(); }
bool hasSelection(const EditorModel& model) { return model.SelectionPresent(); }
bool canRemove(const EditorModel& model) { return canChange(model) && model.SelectionPresent(); }
// Only text counts: with just a picture on the clipboard, text() is empty and Paste is grey.
bool canPaste(const EditorModel& model) { return canChange(model) && !QGuiApplication::clipboard()->text().isEmpty(); }
bool always(const EditorModel&) { return true; }

// A null caption is a separator; each letter after "&" is its entry's alone.
constexpr MenuEntry kEntries[] = {
    { "&Undo", ecUndo, canUndo },
    { "&Redo", ecRedo, canRedo },
    { nullptr, ecNone, nullptr },
    { "Cu&t", ecCut, canRemove },
    { "&Copy", ecCopy, hasSelection },
    { "&Paste", ecPaste, canPaste },
    { "&Delete", ecDeleteChar, canRemove },
    { nullptr, ecNone, nullptr },
    { "Select &All", ecSelectAll, always },
};

} // namespace

void TCustomEditor::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (const MenuEntry& entry : kEntries) {
        // Separators have a null check as well as a null caption, so they must be passed over
        // before enabled is called.
        if (!entry.caption) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(entry.caption));
        action->setEnabled(entry.enabled(model_));
        connect(action, &QAction::triggered, this, [this, command = entry.command] {
            runGuarded([&] { model_.ExecuteCommand(command); });
        });
    }
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}
