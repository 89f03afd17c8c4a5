// Range states worked out only when they are read must be the full pass's:
// reads at random lines, every kind of edit and background slices, in random
// order, for every language, over generated text and over the corpora.

#include "CorpusText.h"
#include "Languages.h"
#include "LineBuffer.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The full pass over every line from line 0, in the order the editor calls.
std::vector<std::uintptr_t> eagerStates(const LineBuffer& lines, TCustomHighlighter& h)
{
    std::vector<std::uintptr_t> states;
    h.ResetRangeState();
    states.push_back(h.GetRangeState());
    for (int i = 0; i + 1 < lines.Count(); ++i) {
        h.SetRangeState(states.back());
        h.BeginLine(lines.CStr(i), i);
        h.ScanToLineEnd();
        states.push_back(h.GetRangeState());
    }
    return states;
}

// Pieces that open, close and quote what may run over lines in each language.
const std::vector<std::string> kFragments[] = {
    { "<!--", "-->", "<%", "%>", "<a href=\"", "\"", ">", "<", "&amp;", "text ", "='", "'" },
    { "/*", "*/", "/**", "//", "\"", "'", "int x; ", "{", "}", "\\" },
    { "=pod", "=cut", "<<EOF", "EOF", "\"", "#", "$x ", "q{", "}", "s/a/b/" },
};

// How a run is made up: rounds of edits, each followed by reads and slices.
struct Schedule {
    int rounds;
    int editsPerRound;
    int actionsPerRound;
    bool fullPasses; // now and then every state at once, or another language's left behind
};

class Interleaving {
public:
    Interleaving(std::string_view language, unsigned seed)
        : highlighter_(makeHighlighter(language))
        , other_(makeHighlighter(language == "java" ? "html" : "java"))
        , fragments_(kFragments[languageIndex(language)])
        , random_(seed)
    {
    }

    void Adopt(std::string_view text)
    {
        LoadedText loaded = splitText(text);
        lines_.Adopt(std::move(loaded.bytes), std::move(loaded.lines));
        lines_.SetHighlighter(highlighter_.get());
    }

    std::string GeneratedText(int lines)
    {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += line() + "\n";
        return text;
    }

    void Run(const Schedule& schedule)
    {
        for (int round = 0; round < schedule.rounds && !testing::Test::HasFailure(); ++round) {
            for (int i = 0; i < schedule.editsPerRound; ++i)
                edit();
            eager_.reset();
            for (int i = 0; i < schedule.actionsPerRound && !testing::Test::HasFailure(); ++i)
                act(schedule.fullPasses);
        }
    }

    // Every line's state, the frontier driven to the end by the reads.
    void CheckEveryLine()
    {
        if (!eager_)
            eager_ = eagerStates(lines_, *highlighter_);
        const std::vector<std::uintptr_t>& eager = *eager_;
        for (int i = 0; i < lines_.Count(); ++i)
            ASSERT_EQ(lines_.StartState(i), eager[static_cast<std::size_t>(i)]) << "line " << i;
        EXPECT_TRUE(lines_.StatesKnown());
    }

private:
    static std::size_t languageIndex(std::string_view language)
    {
        return static_cast<std::size_t>(std::find(kLanguageNames.begin(), kLanguageNames.end(), language) - kLanguageNames.begin());
    }

    int below(int bound) { return static_cast<int>(random_() % static_cast<unsigned>(bound)); }

    std::string line()
    {
        std::string text;
        for (int pieces = below(5); pieces > 0; --pieces)
            text += fragments_[static_cast<std::size_t>(below(static_cast<int>(fragments_.size())))];
        return text;
    }

    void edit()
    {
        const int count = lines_.Count();
        const int at = below(count);
        const int some = 1 + below(std::min(count - at, 4));
        switch (below(5)) {
        case 0:
            lines_.SetLine(at, { line(), LineBreak::Lf });
            break;
        case 1: {
            std::vector<std::string> texts(static_cast<std::size_t>(1 + below(3)));
            std::vector<TextLine> inserted;
            for (std::string& text : texts)
                inserted.push_back({ text = line(), LineBreak::CrLf });
            lines_.InsertLines(below(count + 1), inserted);
            break;
        }
        case 2:
            lines_.EraseLines(at, some);
            break;
        case 3: {
            const std::string text = line() + "\n" + line() + "\r" + line();
            const std::string_view pieces[] = { text };
            lines_.ReplaceLines(at, some, pieces, LineBreak::Lf);
            break;
        }
        default: {
            const int size = static_cast<int>(lines_.Line(at).size());
            const int from = below(size + 1);
            lines_.SpliceLine(at, static_cast<std::size_t>(from), static_cast<std::size_t>(from) + static_cast<std::size_t>(below(size - from + 1)), line());
            break;
        }
        }
    }

    // A read compared with the full pass, or a slice of the background pass;
    // a slice whose deadline has passed works out one batch of lines.
    void act(bool fullPasses)
    {
        const int choice = below(fullPasses ? 10 : 9);
        if (choice < 6) {
            if (!eager_)
                eager_ = eagerStates(lines_, *highlighter_);
            const int at = below(lines_.Count());
            ASSERT_EQ(lines_.StartState(at), (*eager_)[static_cast<std::size_t>(at)]) << "line " << at << " of " << lines_.Count();
        } else if (choice < 9) {
            lines_.AdvanceStates(Clock::now());
        } else if (below(4) == 0) {
            lines_.AdvanceStates(Clock::time_point::max());
            CheckEveryLine();
        } else {
            switchAndBack();
        }
    }

    // Leaves another language's states behind every line: none may be taken for this one's.
    void switchAndBack()
    {
        lines_.SetHighlighter(other_.get());
        lines_.AdvanceStates(Clock::time_point::max());
        lines_.SetHighlighter(highlighter_.get());
    }

    std::unique_ptr<TCustomHighlighter> highlighter_;
    std::unique_ptr<TCustomHighlighter> other_;
    const std::vector<std::string>& fragments_;
    std::mt19937 random_;
    LineBuffer lines_;
    std::optional<std::vector<std::uintptr_t>> eager_; // of the text as it is since the last edit
};

class LazyStates : public testing::TestWithParam<std::string_view> { };

TEST_P(LazyStates, EqualTheFullPassOverGeneratedText)
{
    for (unsigned seed = 1; seed <= 20 && !HasFailure(); ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Interleaving run(GetParam(), seed);
        run.Adopt(run.GeneratedText(150));
        run.Run({ .rounds = 300, .editsPerRound = 1, .actionsPerRound = 4, .fullPasses = true });
        run.CheckEveryLine();
    }
}

// Over the corpus (CorpusText.h).
TEST_P(LazyStates, EqualTheFullPassOverTheCorpus)
{
    const std::string language(GetParam());
    const std::optional<std::string> corpus = corpusText(language);
    if (!corpus)
        GTEST_SKIP() << "TINTPAD_CORPUS_DIR is not set";
    const std::string& text = *corpus;

    Interleaving run(language, 15);
    run.Adopt(text);
    // Each round costs a full pass for the reference: few rounds, many reads.
    run.Run({ .rounds = 5, .editsPerRound = 20, .actionsPerRound = 200, .fullPasses = false });
    run.CheckEveryLine();
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LazyStates, testing::ValuesIn(kLanguageNames), [](const auto& info) { return std::string(info.param); });

} // namespace
