// Search throughput over a whole document: a search for a word that does not
// occur, so that every line is read; forwards from the top unless the name says
// Backwards, with and without match case.
// Usage: bench_search [CORPUS_DIR] [benchmark flags]; CORPUS_DIR defaults to
// $TINTPAD_CORPUS_DIR, then ./corpus. Reads java.java from it.

#include "LineBuffer.h"
#include "LineSplit.h"
#include "TextSearch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Document {
    LineBuffer lines;
    std::size_t fileSize = 0;
};

// The file's lines, each followed by a NUL, in one block the buffer takes over.
bool loadDocument(const std::string& path, Document& document)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<LineSpan> spans;
    auto storage = std::make_unique<char[]>(text.size() + 1);
    std::uint64_t used = 0;
    forEachLine(text, [&](std::string_view line) {
        spans.push_back({ storage.get() + used, static_cast<std::uint32_t>(line.size()) });
        std::memcpy(storage.get() + used, line.data(), line.size());
        used += line.size();
        storage[used++] = '\0';
    });
    document.lines.Adopt(std::move(storage), std::move(spans));
    document.fileSize = text.size();
    return true;
}

TCharSet wordChars()
{
    TCharSet chars;
    for (int c = 0; c < 256; ++c)
        chars[static_cast<std::size_t>(c)] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    return chars;
}

// From the top forwards, or from the end of the text with soBackwards.
void FindAbsent(benchmark::State& state, const Document& document, std::string_view pattern, int options)
{
    const TCharSet words = wordChars();
    const TextPos from = (options & soBackwards) ? TextPos { document.lines.Count() - 1, 1 << 30 } : TextPos {};
    if (findMatch(document.lines, from, pattern, options, words)) {
        state.SkipWithError("the pattern occurs in the corpus");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(findMatch(document.lines, from, pattern, options, words));
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(document.fileSize) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

int main(int argc, char** argv)
{
    std::string dir = "corpus";
    if (const char* env = std::getenv("TINTPAD_CORPUS_DIR"))
        dir = env;
    if (argc > 1 && argv[1][0] != '-') {
        dir = argv[1];
        --argc;
        ++argv;
    }
    static Document document;
    const std::string path = dir + "/java.java";
    if (!loadDocument(path, document)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }

    struct Run {
        const char* name;
        std::string_view pattern;
        int options;
    };
    static const Run runs[] = {
        { "FindAbsent/MatchCase", "Zebrafish", soMatchCase },
        { "FindAbsent/IgnoreCase", "Zebrafish", 0 },
        { "FindAbsent/WholeWordIgnoreCase", "Zebrafish", soWholeWord },
        { "FindAbsent/ShortMatchCase", "Qz", soMatchCase },
        { "FindAbsent/ShortIgnoreCase", "Qz", 0 },
        { "FindAbsent/CommonFirstMatchCase", "elephantine", soMatchCase },
        { "FindAbsent/CommonFirstIgnoreCase", "elephantine", 0 },
        { "FindAbsent/TwoWordsMatchCase", "return zebra", soMatchCase },
        { "FindAbsent/BackwardsIgnoreCase", "Zebrafish", soBackwards },
    };
    for (const Run& run : runs) {
        benchmark::RegisterBenchmark(run.name, [&run](benchmark::State& state) { FindAbsent(state, document, run.pattern, run.options); })
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
