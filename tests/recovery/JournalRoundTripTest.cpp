// A journal written by one store while a model is edited, found and recovered by another.

#include "DocumentJournal.h"
#include "EditorModel.h"
#include "JournalStore.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(JournalRoundTrip, AnUntitledDocumentComesBackAsItWas)
{
    TempFolder folder;
    {
        // The block's end destroys journal, model and store in that order, so that nothing holds
        // the journal when the second store looks for it.
        JournalStore store(folder.path());
        EditorModel model;
        DocumentJournal journal(store, model, [] { return JournalFacts { .path = {}, .base = {}, .encoding = Encoding::Utf8, .language = 2, .caret = {}, .changedNs = 0 }; });
        model.SetText("");
        // A line break goes in as a command, as the Enter key would send it, and not as a
        // character.
        for (char32_t c : std::u32string_view(U"Hello\nworld"))
            c == U'\n' ? model.ExecuteCommand(TEditorCommand::ecLineBreak) : model.TypeChar(c);
        store.SyncAll();
    }
    JournalStore other(folder.path());
    std::vector<FoundJournal> found = other.TakeOrphans();
    ASSERT_EQ(found.size(), 1u);
    RecoveredText recovered = recoverJournal(found[0]);
    EditorModel model;
    model.AdoptText(std::move(recovered.text));
    EXPECT_EQ(model.Text(), "Hello\nworld");
    EXPECT_EQ(recovered.facts.language, 2);
    // The facts callback reports a default caret throughout; { 1, 5 } is where typing "world"
    // ended.
    EXPECT_EQ(recovered.facts.caret, (TextPos { 1, 5 }));
}

} // namespace
