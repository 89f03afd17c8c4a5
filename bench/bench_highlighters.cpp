// Scanner throughput on the corpora of scripts/make-corpus, per language:
//   StatePass  the editor's range-state pass over every line of the file
//   PaintPass  what painting asks of every token: start, attribute, length
//   ClassRuns  for scale: only splitting the same lines into runs of character classes
// Usage: bench_highlighters [CORPUS_DIR] [benchmark flags]; CORPUS_DIR defaults
// to $TINTPAD_CORPUS_DIR, then ./corpus.

#include "BenchFiles.h"
#include "Languages.h"
#include "LineSplit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file's lines, each NUL-terminated, in one buffer.
struct Corpus {
    std::string bytes;
    // Offsets into bytes, not pointers, so they stay right when the buffer grows or the Corpus is
    // moved. The lines "ab" and "c" are stored as ab, NUL, c, NUL, with starts 0 and 3.
    std::vector<std::size_t> lineStarts;
    // Size as read, line breaks included. The throughput is worked out from it, and main takes
    // zero to mean that there is nothing to measure.
    std::size_t fileSize = 0;
};

// A file that cannot be opened raises no error here: the stream yields no characters and fileSize
// stays 0.
Corpus loadCorpus(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Corpus corpus;
    corpus.fileSize = text.size();
    // One NUL takes the place of each line's break; the extra byte is for a last line that has
    // none.
    corpus.bytes.reserve(text.size() + 1);
    forEachLine(text, [&](std::string_view line) {
        corpus.lineStarts.push_back(corpus.bytes.size());
        corpus.bytes.append(line);
        corpus.bytes.push_back('\0');
    });
    return corpus;
}

void setThroughput(benchmark::State& state, const Corpus& corpus)
{
    // The library multiplies the value by the iterations and divides by the time: 50 MB scanned 10
    // times in 2 s shows as 250 MB/s.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(corpus.fileSize) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(corpus.fileSize) / 1e6;
}

// Element i of the result is the range state in force before line i, which is what a painter needs
// to start at that line without scanning those above it.
std::vector<std::uintptr_t> statePass(TCustomHighlighter& h, const Corpus& corpus)
{
    std::vector<std::uintptr_t> states(corpus.lineStarts.size());
    // The highlighter is reused from one iteration to the next, so the state left by the last line
    // must not leak into the first.
    h.ResetRangeState();
    std::uintptr_t range = h.GetRangeState();
    for (std::size_t i = 0; i < corpus.lineStarts.size(); ++i) {
        states[i] = range;
        h.SetRangeState(range);
        h.BeginLine(corpus.bytes.data() + corpus.lineStarts[i], static_cast<int>(i));
        h.ScanToLineEnd();
        range = h.GetRangeState();
    }
    return states;
}

void StatePass(benchmark::State& state, std::string_view language, const Corpus& corpus)
{
    const auto h = makeHighlighter(language);
    for (auto _ : state)
        benchmark::DoNotOptimize(statePass(*h, corpus));
    setThroughput(state, corpus);
}

void PaintPass(benchmark::State& state, std::string_view language, const Corpus& corpus)
{
    const auto h = makeHighlighter(language);
    // Worked out once, outside the timed loop, so that only the token walk is measured.
    const std::vector<std::uintptr_t> states = statePass(*h, corpus);
    for (auto _ : state) {
        std::uintptr_t sink = 0;
        for (std::size_t i = 0; i < corpus.lineStarts.size(); ++i) {
            h->SetRangeState(states[i]);
            h->BeginLine(corpus.bytes.data() + corpus.lineStarts[i], static_cast<int>(i));
            // Start, length and attribute all go into the sum, so none of the three calls has an
            // unused result.
            for (; !h->AtLineEnd(); h->NextToken())
                sink += static_cast<std::uintptr_t>(h->TokenStart() + h->TokenLength()) ^ reinterpret_cast<std::uintptr_t>(h->TokenAttributes());
        }
        benchmark::DoNotOptimize(sink);
    }
    setThroughput(state, corpus);
}

int charClass(unsigned char c)
{
    // Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 0x61. Bytes from 0x80
    // up stay above 'z' and end in class 3.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
        return 0;
    if (c >= '0' && c <= '9')
        return 1;
    return c <= ' ' ? 2 : 3;
}

void ClassRuns(benchmark::State& state, const Corpus& corpus)
{
    for (auto _ : state) {
        std::size_t runs = 0;
        for (const std::size_t start : corpus.lineStarts) {
            const auto* p = reinterpret_cast<const unsigned char*>(corpus.bytes.data() + start);
            // No class is -1, so the first character of a line always opens a run: "ab 12" counts
            // 3.
            for (int previous = -1; *p; ++p) {
                const int c = charClass(*p);
                runs += c != previous;
                previous = c;
            }
        }
        benchmark::DoNotOptimize(runs);
    }
    setThroughput(state, corpus);
}

std::string corpusFile(std::string_view language)
{
    return std::string(language) + (language == "perl" ? ".pl" : "." + std::string(language));
}

} // namespace

int main(int argc, char** argv)
{
    // Takes the benchmark flags out of argv before corpusDir looks at what is left.
    benchmark::Initialize(&argc, argv);
    const std::string dir = corpusDir(argc, argv);
    static std::vector<Corpus> corpora;
    // The registered benchmarks hold references to the elements until they run, so push_back must
    // never reallocate.
    corpora.reserve(kLanguageNames.size());
    for (std::string_view language : kLanguageNames) {
        const std::string path = dir + "/" + corpusFile(language);
        corpora.push_back(loadCorpus(path));
        if (corpora.back().fileSize == 0) {
            std::fprintf(stderr, "cannot read %s: run scripts/make-corpus %s first\n", path.c_str(), dir.c_str());
            return 1;
        }
        const Corpus& corpus = corpora.back();
        const std::string name(language);
        benchmark::RegisterBenchmark(("StatePass/" + name).c_str(), StatePass, language, std::cref(corpus))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PaintPass/" + name).c_str(), PaintPass, language, std::cref(corpus))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ClassRuns/" + name).c_str(), ClassRuns, std::cref(corpus))->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
