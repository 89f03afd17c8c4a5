// Search throughput over a whole document: a search for a word that does not
// occur, so that every line is read; forwards from the top unless the name says
// Backwards, with and without match case, as plain text or ("Regex")
// as a regular expression. The corpus's Java is ASCII, so it is
// searched as the UTF-8 document it opens as (the names without a prefix) and
// as Windows-1252 ("Windows1252/"); "Utf8Mix/" is the same text with a line of
// accented, CJK and other non-ASCII characters after every eighth line.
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

constexpr std::string_view kUtf8Line = "    // caf\xC3\xA9 \xE2\x80\x94 \xC3\xBC"
                                       "ber na\xC3\xAF"
                                       "ve \xCE\xA9 "
                                       "\xE4\xB8\xAD\xE6\x96\x87 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE2\x82\xAC 5\n";

std::string withUtf8Lines(std::string_view text)
{
    std::string mixed;
    mixed.reserve(text.size() + text.size() / 4);
    std::size_t count = 0;
    forEachLine(text, [&](std::string_view line) {
        mixed.append(line).push_back('\n');
        if (++count % 8 == 0)
            mixed += kUtf8Line;
    });
    return mixed;
}

// The text's lines, each followed by a NUL, in one block the buffer takes over.
void loadDocument(const std::string& text, Document& document)
{
    auto storage = std::make_unique<char[]>(text.size() + 1);
    LineIndex spans(storage.get(), text.size() + 1);
    std::uint64_t used = 0;
    forEachLine(text, [&](std::string_view line) {
        spans.push_back({ storage.get() + used, static_cast<std::uint32_t>(line.size()) });
        std::memcpy(storage.get() + used, line.data(), line.size());
        used += line.size();
        storage[used++] = '\0';
    });
    document.lines.Adopt(std::move(storage), std::move(spans));
    document.fileSize = text.size();
}

TCharSet wordChars()
{
    TCharSet chars;
    for (int c = 0; c < 256; ++c)
        chars[static_cast<std::size_t>(c)] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    return chars;
}

// From the top forwards, or from the end of the text with soBackwards.
void FindAbsent(benchmark::State& state, const Document& document, std::string_view pattern, int options, const TextCodec& codec)
{
    const TCharSet words = wordChars();
    const TextPos from = (options & soBackwards) ? TextPos { document.lines.Count() - 1, 1 << 30 } : TextPos {};
    if (findMatch(document.lines, from, pattern, options, words, codec)) {
        state.SkipWithError("the pattern occurs in the corpus");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(findMatch(document.lines, from, pattern, options, words, codec));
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
    const std::string path = dir + "/java.java";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    const std::string java((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static Document ascii;
    static Document mixed;
    loadDocument(java, ascii);
    loadDocument(withUtf8Lines(java), mixed);

    struct Run {
        const char* name;
        std::string_view pattern;
        int options;
    };
    // clang-format off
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
        { "FindAbsent/AccentedMatchCase", "Z\xC3\xA9" "brafish", soMatchCase },
        { "FindAbsent/AccentedIgnoreCase", "Z\xC3\xA9" "brafish", 0 },
        { "FindAbsent/AccentedBackwardsIgnoreCase", "Z\xC3\xA9" "brafish", soBackwards },
        { "FindAbsent/RegexLiteralMatchCase", "Zebrafish", soRegex | soMatchCase },
        { "FindAbsent/RegexLiteralIgnoreCase", "Zebrafish", soRegex },
        { "FindAbsent/RegexClassesMatchCase", "\\bZ[a-z]+fish\\d*\\b", soRegex | soMatchCase },
        { "FindAbsent/RegexAlternativesIgnoreCase", "zebra|giraffe|okapi", soRegex },
        { "FindAbsent/RegexWholeWordIgnoreCase", "Zebra\\w*", soRegex | soWholeWord },
        { "FindAbsent/RegexBackwardsIgnoreCase", "Zebrafish", soRegex | soBackwards },
    };
    // clang-format on
    struct Corpus {
        const char* prefix;
        const Document& document;
        const TextCodec& codec;
    };
    static const Corpus corpora[] = {
        { "", ascii, codecOf(Encoding::Utf8) },
        { "Windows1252/", ascii, codecOf(Encoding::Windows1252) },
        { "Utf8Mix/", mixed, codecOf(Encoding::Utf8) },
    };
    for (const Corpus& corpus : corpora) {
        for (const Run& run : runs) {
            benchmark::RegisterBenchmark((std::string(corpus.prefix) + run.name).c_str(),
                [&run, &corpus](benchmark::State& state) { FindAbsent(state, corpus.document, run.pattern, run.options, corpus.codec); })
                ->Unit(benchmark::kMillisecond);
        }
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
