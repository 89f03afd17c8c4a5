// Loading documents:
//   ReadBytes/java2x      for scale: only reading the file into one buffer
//   LoadTextFile/java2x   about 100 MB, the Java corpus of scripts/make-corpus
//                         twice over, read and split into lines in place
//   LoadTextFile/lf200mb  200 MB of line breaks: 200 million empty lines
//   LoadTextFile/crlf10m  ten million empty lines ending in CR LF
// Each reports MB/s; the loads also report their peak resident memory
// against the file's size and against the bound of 1.3 times the file and
// 16 bytes a line. Every case starts its peak afresh (Linux's clear_refs), so
// it counts only its own.
// Usage: bench_textfile [CORPUS_DIR] [benchmark flags]; CORPUS_DIR defaults to
// $TINTPAD_CORPUS_DIR, then ./corpus. Without the corpus only the generated
// files are loaded.

#include "AtomicFile.h"
#include "BenchFiles.h"
#include "TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct BenchFile {
    std::string path;
    std::uintmax_t size;
};

// `count` copies of `line`, written a block at a time.
BenchFile makeRepeatedFile(const std::string& name, std::string_view line, std::size_t count)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    constexpr std::size_t kPerBlock = 1 << 16;
    std::string block;
    for (std::size_t i = 0; i < kPerBlock; ++i)
        block += line;
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < count; written += kPerBlock)
        out.write(block.data(), static_cast<std::streamsize>(line.size() * std::min(kPerBlock, count - written)));
    return { path, std::filesystem::file_size(path) };
}

void setThroughput(benchmark::State& state, std::uintmax_t fileSize)
{
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(fileSize) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(fileSize) / 1e6;
}

void ReadBytes(benchmark::State& state, const BenchFile& file)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readFileBytes(file.path, 1).data);
    setThroughput(state, file.size);
}

void LoadTextFile(benchmark::State& state, const BenchFile& file)
{
    resetPeakResident();
    const double residentBefore = peakResidentBytes();
    std::size_t lines = 0;
    for (auto _ : state) {
        const LoadedText text = loadTextFile(file.path);
        lines = text.lines.size();
        benchmark::DoNotOptimize(text.bytes.get());
    }
    setThroughput(state, file.size);
    const double peak = peakResidentBytes();
    const double bound = 1.3 * static_cast<double>(file.size) + 16.0 * static_cast<double>(lines);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["peak_RSS_MB"] = peak / 1e6;
    state.counters["peak_RSS_per_file"] = peak / static_cast<double>(file.size);
    state.counters["added_RSS_per_file"] = (peak - residentBefore) / static_cast<double>(file.size);
    state.counters["added_RSS_per_bound"] = (peak - residentBefore) / bound;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<BenchFile> made;
    made.reserve(3); // the cases keep references to them
    if (const std::string path = makeBigFile(corpusDir(argc, argv)); !path.empty()) {
        made.push_back({ path, std::filesystem::file_size(path) });
        benchmark::RegisterBenchmark("ReadBytes/java2x", ReadBytes, made.back())->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LoadTextFile/java2x", LoadTextFile, made.back())->Unit(benchmark::kMillisecond);
    } else {
        std::fprintf(stderr, "no Java corpus (scripts/make-corpus corpus): loading only the generated files\n");
    }
    made.push_back(makeRepeatedFile("tintpad-bench-lf200mb.txt", "\n", 200'000'000));
    benchmark::RegisterBenchmark("LoadTextFile/lf200mb", LoadTextFile, made.back())->Unit(benchmark::kMillisecond);
    made.push_back(makeRepeatedFile("tintpad-bench-crlf10m.txt", "\r\n", 10'000'000));
    benchmark::RegisterBenchmark("LoadTextFile/crlf10m", LoadTextFile, made.back())->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const BenchFile& file : made)
        std::filesystem::remove(file.path);
}
