// The document window on a host of the test's own, without the main window:
// what it tells its host and what it asks of it.

#include "CustomEditor.h"
#include "DocumentHost.h"
#include "HtmlSyn.h"
#include "JavaSyn.h"
#include "JournalStore.h"
#include "ScriptedDialogs.h"
#include "edf.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Records what the document tells it; each save answers as `saves` says.
class RecordingHost final : public DocumentHost {
public:
    QMdiArea& Area() const override { return *area_; }
    QRect NextDocumentPlace(const TEditForm&) override { return { 0, 0, 300, 200 }; }
    TCustomHighlighter* HighlighterOf(Language language) const override
    {
        // Only two highlighters exist here, so a language other than Java, Perl included, gets the
        // HTML one.
        return language == Language::Java ? java_.get() : html_.get();
    }
    // Goes by the address of the object, not its class: a second TJavaSyn is not this host's and
    // gives nullopt.
    std::optional<Language> LanguageOf(const TCustomHighlighter* highlighter) const override
    {
        if (highlighter == html_.get())
            return Language::Html;
        if (highlighter == java_.get())
            return Language::Java;
        return std::nullopt;
    }
    void EnableUndo(bool undoAvailable, bool redoAvailable) override { undoStates.emplace_back(undoAvailable, redoAvailable); }
    void CheckLanguage(std::optional<Language> language) override { checked.push_back(language); }
    bool SaveDocument(TEditForm& document) override
    {
        // Noted before answering, so a refused save is listed too; nothing is written to disk.
        saved.push_back(&document);
        return saves;
    }
    JournalStore& Journals() override { return journals_; }

    std::vector<std::pair<bool, bool>> undoStates;
    std::vector<std::optional<Language>> checked;
    std::vector<const TEditForm*> saved;
    bool saves = true;

private:
    // Declared before journals_, whose initializer takes the folder's path, and so destroyed after
    // it.
    QTemporaryDir journalFolder_;
    JournalStore journals_ { journalFolder_.path().toStdString() };
    // The documents go with the area, before the highlighters their editors listen
    // to and the journals they keep.
    std::unique_ptr<TCustomHighlighter> html_ = std::make_unique<THtmlSyn>();
    std::unique_ptr<TCustomHighlighter> java_ = std::make_unique<TJavaSyn>();
    std::unique_ptr<QMdiArea> area_ = std::make_unique<QMdiArea>();
};

class DocumentWindowTest : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so objects waiting on deleteLater are
    // deleted while the host is still there.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ScriptedDialogs dialogs;
    RecordingHost host;
    // Needs the host built first, and the model below needs the document, so the order of these
    // members matters.
    TEditForm& document = *new TEditForm(host);
    EditorModel& model = document.edit_hl->Model();
};

TEST_F(DocumentWindowTest, StartsInTheHostsHtmlHighlighterAndTellsItTheUndoState)
{
    EXPECT_EQ(model.HighLighter(), host.HighlighterOf(Language::Html));
    EXPECT_EQ(document.Panels[2]->text(), "HTML Syntax style");
    model.TypeChar('a');
    model.UndoOne();
    // The first pair was reported before any typing; 'a' then makes undo available, and undoing it
    // swaps undo for redo.
    const std::vector<std::pair<bool, bool>> expected = { { false, false }, { true, false }, { false, true } };
    EXPECT_EQ(host.undoStates, expected);
}

TEST_F(DocumentWindowTest, ActivationChecksTheLanguageTheHostKnowsItsHighlighterBy)
{
    // The same class as the host's Java highlighter but another object, so LanguageOf finds no
    // language. It dies at the end of the test, which is why the last case puts the HTML
    // highlighter back in the model.
    TJavaSyn foreign;
    const struct {
        TCustomHighlighter* highlighter;
        std::optional<Language> checked;
    } cases[] = {
        { host.HighlighterOf(Language::Java), Language::Java },
        { &foreign, std::nullopt },
        { host.HighlighterOf(Language::Html), Language::Html },
    };
    for (const auto& c : cases) {
        model.SetHighLighter(c.highlighter);
        // Drops whatever was recorded up to here, so the comparison demands exactly one notice
        // from FormActivate.
        host.checked.clear();
        document.FormActivate();
        EXPECT_EQ(host.checked, std::vector { c.checked });
    }
}

TEST_F(DocumentWindowTest, YesInTheCloseQuestionClosesOnlyWhenTheHostSaved)
{
    model.TypeChar('a');
    // The refused save comes first: the document stays modified, so the second pass is asked the
    // same question without more typing.
    for (const bool saves : { false, true }) {
        SCOPED_TRACE(saves ? "saved" : "not saved");
        host.saves = saves;
        dialogs.answerConfirm(ConfirmAnswer::Yes);
        EXPECT_EQ(document.FormCloseQuery(), saves);
    }
    EXPECT_EQ(host.saved, (std::vector<const TEditForm*> { &document, &document }));
}

} // namespace
