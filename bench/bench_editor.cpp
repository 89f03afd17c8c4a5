// The editor's model on a 100 MB Java file (the Java corpus of scripts/make-corpus,
// twice over):
//   LoadAndStates     load from file and compute the range state of every line
//   TypeCharLine1     type a character on line 1 that changes no range state
//   TypeWideCharLine1 the same with a wide character of three UTF-8 bytes
//   TypeCharLine1Journaled  TypeCharLine1 with the document's recovery journal attached
//   TypeCommentLine1  type "/*" on line 1, after which every state changes
//   UndoReplaceAll    undo one step of 10,000 replacements
//   DeleteAllThenUndo select all, delete, undo: the memory each step adds
// Usage: bench_editor [CORPUS_DIR] [benchmark flags].

#include "BenchFiles.h"
#include "DocumentJournal.h"
#include "EditorModel.h"
#include "JavaSyn.h"
#include "TextSearch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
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
    }
};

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

// Each key adds its record to the journal's buffer in memory; the writer
// thread takes the buffer every half second.
void TypeCharLine1Journaled(benchmark::State& state)
{
    const std::string folder = makeScratchFolder();
    {
        JournalStore store(folder);
        LoadedModel loaded;
        DocumentJournal journal(store, loaded.model, [] { return JournalFacts { .path = bigFile, .base = {}, .encoding = Encoding::Utf8, .language = 0, .caret = {}, .changedNs = 0 }; });
        loaded.model.TypeChar('x'); // the first change after a load starts the journal
        loaded.model.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
        for (auto _ : state) {
            loaded.model.TypeChar('x');
            state.PauseTiming();
            loaded.model.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
            state.ResumeTiming();
        }
        journal.Drop();
    }
    std::filesystem::remove_all(folder);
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
        if (model.SearchText("qzqzq", "zz", soReplaceAll) != 10000)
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(bigFile);
}
