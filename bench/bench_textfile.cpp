// Loading documents:
//   ReadBytes/java2x      for scale: only reading the file into one buffer
//   LoadTextFile/java2x   about 100 MB, the Java corpus of scripts/make-corpus
//                         twice over, read and split into lines in place
//   LoadTextFile/lf200mb  200 MB of line breaks: 200 million empty lines
//   LoadTextFile/crlf10m  ten million empty lines ending in CR LF
//   DetectEncoding/java2x  telling UTF-8 from Windows-1252 in the file in
//                         memory: the cost it adds to loading ASCII text
//   ReadBytes/utf8mix, LoadTextFile/utf8mix, DetectEncoding/utf8mix
//                         the same for the Java corpus twice over with a line
//                         of accents, punctuation and CJK after every eighth
// Each reports MB/s; the loads also report their peak resident memory
// against the file's size and against the bound of 1.3 times the file and
// 16 bytes a line. Every case starts its peak afresh (Linux's clear_refs), so
// it counts only its own.
// Usage: bench_textfile [CORPUS_DIR] [benchmark flags]; CORPUS_DIR defaults to
// $TINTPAD_CORPUS_DIR, then ./corpus. Without the corpus only the generated
// files are loaded.

#include "AtomicFile.h"
#include "BenchFiles.h"
#include "TextCodec.h"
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

// The corpus's Java twice over with a UTF-8 line after every eighth line.
BenchFile makeUtf8File(const std::string& dir)
{
    constexpr std::string_view kUtf8Line = "    // caf\xC3\xA9 \xE2\x80\x94 \xC3\xBC"
                                           "ber na\xC3\xAF"
                                           "ve \xCE\xA9 "
                                           "\xE4\xB8\xAD\xE6\x96\x87 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE2\x82\xAC 5\n";
    const std::string source = dir + "/java.java";
    const std::string path = (std::filesystem::temp_directory_path() / "tintpad-bench-utf8.java").string();
    std::ofstream out(path, std::ios::binary);
    for (int copy = 0; copy < 2; ++copy) {
        std::ifstream in(source, std::ios::binary);
        std::size_t count = 0;
        for (std::string line; std::getline(in, line);) {
            out << line << '\n';
            if (++count % 8 == 0)
                out << kUtf8Line;
        }
    }
    out.close();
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

void DetectEncoding(benchmark::State& state, const BenchFile& file)
{
    const FileBytes bytes = readFileBytes(file.path, 1);
    const std::string_view text(bytes.data.get(), bytes.size);
    Encoding found {};
    for (auto _ : state)
        benchmark::DoNotOptimize(found = detectEncoding(text));
    setThroughput(state, file.size);
    state.counters["is_UTF-8"] = found == Encoding::Utf8 ? 1 : 0;
}

void registerLoads(const std::string& name, const BenchFile& file)
{
    benchmark::RegisterBenchmark(("ReadBytes/" + name).c_str(), ReadBytes, file)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("LoadTextFile/" + name).c_str(), LoadTextFile, file)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("DetectEncoding/" + name).c_str(), DetectEncoding, file)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<BenchFile> made;
    made.reserve(4); // the cases keep references to them
    const std::string corpus = corpusDir(argc, argv);
    if (const std::string path = makeBigFile(corpus); !path.empty()) {
        made.push_back({ path, std::filesystem::file_size(path) });
        registerLoads("java2x", made.back());
        made.push_back(makeUtf8File(corpus));
        registerLoads("utf8mix", made.back());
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
