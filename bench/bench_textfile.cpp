// Loading a document of about 100 MB: the Java corpus of scripts/make-corpus
// written twice into one temporary file.
//   ReadBytes     for scale: only reading the file into one buffer
//   LoadTextFile  reading it and splitting it into lines in place
// Both report MB/s; LoadTextFile also reports the peak resident memory of the
// process (getrusage) against the file's size.
// Usage: bench_textfile [CORPUS_DIR] [benchmark flags]; CORPUS_DIR defaults to
// $TINTPAD_CORPUS_DIR, then ./corpus.

#include "AtomicFile.h"
#include "TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

namespace {

// Appends `from` to `to` `times` times through a small buffer, so that making
// the file raises the peak memory by nothing.
std::uintmax_t writeRepeated(const std::string& from, const std::string& to, int times)
{
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < times; ++i) {
        std::ifstream in(from, std::ios::binary);
        out << in.rdbuf();
    }
    out.close();
    return std::filesystem::file_size(to);
}

double peakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0; // kilobytes on Linux
}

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
    const char* fromEnvironment = std::getenv("TINTPAD_CORPUS_DIR");
    const std::string dir = argc > 1 ? argv[1] : fromEnvironment ? fromEnvironment : "corpus";
    const std::string corpus = dir + "/java.java";
    if (!std::filesystem::is_regular_file(corpus)) {
        std::fprintf(stderr, "cannot read %s: run scripts/make-corpus %s first\n", corpus.c_str(), dir.c_str());
        return 1;
    }
    const std::string path = (std::filesystem::temp_directory_path() / ("tintpad-bench-" + std::to_string(::getpid()) + ".java")).string();
    const std::uintmax_t fileSize = writeRepeated(corpus, path, 2);
    const double residentBefore = peakResidentBytes();

    benchmark::RegisterBenchmark("ReadBytes/java2x", ReadBytes, path, fileSize)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadTextFile/java2x", LoadTextFile, path, fileSize, residentBefore)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(path);
}
