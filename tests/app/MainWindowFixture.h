#pragma once
// A shown, active main window with scripted dialogs, a folder for the files a
// test reads and writes, a state folder of its own (no test is offered the
// unsaved changes of another), and no stored placement when the window is made.

#include "CustomEditor.h"
#include "ProgressAtOnce.h"
#include "ScriptedDialogs.h"
#include "edf.h"
#include "mainf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

// The tool buttons, left to right, with the caption each shows in the title while the mouse is over it.
struct ToolButtonCaption {
    TFlatSpeedButton* TMainForm::*button;
    const char* caption;
};

inline constexpr ToolButtonCaption kToolButtons[] = {
    { &TMainForm::new_doc_but, "New document" },
    { &TMainForm::open_doc_but, "Open document(s)" },
    { &TMainForm::save_doc_but, "Save current document" },
    { &TMainForm::pring_doc_but, "Printing current document" },
    { &TMainForm::cut_but, "Cut" },
    { &TMainForm::copy_but, "Copy" },
    { &TMainForm::paste_but, "Paste" },
    { &TMainForm::undo_but, "Undo" },
    { &TMainForm::redo_but, "Redo" },
    { &TMainForm::find_but, "Find on this document" },
    { &TMainForm::setcolor_but, "Change color style" },
};

// The settings file that QSettings keeps the key software\Zelko\Tintpad in.
inline QString settingsFile()
{
    return QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Zelko/Tintpad.ini");
}

// XDG_STATE_HOME is a new empty folder while this lives.
class StateFolder {
public:
    StateFolder()
        : before_(qgetenv("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", QFile::encodeName(folder_.path()));
    }
    ~StateFolder() { qputenv("XDG_STATE_HOME", before_); }
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

    // Where the journals of unsaved changes are kept.
    QString Recovery() const { return folder_.filePath(QStringLiteral("tintpad/recovery")); }

private:
    QTemporaryDir folder_;
    QByteArray before_;
};

inline std::string readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll().toStdString();
}

// A menu item's caption as the menu shows it: "&&" is an ampersand, a lone "&"
// only underlines the letter after it, and the shortcut after a tab is shown apart.
inline QString shownCaption(const QString& text)
{
    const QString caption = text.section(u'\t', 0, 0);
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        shown += caption[i];
    }
    return shown;
}

// The letters a caption underlines, upper-cased: those after a lone "&".
inline QString accessLetters(const QString& text)
{
    const QString caption = text.section(u'\t', 0, 0);
    QString letters;
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        ++i;
        if (caption[i] != u'&')
            letters += caption[i].toUpper();
    }
    return letters;
}

inline QStringList panelTexts(const TEditForm& document)
{
    QStringList texts;
    for (const QLabel* panel : document.Panels)
        texts << panel->text();
    return texts;
}

// A key pressed while the event loop is busy: it arrives once events are processed.
inline void postKey(QObject* to, int key, const QString& text = {})
{
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
}

// The same, only once events have been processed `rounds` times more: each
// round hands it on to the next, so that long work that lets events through
// at each report sees it at its report number rounds + 1.
inline void postKeyAfter(int rounds, QObject* to, int key)
{
    if (rounds == 0)
        return postKey(to, key);
    QMetaObject::invokeMethod(
        to, [=] { postKeyAfter(rounds - 1, to, key); }, Qt::QueuedConnection);
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QFile::remove(settingsFile());
        createForm();
    }

    void TearDown() override
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void createForm()
    {
        form = std::make_unique<TMainForm>();
        showForm();
    }

    void showForm()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    TEditForm& newDocument()
    {
        form->New1Click();
        return *form->ActiveDocument();
    }

    // Typed into the editor, so that the document is modified as a user does it.
    static void type(TEditForm& document, const QString& text) { QTest::keyClicks(document.edit_hl, text); }
    static std::string textOf(const TEditForm& document) { return document.edit_hl->Model().Text(); }

    QString pathOf(const QString& name) const { return folder.filePath(name); }

    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QString path = pathOf(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    // Closed windows leave the area at once and are deleted by the event loop.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The dialogs shown since the last call.
    std::vector<ShownDialog> newlyShown()
    {
        const std::vector<ShownDialog>& all = dialogs.shown();
        std::vector<ShownDialog> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

    ScriptedDialogs dialogs; // outlives the window
    StateFolder state;
    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;

private:
    std::size_t seen_ = 0;
};
