// Loading a document of about 100 MB: the Java corpus of scripts/make-corpus
// written twice into one temporary file.
//   ReadBytes     for scale: only reading the file into one buffer
//   LoadTextFile  reading it and splitting it into lines in place
// Both report MB/s; LoadTextFile also reports the peak resident memory of the
// process (getrusage) against the file's size.
// Usage: bench_textfile [CORPUS_DIR] [benchmark flags]; CORPUS_DIR defaults to
// $TINTPAD_CORPUS_DIR, then ./corpus.

#include "AtomicFile.h"
#include "BenchFiles.h"
#include "TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void setThroughput(benchmark::State& state, std::uintmax_t fileSize)
{
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(fileSize) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(fileSize) / 1e6;
}

void ReadBytes(benchmark::State& state, const std::string& path, std::uintmax_t fileSize)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readFileBytes(path, 1).data);
    setThroughput(state, fileSize);
}

void LoadTextFile(benchmark::State& state, const std::string& path, std::uintmax_t fileSize, double residentBefore)
{
    std::size_t lines = 0;
    for (auto _ : state) {
        const LoadedText text = loadTextFile(path);
        lines = text.lines.size();
        benchmark::DoNotOptimize(text.bytes.get());
    }
    setThroughput(state, fileSize);
    const double peak = peakResidentBytes();
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["peak_RSS_MB"] = peak / 1e6;
    state.counters["peak_RSS_per_file"] = peak / static_cast<double>(fileSize);
    state.counters["added_RSS_per_file"] = (peak - residentBefore) / static_cast<double>(fileSize);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string path = makeBigFile(corpusDir(argc, argv));
    if (path.empty()) {
        std::fprintf(stderr, "cannot read the Java corpus: run scripts/make-corpus corpus first\n");
        return 1;
    }
    const std::uintmax_t fileSize = std::filesystem::file_size(path);
    const double residentBefore = peakResidentBytes();

    benchmark::RegisterBenchmark("ReadBytes/java2x", ReadBytes, path, fileSize)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadTextFile/java2x", LoadTextFile, path, fileSize, residentBefore)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(path);
}
