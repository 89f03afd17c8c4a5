// The recovery journal of the 100 MB Java file of bench_editor:
//   OneCharacter        type one character after the load, then sync: the
//                       bytes the program writes for it (all of its writes)
//   SnapshotOnThisThread  the first change of a journal that keeps the whole
//                       text, as a compaction does: what the editing thread
//                       pays to copy the text (the writer's time beside it)
//   RecoverTenThousandEdits  find and recover a journal of 10,000 edits
//                       spread over the file: load the file, check it, replay
// Usage: bench_journal [CORPUS_DIR] [benchmark flags].

#include "BenchFiles.h"
#include "DocumentJournal.h"
#include "EditorModel.h"
#include "JournalStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

std::string bigFile;

JournalFacts bigFileFacts() { return { .path = bigFile, .base = {}, .encoding = Encoding::Utf8, .language = 0, .caret = {}, .changedNs = 0 }; }

// What this process has written with write() and the like since it started.
double bytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    return 0;
}

void OneCharacter(benchmark::State& state)
{
    const std::string folder = makeScratchFolder();
    double written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        JournalStore store(folder);
        EditorModel model;
        model.LoadFromFile(bigFile);
        DocumentJournal journal(store, model, bigFileFacts);
        const double before = bytesWritten();
        state.ResumeTiming();
        model.TypeChar('x');
        store.SyncAll();
        state.PauseTiming();
        written = bytesWritten() - before;
        journal.Drop();
        store.SyncAll();
        state.ResumeTiming();
    }
    state.counters["bytes_written"] = written;
    std::filesystem::remove_all(folder);
}

void SnapshotOnThisThread(benchmark::State& state)
{
    const std::string folder = makeScratchFolder();
    JournalStore store(folder);
    EditorModel model;
    model.LoadFromFile(bigFile);
    DocumentJournal journal(store, model, bigFileFacts);
    double writerMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        journal.Drop(); // its text is not its file's any more: the next change keeps it whole
        store.SyncAll();
        state.ResumeTiming();
        model.TypeChar('x');
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        store.SyncAll();
        writerMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        model.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
        state.ResumeTiming();
    }
    state.counters["writer_ms"] = writerMs;
    journal.Drop();
    store.SyncAll();
    std::filesystem::remove_all(folder);
}

void RecoverTenThousandEdits(benchmark::State& state)
{
    const std::string folder = makeScratchFolder();
    {
        JournalStore store(folder);
        EditorModel model;
        model.LoadFromFile(bigFile);
        DocumentJournal journal(store, model, bigFileFacts);
        std::mt19937 random(1);
        for (int i = 0; i < 10000; ++i) {
            model.SetCaret({ std::uniform_int_distribution<int>(0, model.Lines().Count() - 1)(random), 0 });
            model.TypeChar(i % 7 ? 'q' : U'\u65E5');
        }
    }
    std::size_t lines = 0;
    for (auto _ : state) {
        JournalStore store(folder);
        std::vector<FoundJournal> found = store.TakeOrphans();
        if (found.size() != 1) {
            state.SkipWithError("no journal to recover");
            break;
        }
        RecoveredText text = recoverJournal(found[0]);
        lines = text.text.lines.size();
        state.PauseTiming(); // giving the memory back is not part of recovering
        text = {};
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(lines);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        state.counters["journal_bytes"] = static_cast<double>(entry.file_size());
    std::filesystem::remove_all(folder);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bigFile = makeBigFile(corpusDir(argc, argv));
    if (bigFile.empty()) {
        std::fprintf(stderr, "cannot read the Java corpus: run scripts/make-corpus corpus first\n");
        return 1;
    }
    benchmark::RegisterBenchmark("OneCharacter", OneCharacter)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("SnapshotOnThisThread", SnapshotOnThisThread)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("RecoverTenThousandEdits", RecoverTenThousandEdits)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(bigFile);
}
