// The editor's model on a 100 MB Java file (the Java corpus of scripts/make-corpus,
// twice over):
//   LoadAndStates     load from file and compute the range state of every line
//   TypeCharLine1     type a character on line 1 that changes no range state
//   TypeWideCharLine1 the same with a wide character of three UTF-8 bytes
//   TypeCharLine1Journaled  TypeCharLine1 with the document's recovery journal attached
//   TypeCommentLine1  type "/*" on line 1, after which every state changes
//   UndoReplaceAll    undo one step of 10,000 replacements
//   DeleteAllThenUndo select all, delete, undo: the memory each step adds
// (each with every range state known, as once the background pass is done),
// on a document of 20 million short lines:
//   TypeChar20M/first, /last    type a character on the first or the last line
//   Return20M/first, /last      type Return there (the next ones: the gap is there)
//   FirstReturn20M              the first Return on line 1 after the load
// and the document's recovery journal:
//   JournalOneCharacter  type one character after the load, then sync: the
//                     bytes the program writes for it (all of its writes)
//   JournalSnapshot   the first change of a journal that keeps the whole text,
//                     as a compaction does: what the editing thread pays to
//                     copy the text (the writer's time beside it)
//   JournalRecoverTenThousandEdits  find and recover a journal of 10,000 edits
//                     spread over the file: load the file, check it, replay
// Usage: bench_editor [CORPUS_DIR] [benchmark flags].

#include "BenchFiles.h"
#include "DocumentJournal.h"
#include "EditorModel.h"
#include "JavaSyn.h"
#include "JournalStore.h"
#include "TextSearch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

std::string bigFile;

void LoadAndStates(benchmark::State& state)
{
    TJavaSyn java;
    for (auto _ : state) {
        auto model = std::make_unique<EditorModel>();
        model->SetHighLighter(&java);
        model->LoadFromFile(bigFile);
        benchmark::DoNotOptimize(model->Lines().StartState(model->Lines().Count() - 1));
        state.PauseTiming(); // freeing the document is not part of loading
        model.reset();
        state.ResumeTiming();
    }
    const double size = static_cast<double>(std::filesystem::file_size(bigFile));
    state.counters["file_MB"] = size / 1e6;
    state.counters["peak_RSS_per_file_size"] = peakResidentBytes() / size;
}

struct LoadedModel {
    TJavaSyn java;
    EditorModel model;
    LoadedModel()
    {
        model.SetHighLighter(&java);
        model.LoadFromFile(bigFile);
        model.AdvanceStates(std::chrono::steady_clock::time_point::max());
    }
};

// 20 million lines of a short statement each, every state known.
struct ManyLines {
    static constexpr int kLines = 20'000'000;
    TJavaSyn java;
    EditorModel model;
    ManyLines()
    {
        std::string text;
        text.reserve(std::size_t { kLines } * 8);
        for (int i = 0; i < kLines; ++i)
            text += "int x;\n";
        model.SetText(text);
        model.SetHighLighter(&java);
        model.AdvanceStates(std::chrono::steady_clock::time_point::max());
    }
    void caretTo(bool last) { model.SetCaret({ last ? model.Lines().Count() - 1 : 0, 3 }); }
};

// A key (a character or Return) on the first or the last line, taken back after.
void Key20M(benchmark::State& state, TEditorCommand key, bool last)
{
    ManyLines many;
    for (auto _ : state) {
        state.PauseTiming();
        many.caretTo(last);
        state.ResumeTiming();
        many.model.ExecuteCommand(key, U'x');
        state.PauseTiming();
        many.model.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
        state.ResumeTiming();
    }
}

void FirstReturn20M(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto many = std::make_unique<ManyLines>();
        many->caretTo(false);
        state.ResumeTiming();
        many->model.ExecuteCommand(TEditorCommand::ecLineBreak);
        state.PauseTiming();
        many.reset();
        state.ResumeTiming();
    }
}

void TypeCharLine1(benchmark::State& state, char32_t typed)
{
    LoadedModel loaded;
    for (auto _ : state) {
        loaded.model.TypeChar(typed);
        state.PauseTiming(); // keep line 1 as it was
        loaded.model.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
        state.ResumeTiming();
    }
}

// A folder of the benchmark's own, removed with what it holds.
struct ScratchFolder {
    std::string path = makeScratchFolder();
    ~ScratchFolder() { std::filesystem::remove_all(path); }
};

// The loaded model with its recovery journal, kept in `folder`.
struct JournaledModel {
    JournalStore store;
    LoadedModel loaded;
    DocumentJournal journal;
    explicit JournaledModel(const std::string& folder)
        : store(folder)
        , journal(store, loaded.model, [] { return JournalFacts { .path = bigFile, .base = {}, .encoding = Encoding::Utf8, .language = 0, .caret = {}, .changedNs = 0 }; })
    {
    }
};

// Each key adds its record to the journal's buffer in memory; the writer
// thread takes the buffer every half second.
void TypeCharLine1Journaled(benchmark::State& state)
{
    const ScratchFolder folder;
    JournaledModel document(folder.path);
    EditorModel& model = document.loaded.model;
    model.TypeChar('x'); // the first change after a load starts the journal
    model.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
    for (auto _ : state) {
        model.TypeChar('x');
        state.PauseTiming();
        model.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
        state.ResumeTiming();
    }
    document.journal.Drop();
}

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

void JournalOneCharacter(benchmark::State& state)
{
    const ScratchFolder folder;
    double written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<JournaledModel>(folder.path);
        const double before = bytesWritten();
        state.ResumeTiming();
        document->loaded.model.TypeChar('x');
        document->store.SyncAll();
        state.PauseTiming();
        written = bytesWritten() - before;
        document->journal.Drop();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_written"] = written;
}

void JournalSnapshot(benchmark::State& state)
{
    const ScratchFolder folder;
    JournaledModel document(folder.path);
    double writerMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        document.journal.Drop(); // its text is not its file's any more: the next change keeps it whole
        document.store.SyncAll();
        state.ResumeTiming();
        document.loaded.model.TypeChar('x');
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        document.store.SyncAll();
        writerMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        document.loaded.model.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
        state.ResumeTiming();
    }
    state.counters["writer_ms"] = writerMs;
    document.journal.Drop();
}

void JournalRecoverTenThousandEdits(benchmark::State& state)
{
    const ScratchFolder folder;
    {
        JournaledModel document(folder.path);
        EditorModel& model = document.loaded.model;
        std::mt19937 random(1);
        for (int i = 0; i < 10000; ++i) {
            model.SetCaret({ std::uniform_int_distribution<int>(0, model.Lines().Count() - 1)(random), 0 });
            model.TypeChar(i % 7 ? 'q' : U'\u65E5');
        }
    } // the document goes with its changes, as at a hot exit
    for (auto _ : state) {
        JournalStore store(folder.path);
        std::vector<FoundJournal> found = store.TakeOrphans();
        if (found.size() != 1) {
            state.SkipWithError("no journal to recover");
            break;
        }
        RecoveredText text = recoverJournal(found[0]);
        benchmark::DoNotOptimize(text.text.bytes.get());
        state.PauseTiming(); // giving the memory back is not part of recovering
        text = {};
        state.ResumeTiming();
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        state.counters["journal_bytes"] = static_cast<double>(entry.file_size());
}

// The cost of a change after which every range state differs: as much as
// computing every line's state again.
void RescanEveryLine(benchmark::State& state)
{
    LoadedModel loaded;
    TJavaSyn other;
    bool useOther = true;
    for (auto _ : state) {
        loaded.model.SetHighLighter(useOther ? &other : &loaded.java);
        benchmark::DoNotOptimize(loaded.model.Lines().StartState(loaded.model.Lines().Count() - 1));
        useOther = !useOther;
    }
}

// Line 1 of the JDK sources opens their licence comment already, so "/*" is
// typed at the start of the first line of code: the states change up to the
// next "*/".
void TypeCommentLine1(benchmark::State& state)
{
    LoadedModel loaded;
    const LineBuffer& lines = loaded.model.Lines();
    int code = 0;
    while (code + 1 < lines.Count() && !lines.Line(code).starts_with("package "))
        ++code;
    for (auto _ : state) {
        loaded.model.SetCaret({ code, 0 });
        loaded.model.TypeChar('/');
        loaded.model.TypeChar('*');
        state.PauseTiming();
        loaded.model.UndoOne();
        state.ResumeTiming();
    }
}

// 10,000 lines of the file get a word of their own, which replace-all then
// replaces; the undo of that one step is timed.
void UndoReplaceAll(benchmark::State& state)
{
    LoadedModel loaded;
    EditorModel& model = loaded.model;
    const int step = model.Lines().Count() / 10000;
    model.BeginStep();
    for (int i = 0; i < 10000; ++i)
        model.ReplaceRange({ i * step, 0 }, { i * step, 0 }, "qzqzq");
    model.EndStep();
    for (auto _ : state) {
        state.PauseTiming();
        model.SetCaret({ 0, 0 });
        if (model.SearchText("qzqzq", "zz", soReplaceAll).found != 10000)
            state.SkipWithError("replace-all did not find 10,000 matches");
        state.ResumeTiming();
        model.UndoOne();
    }
}

// What deleting the whole text and taking it back costs beside the loaded
// document, as parts of the file's size: the undo record holds the deleted
// bytes once, and what the lines held goes. Once only: a second run would
// reuse memory the first gave back to the heap, and show less than it costs.
void DeleteAllThenUndo(benchmark::State& state)
{
    const double size = static_cast<double>(std::filesystem::file_size(bigFile));
    double deleted = 0;
    double undone = 0;
    for (auto _ : state) {
        state.PauseTiming(); // each time on a freshly loaded document
        auto loaded = std::make_unique<LoadedModel>();
        EditorModel& model = loaded->model;
        state.ResumeTiming();
        resetPeakResident();
        const double before = peakResidentBytes();
        model.ExecuteCommand(TEditorCommand::ecSelectAll);
        model.ExecuteCommand(TEditorCommand::ecDeleteChar);
        deleted = peakResidentBytes() - before;
        model.UndoOne();
        undone = peakResidentBytes() - before;
        if (model.Lines().Count() < 2)
            state.SkipWithError("the undo did not give the text back");
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    state.counters["delete_added_RSS_per_file"] = deleted / size;
    state.counters["delete_and_undo_added_RSS_per_file"] = undone / size;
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
    benchmark::RegisterBenchmark("LoadAndStates", LoadAndStates)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("TypeCharLine1", TypeCharLine1, U'x')->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TypeWideCharLine1", TypeCharLine1, U'\u65E5')->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TypeCharLine1Journaled", TypeCharLine1Journaled)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RescanEveryLine", RescanEveryLine)->Unit(benchmark::kMillisecond)->Iterations(4);
    benchmark::RegisterBenchmark("TypeCommentLine1", TypeCommentLine1)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("UndoReplaceAll", UndoReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("DeleteAllThenUndo", DeleteAllThenUndo)->Unit(benchmark::kMillisecond)->Iterations(1);
    for (const bool last : { false, true }) {
        const std::string line = last ? "/last" : "/first";
        benchmark::RegisterBenchmark(("TypeChar20M" + line).c_str(), Key20M, TEditorCommand::ecChar, last)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Return20M" + line).c_str(), Key20M, TEditorCommand::ecLineBreak, last)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("FirstReturn20M", FirstReturn20M)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("JournalOneCharacter", JournalOneCharacter)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("JournalSnapshot", JournalSnapshot)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("JournalRecoverTenThousandEdits", JournalRecoverTenThousandEdits)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(bigFile);
}
