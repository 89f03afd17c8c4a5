// What a model tells its observer is enough to follow its text: replaying
// every change on a copy of the text gives the model's bytes at the end of
// every operation.

#include "TextObserver.h"
#include "JournalTesting.h"
#include "TextEdit.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Follows the model on a line buffer of its own, as a journal's replay does.
class Replay final : public TextObserver {
public:
    explicit Replay(const EditorModel& model)
        : model_(model)
    {
        copyModel();
    }
    // Told while the model still held the bytes it was about to replace.
    void Replacing(TextPos from, TextPos to) noexcept override { replacing_ = { from, to, bytesBetween(model_.Lines(), from, to) }; }
    void Replaced(TextPos from, TextPos to, std::string_view exact, LineBreak lastBreak) noexcept override
    {
        if (replacing_ != std::tuple { from, to, bytesBetween(lines_, from, to) })
            ++unannounced_;
        replacing_ = {};
        replaceText(lines_, from, to, exact, lastBreak);
    }
    void Committed() noexcept override { committed_ = fileBytes(lines_); }
    void Reset() noexcept override
    {
        const int last = lines_.Count() - 1;
        const TextPos end { last, static_cast<int>(lines_.Line(last).size()) };
        if (replacing_ != std::tuple { TextPos {}, end, bytesBetween(lines_, {}, end) })
            ++unannounced_;
        replacing_ = {};
        ++resets_;
        copyModel();
    }
    // The text as of the last end of an operation.
    const std::string& CommittedText() const { return committed_; }
    int Resets() const { return resets_; }
    // Changes not told first as the replacing of the bytes they replaced.
    int Unannounced() const { return unannounced_; }

private:
    void copyModel()
    {
        LoadedText text = splitText(fileBytes(model_.Lines()));
        lines_.Adopt(std::move(text.bytes), std::move(text.lines));
    }
    const EditorModel& model_;
    LineBuffer lines_;
    std::string committed_;
    int resets_ = 0;
    std::tuple<TextPos, TextPos, std::string> replacing_;
    int unannounced_ = 0;
};

class TextObserverReplay : public testing::TestWithParam<unsigned> { };

TEST_P(TextObserverReplay, EveryEditUndoAndRedoReplaysToTheModelsBytes)
{
    EditorModel model;
    model.AdoptText(splitText(kMixedText));
    Replay replay(model);
    model.AddTextObserver(replay);
    std::mt19937 random(GetParam());
    for (int step = 0; step < 300; ++step) {
        randomEdit(model, random);
        ASSERT_EQ(replay.CommittedText(), fileBytes(model.Lines())) << "seed " << GetParam() << " step " << step;
    }
    EXPECT_EQ(replay.Resets(), 0);
    EXPECT_EQ(replay.Unannounced(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TextObserverReplay, testing::Range(1u, 9u));

TEST(TextObserver, EveryWholeTextReplacementIsOneReset)
{
    EditorModel model;
    Replay replay(model);
    model.AddTextObserver(replay);
    model.AdoptText(splitText("one\r\ntwo"));
    model.SetText("three");
    model.ClearWhole();
    EXPECT_EQ(replay.Resets(), 3);
    EXPECT_EQ(replay.Unannounced(), 0);
    model.RemoveTextObserver(replay);
    model.SetText("unseen");
    EXPECT_EQ(replay.Resets(), 3);
}

TEST(TextObserver, AdoptTextTakesWhatGoesWithTheText)
{
    LoadedText text = splitText("\xEF\xBB\xBFw\xE9\r\nx");
    text.identity = FileIdentity { { 1, 2, 3, 4 }, 5 };
    text.encoding = Encoding::Windows1252; // as a user may have set it
    EditorModel model;
    model.AdoptText(std::move(text));
    EXPECT_EQ(fileBytes(model), "\xEF\xBB\xBFw\xE9\r\nx");
    EXPECT_EQ(model.LineBreakKind(), LineBreak::CrLf);
    EXPECT_EQ(model.EncodingNow(), Encoding::Windows1252);
    EXPECT_EQ(model.DiskIdentity(), (FileIdentity { { 1, 2, 3, 4 }, 5 }));
}

} // namespace
