// The editor's context menu: what it offers for the text and selection at hand,
// and that its entries run their commands.

#include "CustomEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

using Offered = std::map<QString, bool>; // caption → enabled

// Opens the menu, reads what it offers, then triggers `choice` (or closes it).
Offered openMenu(TCustomEditor& editor, const QString& choice = {})
{
    Offered offered;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            offered[action->text()] = action->isEnabled();
            if (action->text() == choice)
                chosen = action;
        }
        if (chosen)
            chosen->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 5), editor.viewport()->mapToGlobal(QPoint(40, 5)));
    QApplication::sendEvent(editor.viewport(), &event);
    return offered;
}

TEST(EditorContextMenu, OffersWhatTheTextAllowsAndRunsIt)
{
    TCustomEditor editor;
    editor.resize(300, 200);
    editor.show();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    editor.Model().SetText("one two");

    const Offered fresh = openMenu(editor);
    EXPECT_EQ(fresh, (Offered { { "Undo", false }, { "Redo", false }, { "Cut", false }, { "Copy", false },
                         { "Paste", true }, { "Delete", false }, { "Select All", true } }));

    editor.Model().Select({ 0, 0 }, { 0, 4 });
    const Offered selected = openMenu(editor, QStringLiteral("Cut"));
    EXPECT_TRUE(selected.at("Cut"));
    EXPECT_TRUE(selected.at("Copy"));
    EXPECT_EQ(editor.Model().Text(), "two");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one "));
    EXPECT_TRUE(openMenu(editor, QStringLiteral("Undo")).at("Undo"));
    EXPECT_EQ(editor.Model().Text(), "one two");

    editor.Model().SetReadOnly(true);
    editor.Model().Select({ 0, 0 }, { 0, 3 });
    const Offered readOnly = openMenu(editor);
    EXPECT_FALSE(readOnly.at("Cut"));
    EXPECT_FALSE(readOnly.at("Paste"));
    EXPECT_FALSE(readOnly.at("Delete"));
    EXPECT_TRUE(readOnly.at("Copy"));
}

} // namespace
