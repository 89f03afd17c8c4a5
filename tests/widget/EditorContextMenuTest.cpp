// The editor's context menu: what it offers for the text and selection at hand,
// that its entries run their commands, and their access letters.

#include "CustomEditor.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

using Offered = std::map<QString, bool>; // caption, without its access letter's mark → enabled

// Opens the menu, hands it to `use` while it is shown, then closes it.
void withMenu(TCustomEditor& editor, const std::function<void(QMenu&)>& use)
{
    // The timer is queued before the event is sent because the test counts on the menu running its
    // own event loop inside sendEvent; the lambda runs from that loop. It captures by reference,
    // and callers read what it gathered as soon as withMenu returns, so it must have run by then.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // ASSERT_NE returns from this lambda only, so after a failure the caller carries on with
        // whatever it had before, which for openMenu is an empty map.
        ASSERT_NE(menu, nullptr);
        use(*menu);
        // Triggering an action from code does not dismiss a menu, so it is closed here to let
        // sendEvent return.
        menu->close();
    });
    // The event carries the same point twice, in the viewport's coordinates and in the screen's.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 5), editor.viewport()->mapToGlobal(QPoint(40, 5)));
    QApplication::sendEvent(editor.viewport(), &event);
}

// The menu's actions in their order, without separators, which have no caption or access letter to
// check.
QList<QAction*> entries(const QMenu& menu)
{
    QList<QAction*> found;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator())
            found.append(action);
    }
    return found;
}

// Opens the menu, reads what it offers, then triggers `choice` (or closes it).
Offered openMenu(TCustomEditor& editor, const QString& choice = {})
{
    Offered offered;
    withMenu(editor, [&](QMenu& menu) {
        QAction* chosen = nullptr;
        for (QAction* action : entries(menu)) {
            const QString caption = QString(action->text()).remove(u'&');
            offered[caption] = action->isEnabled();
            if (caption == choice)
                chosen = action;
        }
        // Triggered only after the loop, so the map holds every entry's state from before the
        // command changed the text or the selection.
        if (chosen)
            chosen->trigger();
    });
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
    // The whole map is compared, so an entry that is missing or added fails the test as well as
    // one in the wrong state.
    EXPECT_EQ(fresh, (Offered { { "Undo", false }, { "Redo", false }, { "Cut", false }, { "Copy", false }, { "Paste", true }, { "Delete", false }, { "Select All", true } }));

    // Bytes 0 to 4 take in the blank after "one", so Cut leaves "two" and puts "one " on the
    // clipboard.
    editor.Model().Select({ 0, 0 }, { 0, 4 });
    const Offered selected = openMenu(editor, QStringLiteral("Cut"));
    EXPECT_TRUE(selected.at("Cut"));
    EXPECT_TRUE(selected.at("Copy"));
    EXPECT_EQ(editor.Model().Text(), "two");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one "));
    // The state returned is the one read before Undo ran, while the Cut was still there to take
    // back.
    EXPECT_TRUE(openMenu(editor, QStringLiteral("Undo")).at("Undo"));
    EXPECT_EQ(editor.Model().Text(), "one two");

    editor.Model().SetReadOnly(true);
    // With "one" selected and "one " still on the clipboard, Cut, Delete and Paste can be disabled
    // only because the text is read-only.
    editor.Model().Select({ 0, 0 }, { 0, 3 });
    const Offered readOnly = openMenu(editor);
    EXPECT_FALSE(readOnly.at("Cut"));
    EXPECT_FALSE(readOnly.at("Paste"));
    EXPECT_FALSE(readOnly.at("Delete"));
    EXPECT_TRUE(readOnly.at("Copy"));
}

TEST(EditorContextMenu, EveryEntryHasAnAccessLetterOfItsOwnThatRunsIt)
{
    TCustomEditor editor;
    editor.resize(300, 200);
    editor.show();
    editor.Model().SetText("one two");

    std::set<QChar> letters;
    int count = 0;
    withMenu(editor, [&](QMenu& menu) {
        for (const QAction* action : entries(menu)) {
            const QString text = action->text();
            SCOPED_TRACE(text.toStdString());
            const qsizetype mark = text.indexOf(u'&');
            ASSERT_NE(mark, -1);
            EXPECT_EQ(text.count(u'&'), 1);
            ASSERT_LT(mark + 1, text.size());
            // Lowercased because access letters ignore case: "C" and "c" would be one key. A
            // letter used twice enters the set once, and its size falls short of the count.
            letters.insert(text.at(mark + 1).toLower());
            ++count;
        }
    });
    EXPECT_EQ(static_cast<int>(letters.size()), count);

    // The letters the desktop's own text menus use.
    withMenu(editor, [](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_A); });
    EXPECT_EQ(editor.Model().SelectedText(), "one two");
    // Works on the selection the previous key made: T cuts all of "one two", which leaves the text
    // empty.
    withMenu(editor, [](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_T); });
    EXPECT_EQ(editor.Model().Text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one two"));
}

} // namespace

// An entry whose command runs out of memory ends with the message, the text as it was.
TEST(EditorContextMenu, AnEntryThatRunsOutOfMemoryEndsWithAMessage)
{
    struct UnreadableClipboard final : Clipboard {
        ClipboardText Read() override { throw std::bad_alloc(); }
        void SetText(std::string_view, bool) override { }
    } unreadable;
    TCustomEditor editor;
    editor.resize(300, 200);
    editor.show();
    editor.Model().SetText("one two");
    // The model now reads from the throwing clipboard, while the entry is enabled by what the
    // system clipboard holds.
    editor.Model().SetClipboard(&unreadable);
    QGuiApplication::clipboard()->setText(QStringLiteral("offered")); // so that Paste is offered
    // Must exist before the command runs, as it records the message that the test compares
    // afterwards.
    ScriptedDialogs dialogs;
    openMenu(editor, QStringLiteral("Paste"));
    EXPECT_EQ(editor.Model().Text(), "one two");
    EXPECT_EQ(dialogs.shown(), (std::vector<ShownDialog> { { Shown::Error, "Not enough memory to paste the text." } }));
    editor.Model().SetClipboard(nullptr);
}
