// Properties every scanner keeps, over random bytes and over real files.

#include "CorpusText.h"
#include "Languages.h"
#include "LineSplit.h"
#include "ScanProperties.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs each language's highlighter over generated lines and over a corpus, and checks the same
// properties on each. randomLine supplies the input of both random tests, and printable makes a
// failing line readable in the message. checkLineProperties does the judging and answers with an
// empty string when nothing is wrong. The replaced global operator new raises this counter, which
// the allocation test reads before and after its scans.
std::atomic<long> allocations { 0 };

} // namespace

// Counts every allocation of the test program, so a test can tell that scanning made none.
void* operator new(std::size_t size)
{
    // The default array form of new calls this one, so arrays and string buffers are counted too.
    ++allocations;
    // malloc may answer null for a size of 0, which would look like exhausted memory, so one byte
    // is asked for instead.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The replacement new allocates with malloc, so free is right; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Pieces that open and close every construct the three languages know, mixed
// with single bytes of every value.
// clang-format off
const std::vector<std::string> kFragments = {
    "<", ">", "=", "\"", "'", "&", "&amp;", "&AMP;", "&#9;", "&lt", "<!--", "-->", "--", "<%", "%>", "%", "/*",
    "*/", "/**", "//", "/", "*", "\\", "\\\"", "`", "#", "$", "$^", "$^W", "@", ".", "..", "...", ".=", "-", "e",
    "x", "x=", "<<=", ">>>=", "h1", "!DOCTYPE", "/b", "a", "Z", "_", "0", "1.5e-3", "0x1F", "class", "print",
    "$ENV", "@ARGV", "eq", " ", "  ", "\t", "\x7f", "\x80", "\xff", "\x01", "\r", "\n",
};
// clang-format on

std::string randomLine(std::mt19937& rng)
{
    // Both ends are included, so pick runs from 0 to twice the number of fragments. The lower half
    // names a fragment and the rest means a random byte, which mixes the two about evenly.
    std::uniform_int_distribution<int> pieces(0, 24), pick(0, static_cast<int>(kFragments.size()) * 2);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string line;
    // Up to 24 pieces are joined. A count of 0 gives an empty line, which is a case worth scanning
    // too.
    for (int n = pieces(rng); n > 0; --n) {
        const int i = pick(rng);
        if (i < static_cast<int>(kFragments.size()))
            line += kFragments[static_cast<std::size_t>(i)];
        else
            line += static_cast<char>(byte(rng));
    }
    return line;
}

std::string printable(std::string_view line)
{
    std::string out;
    // The bytes are taken as unsigned, or 0xff could be negative and print as ffffffff instead of
    // ff.
    for (unsigned char c : line) {
        // The backslash is escaped as well, so that \x09 in a message can only mean a tab byte and
        // not four typed characters.
        if (c >= 32 && c < 127 && c != '\\')
            out += static_cast<char>(c);
        else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        }
    }
    return out;
}

class ScannerProperties : public testing::TestWithParam<std::string_view> { };

TEST_P(ScannerProperties, HoldForRandomLinesFromEveryStartState)
{
    const auto h = makeHighlighter(GetParam());
    for (unsigned seed = 1; seed <= 4; ++seed) {
        // A fixed seed repeats the same lines on each run, so the seed and line number in a
        // failure message are enough to find the line again.
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> state(0, 255);
        for (int i = 0; i < 5000; ++i) {
            const std::string line = randomLine(rng);
            // Start states are drawn from 0 to 255 without asking whether a scan ever ends in
            // them, so the highlighter must cope with each.
            const auto start = static_cast<std::uintptr_t>(state(rng));
            const std::string fault = checkLineProperties(*h, line, start);
            ASSERT_EQ(fault, "") << "seed " << seed << ", line " << i << " \"" << printable(line) << "\" from state " << start;
        }
    }
}

TEST_P(ScannerProperties, ScanningAllocatesNothing)
{
    const auto h = makeHighlighter(GetParam());
    std::mt19937 rng(7);
    // The lines are built before the counter is read, because building them allocates.
    std::vector<std::string> lines;
    for (int i = 0; i < 5000; ++i)
        lines.push_back(randomLine(rng));

    const long before = allocations;
    // Summing the token results uses each accessor's value, and a sum above 0 proves that the loop
    // met tokens at all.
    long painted = 0;
    for (const std::string& line : lines) {
        h->SetRangeState(h->GetRangeState());
        // Each line is scanned twice, once in one go and once token by token, so both ways are
        // held to making no allocation.
        h->BeginLine(line.c_str(), 0);
        h->ScanToLineEnd();
        h->BeginLine(line.c_str(), 0);
        for (; !h->AtLineEnd(); h->NextToken())
            painted += h->TokenStart() + h->TokenLength() + (h->TokenAttributes() != nullptr);
    }
    EXPECT_EQ(allocations - before, 0);
    EXPECT_GT(painted, 0);
}

// Over the corpus (CorpusText.h).
TEST_P(ScannerProperties, HoldForEveryLineOfTheCorpus)
{
    const std::string language(GetParam());
    const std::optional<std::string> corpus = corpusText(language);
    if (!corpus)
        GTEST_SKIP() << "TINTPAD_CORPUS_DIR is not set";
    const std::string& text = *corpus;

    const auto h = makeHighlighter(language);
    h->ResetRangeState();
    // The state at the end of one line becomes the start of the next, so constructs that span
    // lines are checked in their real context.
    std::uintptr_t state = h->GetRangeState();
    std::string line;
    long index = 0;
    forEachLine(text, [&](std::string_view bytes) {
        // A failed ASSERT only leaves this lambda, not forEachLine. This test skips the remaining
        // lines after the first failure.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(checkLineProperties(*h, bytes, state), "") << language << " line " << index << " \"" << printable(bytes) << "\"";
        // A string_view need not end in a zero byte, so the line is copied to get a C string.
        // Reusing one string saves allocations.
        line.assign(bytes);
        // The property check was given the same highlighter, so the state is set again before the
        // scan that yields the next one.
        h->SetRangeState(state);
        h->BeginLine(line.c_str(), 0);
        h->ScanToLineEnd();
        state = h->GetRangeState();
        ++index;
    });
}

// The language name becomes the end of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllLanguages, ScannerProperties, testing::ValuesIn(kLanguageNames),
    [](const auto& info) { return std::string(info.param); });

} // namespace
