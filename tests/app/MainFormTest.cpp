// The main window as a user meets it: which menu items are enabled, which keys
// go to the menu rather than to the editor, the tool buttons, the status panels
// of a document and the Window menu's commands.

#include "FindDialogs.h"
#include "MainWindowFixture.h"

#include "FlatButtons.h"
#include "Icons.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <vector>

namespace {

using MainFormTest = MainWindowTest;

// The dot is U+00B7, outside ASCII, so the literal is read as UTF-8.
const QString kUtf8Lf = QString::fromUtf8("UTF-8 \u00B7 LF");
const QString kUtf8CrLf = QString::fromUtf8("UTF-8 \u00B7 CR LF");

// Counts the presses of one key that reach a widget.
class KeyPressCounter : public QObject {
public:
    KeyPressCounter(QObject& target, Qt::Key key)
        : key_(key)
    {
        // Qt drops the filter when the counter is destroyed, so a counter may live for one round
        // of a loop while its target lives on.
        target.installEventFilter(this);
    }
    int presses = 0;

protected:
    // Returning false lets the event go on to the target, so counting changes nothing. A key that
    // a menu shortcut takes never arrives as a KeyPress and is not counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_)
            ++presses;
        return false;
    }

private:
    Qt::Key key_;
};

TEST_F(MainFormTest, MenuItemsFollowTheNumberOfDocuments)
{
    // Down again as well, so that an item enabled once must be disabled again.
    for (const int count : { 0, 1, 2, 1, 0 }) {
        SCOPED_TRACE(testing::Message() << count << " documents");
        while (static_cast<int>(form->Documents().size()) < count)
            newDocument();
        // The size is read again after settle(), when what the close left pending has run.
        while (static_cast<int>(form->Documents().size()) > count) {
            form->Documents().back()->close();
            settle();
        }
        // Most items get their state when their menu opens, so the handlers are called here as
        // opening the menus would call them.
        form->File1Click();
        form->Edit1Click();
        form->Find1Click();
        form->Windows1Click();
        form->WindowMenuClick();

        // The table is built anew for each count, because the expected states depend on it: most
        // items need one document, Next needs two, and New, Open, Exit and the general settings
        // need none.
        const bool any = count > 0;
        // clang-format off
        const struct {
            const char* name;
            QAction* item;
            bool enabled;
        } items[] = {
            { "New", form->New1, true }, { "Open", form->Open1, true }, { "Save", form->Save1, any },
            { "Save As", form->SaveAs1, any }, { "Print", form->Print1, any }, { "Exit", form->Exit1, true },
            { "Undo", form->Undo1, any }, { "Redo", form->Redo1, any }, { "Cut", form->Cut1, any },
            { "Copy", form->Copy1, any }, { "Paste", form->Paste1, any }, { "Select All", form->SelectAll1, any },
            { "Clear All", form->ClearAll1, any }, { "Find on this page", form->Findonthispage1, any },
            { "Find and replace", form->Findandreplace1, any }, { "Find next", form->Findnext1, any },
            { "Find previous", form->Findprevious1, any },
            { "Change style", form->Changestyle1->menuAction(), any }, { "Set color style", form->Setcolorstyle1, true },
            { "Encoding", form->Encoding1->menuAction(), any },
            { "Zoom in", form->ZoomIn1, any }, { "Zoom out", form->ZoomOut1, any }, { "Normal size", form->ZoomReset1, any },
            { "Line numbers", form->LineNumbers1, true }, { "Font", form->Font1, true },
            { "Tile", form->Tile1, any }, { "Cascade", form->Cascade1, any }, { "Close", form->Close1, any },
            { "Close All", form->CloseAll1, any }, { "Minimize All", form->MinimizeAll1, any },
            { "Next", form->Next1, count > 1 },
        };
        // clang-format on
        for (const auto& item : items)
            EXPECT_EQ(item.item->isEnabled(), item.enabled) << item.name;
    }
}

TEST_F(MainFormTest, WindowMenuListsTheDocumentsOnceWithTheActiveOneChecked)
{
    TEditForm& first = newDocument();
    TEditForm& second = newDocument();
    second.SetCaption(QStringLiteral("second"));
    // The documents' entries are the checkable actions of this menu, which tells them from
    // commands such as Tile and Close.
    const auto entries = [&] {
        std::vector<std::pair<QString, bool>> found;
        for (QAction* action : form->WindowMenu->actions())
            if (action->isCheckable())
                found.emplace_back(shownCaption(action->text()), action->isChecked());
        return found;
    };
    form->WindowMenuClick();
    form->WindowMenuClick(); // opened twice: the list is rebuilt, not added to
    const std::vector<std::pair<QString, bool>> expected = { { "1 Untitled", false }, { "2 second", true } };
    EXPECT_EQ(entries(), expected);

    const QList<QAction*> actions = form->WindowMenu->actions();
    // The documents stand at the end of the menu, so with two of them the last but one is the
    // first document. The second was active before, so the trigger has to change something.
    actions[actions.size() - 2]->trigger();
    EXPECT_EQ(form->ActiveDocument(), &first);
}

// The entries of the window list, in the Window menu's order.
std::vector<QAction*> windowList(const TMainForm& form)
{
    // To be called after WindowMenuClick, which builds the list. Entries taken before another call
    // may no longer be the ones in the menu.
    std::vector<QAction*> entries;
    for (QAction* action : form.WindowMenu->actions())
        if (action->isCheckable())
            entries.push_back(action);
    return entries;
}

// A path shows as it is; the first nine entries are reached by their digit.
TEST_F(MainFormTest, TheWindowListShowsPathsAsTheyAreWithADigitForTheFirstNine)
{
    // Ten documents are one more than there are digits from 1 to 9, so the list also has an entry
    // that must go without.
    for (int i = 0; i < 10; ++i)
        newDocument();
    // A single & in a menu text marks the access letter, so this caption shows whether the list
    // escapes it. Index 1 is the entry numbered 2.
    form->Documents()[1]->SetCaption("/home/ann/R&D notes.html");
    form->WindowMenuClick();
    const std::vector<QAction*> entries = windowList(*form);
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(shownCaption(entries[1]->text()), "2 /home/ann/R&D notes.html");
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(accessLetters(entries[i]->text()), i < 9 ? QString::number(i + 1) : QString()) << "entry " << i;
    EXPECT_EQ(shownCaption(entries[9]->text()), "10 Untitled");
}

// The keys go to the document chosen, also when it was minimized.
TEST_F(MainFormTest, ChoosingAMinimizedDocumentFromTheWindowListRestoresIt)
{
    TEditForm& first = newDocument();
    newDocument();
    form->MinimizeAll1Click();
    form->WindowMenuClick();
    windowList(*form)[0]->trigger();
    EXPECT_FALSE(first.isMinimized());
    EXPECT_EQ(form->ActiveDocument(), &first);
    // The keys go to whichever widget has the focus and not to the first document's editor by
    // name, so the text below proves that the focus moved along with the active window.
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    EXPECT_EQ(textOf(first), "ab");
}

// Each item's caption has its words as they were and one underlined letter,
// which no other item of its menu has; the window list is tested above.
TEST_F(MainFormTest, EveryMenuItemHasAnAccessLetterOfItsOwn)
{
    // The Window menu is listed with its commands alone, as no document is open here.
    const struct {
        QMenu* menu;
        QStringList captions;
    } menus[] = {
        { form->File1, { "New", "Open", "Save", "Save As ...", "Print page", "Recent files", "Exit" } },
        { form->Edit1, { "Undo", "Redo", "Cut", "Copy", "Paste", "Select All", "Clear All" } },
        { form->Find1, { "Find on this page", "Find and replace", "Find next", "Find previous", "Go to line..." } },
        { form->Windows1, { "Change style", "Set color style", "Encoding", "Line numbers", "Font...", "Zoom in", "Zoom out", "Normal size" } },
        { form->Changestyle1, { "HTML Syntax style", "Java Syntax style", "Perl Syntax style" } },
        { form->Encoding1, { "UTF-8", "Windows-1252" } },
        { form->WindowMenu, { "Tile", "Cascade", "Close", "Close All", "Minimize All", "Next" } },
        { form->Help1, { "Help", "About" } },
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(shownCaption(m.menu->title()).toStdString());
        QStringList shown;
        // Collects the letters of one menu, so that they can be compared once all its items are
        // read. A letter used twice fails once for each of its items.
        QString letters;
        for (const QAction* item : m.menu->actions()) {
            if (item->isSeparator())
                continue;
            shown << shownCaption(item->text());
            EXPECT_EQ(accessLetters(item->text()).size(), 1) << item->text().toStdString();
            letters += accessLetters(item->text());
        }
        EXPECT_EQ(shown, m.captions);
        for (const QChar letter : letters)
            EXPECT_EQ(letters.count(letter), 1) << "the letter " << QString(letter).toStdString();
    }
}

// The help page has a row for every item, a submenu's as "Submenu: Item", so
// that an item added to a menu cannot go unexplained.
TEST_F(MainFormTest, TheHelpPageHasARowForEveryMenuItem)
{
    QFile file(QStringLiteral(":/help/tintpad.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    // The whole cell is matched, with the tags on both sides, so a caption that is merely the
    // beginning of another row's does not pass: "Close" is not found in "Close All".
    const auto expectRow = [&](const QString& caption) {
        EXPECT_TRUE(page.contains(QStringLiteral("<tr><td>%1</td>").arg(caption))) << caption.toStdString();
    };
    for (const QAction* menu : form->menuBar()->actions()) {
        for (const QAction* item : menu->menu()->actions()) {
            if (item->isSeparator())
                continue;
            // An item without a submenu needs a row of its own. One with a submenu is covered by
            // its entries instead, as in "Change style: Java Syntax style".
            if (!item->menu()) {
                expectRow(shownCaption(item->text()));
                continue;
            }
            for (const QAction* subItem : item->menu()->actions())
                if (!subItem->isSeparator())
                    expectRow(shownCaption(item->text()) + QStringLiteral(": ") + shownCaption(subItem->text()));
        }
    }
}

// Ends the event loop with 1 unless the program ends it first, so that a fault
// fails instead of hanging.
class LoopWatchdog {
public:
    // Ten seconds, in milliseconds, once. The timer is a member and stops with the watchdog, so it
    // cannot end the loop of a later test. The exit code 1 is what the tests tell from the
    // program's own 0.
    LoopWatchdog()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        timer_.start(10000);
    }

private:
    QTimer timer_;
};

// Looks among all top-level windows by title and skips hidden ones, so null means that no help is
// on the screen, whether or not its window still exists.
QWidget* shownHelpWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == "Tintpad Help")
            return window;
    return nullptr;
}

// Boxes shown while none of the program's windows is active (an error while
// the files named at start-up open) are shown over the main window.
TEST_F(MainFormTest, TheMainWindowOwnsTheBoxesShownWhileNoWindowIsActive)
{
    EXPECT_EQ(dialogOwner(), form.get());
    // Once the main window is gone the owner must be null and not a pointer to the destroyed
    // window.
    form.reset();
    EXPECT_EQ(dialogOwner(), nullptr);
}

TEST_F(MainFormTest, ClosingTheMainWindowEndsTheProgramAndClosesItsHelp)
{
    form->Help2Click();
    ASSERT_TRUE(shownHelpWindow());
    // The close is posted to run inside exec(). Closing before the loop starts would ask a loop to
    // quit that is not running yet, and exec() would then wait for the watchdog.
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    const LoopWatchdog watchdog;
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(shownHelpWindow());
}

// As a user reaches it, through the menu bar's letter and then the item's.
TEST_F(MainFormTest, AltFThenXRunsExit)
{
    // Both keys are sent from within the running loop, because Exit has to end that loop for
    // exec() to return 0.
    QTimer::singleShot(0, form.get(), [this] {
        QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        // Without this check the X would go to a null or a wrong popup. Leaving the loop with 1
        // ends the test at once instead of after the watchdog's ten seconds.
        if (popup != form->File1) {
            ADD_FAILURE() << "Alt+F opened no File menu";
            QCoreApplication::exit(1);
            return;
        }
        QTest::keyClick(popup, Qt::Key_X);
    });
    const LoopWatchdog watchdog;
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(MainFormTest, CtrlNInAnEditorMakesADocumentAndInsertsNoLine)
{
    TEditForm& first = newDocument();
    type(first, "abc");
    // The editor must have the focus, as the question is whether the menu gets the key before an
    // editor that could use it.
    ASSERT_TRUE(first.edit_hl->hasFocus());
    QTest::keyClick(first.edit_hl, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(form->Documents().size(), 2u);
    EXPECT_NE(form->ActiveDocument(), &first);
    EXPECT_EQ(first.edit_hl->Model().Lines().Count(), 1);
    EXPECT_EQ(textOf(first), "abc");
}

TEST_F(MainFormTest, CtrlSWithoutADocumentDoesNothingAndLeavesSaveDisabled)
{
    // With no editor open the key goes to the main window itself. An empty dialog list means that
    // no file name was asked for.
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(form->Save1->isEnabled());
    EXPECT_TRUE(form->Documents().empty());
}

TEST_F(MainFormTest, TheKeyOfADisabledItemIsTakenAnyway)
{
    const struct {
        const char* name;
        int documents;
        Qt::Key key;
        // A pointer to member, because the table names the item and the form is supplied where it
        // is read.
        QAction* TMainForm::*item;
    } cases[] = {
        { "Close without a document", 0, Qt::Key_F4, &TMainForm::Close1 },
        { "Next with one document", 1, Qt::Key_F6, &TMainForm::Next1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.documents > 0)
            newDocument();
        // The key goes where a user's would: to the editor if a document is open, else to the main
        // window. The cast gives both branches one type.
        QWidget* target = c.documents > 0 ? static_cast<QWidget*>(form->ActiveDocument()->edit_hl) : form.get();
        const std::string before = c.documents > 0 ? textOf(*form->ActiveDocument()) : std::string();
        KeyPressCounter counter(*target, c.key);
        QTest::keyClick(target, c.key, Qt::ControlModifier);
        // Zero presses mean that the key was taken before it reached the target, although its item
        // is disabled and does nothing.
        EXPECT_EQ(counter.presses, 0);
        EXPECT_FALSE((form.get()->*c.item)->isEnabled());
        EXPECT_EQ(static_cast<int>(form->Documents().size()), c.documents);
        if (c.documents > 0) {
            EXPECT_EQ(textOf(*form->ActiveDocument()), before);
        }
    }
}

// The Window menu's Close owns Ctrl+F4 and Ctrl+W, both shown beside it: each
// closes the active document alone, and no key of the document window's own
// menu competes with them.
TEST_F(MainFormTest, CtrlF4AndCtrlWCloseTheActiveDocument)
{
    EXPECT_EQ(form->Close1->text().section(u'\t', 1), "Ctrl+F4, Ctrl+W");
    for (const Qt::Key key : { Qt::Key_F4, Qt::Key_W }) {
        // Documents left from one round serve the next: Ctrl+F4 closes one of one, then one of
        // two, and the one that remains is what Ctrl+W starts with.
        for (const int count : { 1, 2 }) {
            SCOPED_TRACE(testing::Message() << count << " documents, key " << key);
            while (static_cast<int>(form->Documents().size()) < count)
                newDocument();
            TEditForm* active = form->ActiveDocument();
            QTest::keyClick(active->edit_hl, key, Qt::ControlModifier);
            settle();
            const std::vector<TEditForm*> left = form->Documents();
            EXPECT_EQ(static_cast<int>(left.size()), count - 1);
            // The closed document may be destroyed by now, so its pointer is compared and never
            // followed.
            EXPECT_EQ(std::find(left.begin(), left.end(), active), left.end());
            for (TEditForm* document : left)
                EXPECT_EQ(textOf(*document), "");
        }
    }
}

// The document windows take Tab, but Ctrl+Tab and Ctrl+Shift+Tab still go
// from one to the next and back, typing nothing.
TEST_F(MainFormTest, CtrlTabSwitchesDocumentsThoughEditorsTakeTab)
{
    TEditForm& first = newDocument();
    TEditForm& second = newDocument();
    ASSERT_EQ(form->ActiveDocument(), &second);
    QTest::keyClick(second.edit_hl, Qt::Key_Tab);
    // From the first column a Tab brings the caret to column 8 and fills the way with spaces. The
    // same eight are expected at the end, so neither switch may add to them.
    EXPECT_EQ(textOf(second), std::string(8, ' '));
    EXPECT_TRUE(second.edit_hl->hasFocus());

    QTest::keyClick(second.edit_hl, Qt::Key_Tab, Qt::ControlModifier);
    settle();
    EXPECT_EQ(form->ActiveDocument(), &first);
    // Qt reports Tab with Shift as Key_Backtab, so the way back is sent as that key.
    QTest::keyClick(first.edit_hl, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(form->ActiveDocument(), &second);
    EXPECT_EQ(textOf(first), "");
    EXPECT_EQ(textOf(second), std::string(8, ' '));
}

TEST_F(MainFormTest, CtrlASelectsAllThroughTheMenuItem)
{
    TEditForm& document = newDocument();
    type(document, "one");
    QTest::keyClick(document.edit_hl, Qt::Key_Return);
    type(document, "two");
    // The selection alone would look the same if the editor handled the key itself; the count
    // shows that the menu item ran, and ran once.
    int triggered = 0;
    QObject::connect(form->SelectAll1, &QAction::triggered, [&] { ++triggered; });

    QTest::keyClick(document.edit_hl, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
    const EditorModel& model = document.edit_hl->Model();
    // The anchor stays at the start and the caret goes to the end: { 1, 3 } is after the three
    // letters of "two" on the second line.
    EXPECT_EQ(model.Anchor(), (TextPos { 0, 0 }));
    EXPECT_EQ(model.Caret(), (TextPos { 1, 3 }));
}

TEST_F(MainFormTest, ToolButtonsShowTheirCaptionWhileTheMouseIsOverThem)
{
    // From one button straight onto the next: the next caption wins.
    for (const ToolButtonCaption& b : kToolButtons) {
        SCOPED_TRACE(b.caption);
        TFlatSpeedButton* button = form.get()->*b.button;
        QTest::mouseMove(button, button->rect().center());
        EXPECT_EQ(form->windowTitle(), b.caption);
    }
    // Off the buttons, over the document area, the window gets its own title back.
    QTest::mouseMove(&form->Area(), form->Area().rect().center());
    EXPECT_EQ(form->windowTitle(), "Tintpad");
}

// One row of 25-pixel buttons from the tool bar's left edge, in the table's order.
TEST_F(MainFormTest, ToolButtonsStandInOneRowFromTheLeftEdge)
{
    int left = 0;
    for (const ToolButtonCaption& b : kToolButtons) {
        const TFlatSpeedButton& button = *(form.get()->*b.button);
        EXPECT_EQ(button.geometry(), QRect(left, 0, 25, 25)) << b.caption;
        left += 25;
    }
}

// Undo and redo show pictures of their own while disabled, the others the
// desktop's greying; on a screen of double density too.
TEST_F(MainFormTest, UndoAndRedoButtonsShowTheirDisabledPictures)
{
    const struct {
        TFlatSpeedButton* TMainForm::*button;
        IconId disabled;
    } buttons[] = { { &TMainForm::undo_but, IconId::UndoDisabled }, { &TMainForm::redo_but, IconId::RedoDisabled } };
    for (const auto& b : buttons) {
        const TFlatSpeedButton& button = *(form.get()->*b.button);
        // No document is open, so both buttons are disabled and really show the picture that is
        // compared below.
        ASSERT_FALSE(button.isEnabled());
        for (const qreal density : { 1.0, 2.0 }) {
            // The button's icon is asked for its disabled form and the separate picture for its
            // normal one; equal images mean that the picture is shown without further greying. At
            // density 2 the 16 by 16 icon is drawn for 32 by 32 pixels.
            const QImage shown = button.icon().pixmap(QSize(16, 16), density, QIcon::Disabled).toImage();
            EXPECT_EQ(shown, iconFor(b.disabled).pixmap(QSize(16, 16), density).toImage()) << button.toolTip().toStdString() << " at " << density;
        }
    }
}

TEST_F(MainFormTest, AToolButtonRunsItsCommandWhileTheMenuItemIsDisabled)
{
    // Opening the File menu with no document disables Save. The new document does not enable it by
    // itself, which leaves a disabled item beside a button that must still work.
    form->File1Click();
    ASSERT_FALSE(form->Save1->isEnabled());
    QTest::mouseClick(form->new_doc_but, Qt::LeftButton);
    ASSERT_EQ(form->Documents().size(), 1u);
    ASSERT_FALSE(form->Save1->isEnabled()); // until the File menu opens again

    // The file dialog is cancelled, so nothing is written; that it was shown at all proves that
    // the command ran.
    dialogs.cancelFiles();
    QTest::mouseClick(form->save_doc_but, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, Shown::Save);
}

TEST_F(MainFormTest, StatusPanelsShowCaretModifiedLanguageAndInsertMode)
{
    TEditForm& document = newDocument();
    // In order: caret, modified mark, language, insert mode, then encoding with line break. The
    // caret is shown counting from 1, so it stands at 1:3 after two letters.
    EXPECT_EQ(panelTexts(document), (QStringList { "1:1", "", "HTML Syntax style", "Insert", kUtf8Lf }));
    EXPECT_FALSE(form->Undo1->isEnabled());
    EXPECT_FALSE(form->undo_but->isEnabled());

    type(document, "ab");
    EXPECT_EQ(panelTexts(document), (QStringList { "1:3", "Modified", "HTML Syntax style", "Insert", kUtf8Lf }));
    // No menu is opened in between: unlike Save, Undo and Redo follow each change at once, and
    // their buttons with them.
    EXPECT_TRUE(form->Undo1->isEnabled());
    EXPECT_TRUE(form->undo_but->isEnabled());
    EXPECT_FALSE(form->Redo1->isEnabled());

    QTest::keyClick(document.edit_hl, Qt::Key_Insert);
    EXPECT_EQ(document.Panels[3]->text(), "Overwrite");

    // The two letters were typed in one go and a single undo takes both back. Switching to
    // overwrite in between adds no step of its own.
    form->Undo1Click();
    EXPECT_EQ(textOf(document), "");
    EXPECT_TRUE(form->Redo1->isEnabled());
    EXPECT_TRUE(form->redo_but->isEnabled());
}

// At the font the panels are drawn in, and never narrower than designed.
TEST_F(MainFormTest, EachStatusPanelHoldsEveryTextItShows)
{
    TEditForm& document = newDocument();
    // The least width in pixels and the texts that must fit, panel by panel. For the caret a long
    // place stands in for all others.
    const struct {
        int least;
        QStringList texts;
    } panels[] = {
        { 70, { "12345:678" } },
        { 100, { "Modified" } },
        { 150, { "HTML Syntax style", "Java Syntax style", "Perl Syntax style" } },
        { 50, { "Insert", "Overwrite" } },
        { 130, { kUtf8CrLf, QString::fromUtf8("Windows-1252 \u00B7 CR LF") } },
    };
    for (std::size_t i = 0; i < std::size(panels); ++i) {
        QLabel& panel = *document.Panels[i];
        EXPECT_GE(panel.width(), panels[i].least) << "panel " << i;
        for (const QString& text : panels[i].texts) {
            panel.setText(text);
            // The size hint includes the label's own margins, so a text that fits by this measure
            // is not cut at its edge.
            EXPECT_LE(panel.sizeHint().width(), panel.width()) << text.toStdString();
        }
    }
}

// The panels hold no window open: a narrow one shows them from the left, cut off.
TEST_F(MainFormTest, ANarrowDocumentCutsTheStatusPanelsOffAtTheRight)
{
    TEditForm& document = newDocument();
    std::vector<int> widths;
    for (const QLabel* panel : document.Panels)
        widths.push_back(panel->width());
    // The panels are at least 70 + 100 + 150 + 50 + 130 = 500 pixels wide together, so at 200 they
    // cannot all be seen. Their widths are taken before the resize, to be compared after it.
    document.resize(200, 150);
    // Lets the layout answer the new size before anything is measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(document.size(), QSize(200, 150));
    int left = document.Panels[0]->x();
    for (std::size_t i = 0; i < document.Panels.size(); ++i) {
        const QLabel& panel = *document.Panels[i];
        // Each panel begins where the one before it ends, so none is squeezed, moved or laid over
        // another to make room.
        EXPECT_EQ(panel.x(), left) << "panel " << i;
        EXPECT_EQ(panel.width(), widths[i]) << "panel " << i;
        left += panel.width();
    }
}

TEST_F(MainFormTest, UndoAndRedoFollowTheActiveDocument)
{
    TEditForm& typed = newDocument();
    type(typed, "x");
    TEditForm& fresh = newDocument();
    // The typed document is activated again at the end, so a state that merely went off once and
    // stayed off would fail.
    const struct {
        TEditForm* activated;
        bool undo;
    } steps[] = { { &typed, true }, { &fresh, false }, { &typed, true } };
    for (const auto& step : steps) {
        form->Area().setActiveSubWindow(step.activated);
        EXPECT_EQ(form->Undo1->isEnabled(), step.undo);
        EXPECT_EQ(form->undo_but->isEnabled(), step.undo);
        EXPECT_FALSE(form->Redo1->isEnabled());
    }
}

// With no document there is nothing to undo: at start, and once the last one closed.
TEST_F(MainFormTest, UndoButtonsAreOffWithoutADocument)
{
    EXPECT_FALSE(form->undo_but->isEnabled());
    EXPECT_FALSE(form->redo_but->isEnabled());
    TEditForm& document = newDocument();
    type(document, "x");
    EXPECT_TRUE(form->undo_but->isEnabled());
    // Marked as unmodified so that close() asks no question; the undo step of the typed letter is
    // still there, and the button must go off all the same.
    document.edit_hl->Model().SetDirtyFlag(false);
    document.close();
    // Qt puts off the deletion of a closed window until an event loop runs, and none does here, so
    // the posted deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form->Documents().empty());
    EXPECT_FALSE(form->undo_but->isEnabled());
}

// The find dialog is a window of its own; while it is the active one, the
// document it searches is still the current document.
TEST_F(MainFormTest, TheFindDialogSearchesTheDocumentWhileItIsActive)
{
    TEditForm& document = newDocument();
    document.edit_hl->Model().SetText("one two");
    form->FindDlg1->Execute();
    form->FindDlg1->activateWindow();
    // If the dialog never became the active window, the search would prove nothing, so the test
    // stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->FindDlg1));
    form->FindDlg1->SetFindText("two");
    form->FindDlg1->SetDown(true);
    // The handler is called directly with the dialog, as its Find button would. The found word
    // must end up selected in the document, although the dialog is in front.
    form->FindDlg1Find(*form->FindDlg1);
    EXPECT_EQ(document.edit_hl->Model().SelectedText(), "two");
    form->FindDlg1->CloseDialog();
}

TEST_F(MainFormTest, TheLanguageItemsFollowTheActiveDocument)
{
    TEditForm& javaDocument = newDocument();
    form->java_hl->trigger();
    EXPECT_EQ(javaDocument.Panels[2]->text(), "Java Syntax style");
    // The document must use the very highlighter the form holds, as the pointers are compared.
    EXPECT_EQ(javaDocument.edit_hl->Model().HighLighter(), form->java_syn);
    EXPECT_TRUE(form->java_hl->isChecked());

    TEditForm& htmlDocument = newDocument();
    // A new document starts as HTML and becomes active, so the check mark leaves Java without any
    // menu being opened.
    EXPECT_TRUE(form->html_hl->isChecked());
    EXPECT_FALSE(form->java_hl->isChecked());

    form->Area().setActiveSubWindow(&javaDocument);
    EXPECT_TRUE(form->java_hl->isChecked());
    EXPECT_FALSE(form->html_hl->isChecked());
    form->Area().setActiveSubWindow(&htmlDocument);
    EXPECT_TRUE(form->html_hl->isChecked());
    EXPECT_EQ(htmlDocument.Panels[2]->text(), "HTML Syntax style");
}

TEST_F(MainFormTest, CloseAllClosesWhatMayCloseAndKeepsWhatRefuses)
{
    for (const char* caption : { "first", "second", "third" }) {
        TEditForm& document = newDocument();
        document.SetCaption(caption);
        type(document, "x");
    }
    // The answers are used in the order of the questions. No closes a document without saving and
    // Cancel keeps it; the third answer is needed because one refusal does not stop the rest from
    // being asked.
    dialogs.answerConfirm(ConfirmAnswer::No);
    dialogs.answerConfirm(ConfirmAnswer::Cancel);
    dialogs.answerConfirm(ConfirmAnswer::No);
    form->CloseAll1Click();
    settle();

    std::vector<QString> asked;
    // The texts show that each document was asked about once, in the order they were made.
    for (const ShownDialog& shown : dialogs.shown())
        asked.push_back(shown.text);
    EXPECT_EQ(asked, (std::vector<QString> { "Document \"first\" has be changed! Save?", "Document \"second\" has be changed! Save?", "Document \"third\" has be changed! Save?" }));
    ASSERT_EQ(form->Documents().size(), 1u);
    EXPECT_EQ(form->Documents()[0]->Caption(), "second");
}

TEST_F(MainFormTest, MinimizeAllMinimizesEveryDocument)
{
    for (int i = 0; i < 3; ++i)
        newDocument();
    form->MinimizeAll1Click();
    for (const TEditForm* document : form->Documents())
        EXPECT_TRUE(document->isMinimized());
}

TEST_F(MainFormTest, NextCyclesThroughTheDocuments)
{
    std::vector<TEditForm*> documents;
    for (int i = 0; i < 3; ++i)
        documents.push_back(&newDocument());
    ASSERT_EQ(form->ActiveDocument(), documents[2]);
    // The newest document is active, so the first Next goes round from the last to the first. Four
    // steps make a full round and one more.
    for (TEditForm* expected : { documents[0], documents[1], documents[2], documents[0] }) {
        form->Next1Click();
        EXPECT_EQ(form->ActiveDocument(), expected);
    }
}

} // namespace
