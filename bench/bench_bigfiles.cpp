// Large files, each figure beside its limit measured in the same run, on the
// Java corpus of scripts/make-corpus twice over (100mb) and twenty times over
// (1gb), both made in a folder of the benchmark's own and removed after:
//   ReadAndSplit/100mb, /1gb  the limit: the file read from the page cache into
//                     memory of our own and split at its line feeds with memchr
//   OpenToFirstPaint/100mb, /1gb  the main window created and shown, the file
//                     opened in it as the command line opens it, up to the end
//                     of the first paint of its editor (offscreen)
//   OpenToWholePaint/100mb, /1gb  the same opening, up to the end of the first
//                     paint of the whole text (a large file's first lines
//                     are painted while the rest is read)
//   CtrlEndAfterOpen/100mb  Ctrl+End right after that first paint, up to the end
//                     of the paint of the last screen
//   PeakMemory/1gb    the peak resident memory of a run of this program that
//                     opens the file so and goes to its end, beside that of a
//                     run that only reads and splits it (peak_MB, and per file
//                     byte; limit_peak_MB, limit_peak_per_file)
//   ModelKey/line1/1gb, /lastline/1gb  a character typed on the first or the
//                     last line, in the editor's model alone
//   KeyToRepaint/line1/1gb, /lastline/1gb  the same key in the opened document,
//                     up to the end of its repaint
// The opens and Ctrl+End report limit_ms, the mean of a read and split of the
// same file after each of their iterations, and x_limit, their own mean over
// it; the key's repaints report paint_ms, the median repaint of the same
// screen without a key.
// The 1 GB cases need 3 GB free in the temporary folder and are left out
// without (--benchmark_filter=100mb leaves them out too).
// Usage: bench_bigfiles [CORPUS_DIR] [benchmark flags].

#include "BenchFiles.h"
#include "ChildPeak.h"
#include "CustomEditor.h"
#include "JavaSyn.h"
#include "OpenedFile.h"
#include "PaintWatch.h"
#include "ReadAndSplit.h"
#include "ScratchFolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kNoPaint = "the editor was not painted";
constexpr std::uintmax_t kFreeBytesForGigabyte = 3'000'000'000;
// The first argument of a run of this program whose peak memory a case measures.
constexpr std::string_view kChildRun = "--peak-of";
constexpr std::string_view kChildOpens = "open";
constexpr std::string_view kChildSplits = "split";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// A file of the Java corpus repeated, made the first time a case asks for it.
class RepeatedCorpus {
public:
    RepeatedCorpus(std::string source, int copies, std::string path)
        : source_(std::move(source))
        , copies_(copies)
        , path_(std::move(path))
    {
    }

    const std::string& Path()
    {
        if (!made_ && !writeCopies(source_, copies_, path_))
            throw std::runtime_error("cannot write " + path_);
        made_ = true;
        return path_;
    }
    double Bytes() { return static_cast<double>(std::filesystem::file_size(Path())); }

private:
    std::string source_;
    int copies_;
    std::string path_;
    bool made_ = false;
};

PaintWatch* watch = nullptr; // the application's, made in main

// A mean of durations.
class MeanSeconds {
public:
    void Add(double seconds)
    {
        total_ += seconds;
        ++count_;
    }
    double Value() const { return count_ ? total_ / count_ : 0; }

private:
    double total_ = 0;
    int count_ = 0;
};

// Manual timing: only `measured` counts, not what the iteration undoes or
// closes after. `measured` answers whether it did what it measures.
void recordIteration(benchmark::State& state, MeanSeconds& mean, double seconds)
{
    state.SetIterationTime(seconds);
    mean.Add(seconds);
}

template <class Measured>
bool timeIteration(benchmark::State& state, MeanSeconds& mean, Measured measured)
{
    const Clock::time_point start = Clock::now();
    const bool done = measured();
    recordIteration(state, mean, secondsSince(start));
    return done;
}

// The limit beside a case: a read and split of the same file after each of
// the case's iterations, so that both see the machine as loaded as it is.
class BesideLimit {
public:
    explicit BesideLimit(const std::string& path)
        : path_(path)
    {
    }
    void Measure()
    {
        const Clock::time_point start = Clock::now();
        const SplitFile split = readAndSplit(path_);
        limit_.Add(secondsSince(start)); // before it is freed: an open frees nothing either
    }
    void Report(benchmark::State& state, const MeanSeconds& measured) const
    {
        state.counters["limit_ms"] = limit_.Value() * 1e3;
        state.counters["x_limit"] = measured.Value() / limit_.Value();
    }

private:
    const std::string& path_;
    MeanSeconds limit_;
};

void ReadAndSplit(benchmark::State& state, RepeatedCorpus& file)
{
    const std::string& path = file.Path();
    MeanSeconds mean;
    std::size_t lines = 0;
    for (auto _ : state) {
        SplitFile split;
        timeIteration(state, mean, [&] {
            split = readAndSplit(path);
            return true;
        });
        lines = split.lineStarts.size();
    } // freed outside the time: an open frees nothing either
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["MB/s"] = file.Bytes() / 1e6 / mean.Value();
}

// Times what a case measures of one opening of the file (the opening itself, or
// a step after it), keeping the document in `opened`; false when it was not done.
using MeasureOpening = bool (*)(benchmark::State& state, MeanSeconds& mean, const std::string& path, std::unique_ptr<OpenedFile>& opened);

bool timeTheOpening(benchmark::State& state, MeanSeconds& mean, const std::string& path, std::unique_ptr<OpenedFile>& opened)
{
    opened = OpenedFile::OpenAndPaint(*watch, path);
    if (opened)
        recordIteration(state, mean, opened->FirstPaint());
    return opened != nullptr;
}

bool timeTheWholeOpening(benchmark::State& state, MeanSeconds& mean, const std::string& path, std::unique_ptr<OpenedFile>& opened)
{
    opened = OpenedFile::OpenAndPaint(*watch, path);
    if (opened)
        recordIteration(state, mean, opened->WholePaint());
    return opened != nullptr;
}

bool timeCtrlEnd(benchmark::State& state, MeanSeconds& mean, const std::string& path, std::unique_ptr<OpenedFile>& opened)
{
    opened = OpenedFile::OpenAndPaint(*watch, path);
    return opened && timeIteration(state, mean, [&] { return opened->GoToEnd(*watch); });
}

// A fresh opening each iteration, and the limit after it.
void measureOpenings(benchmark::State& state, RepeatedCorpus& file, MeasureOpening measure)
{
    const std::string& path = file.Path();
    MeanSeconds mean;
    BesideLimit limit(path);
    for (auto _ : state) {
        std::unique_ptr<OpenedFile> opened;
        if (!measure(state, mean, path, opened)) {
            state.SkipWithError(kNoPaint);
            return;
        }
        opened.reset();
        limit.Measure();
    }
    limit.Report(state, mean);
}

void OpenToFirstPaint(benchmark::State& state, RepeatedCorpus& file) { measureOpenings(state, file, timeTheOpening); }
void OpenToWholePaint(benchmark::State& state, RepeatedCorpus& file) { measureOpenings(state, file, timeTheWholeOpening); }
void CtrlEndAfterOpen(benchmark::State& state, RepeatedCorpus& file) { measureOpenings(state, file, timeCtrlEnd); }

void PeakMemory(benchmark::State& state, RepeatedCorpus& file)
{
    const std::string& path = file.Path();
    MeanSeconds mean;
    double opened = 0;
    double split = 0;
    for (auto _ : state) {
        timeIteration(state, mean, [&] { return (opened = peakResidentOfChild({ std::string(kChildRun), std::string(kChildOpens), path })) > 0; });
        split = peakResidentOfChild({ std::string(kChildRun), std::string(kChildSplits), path });
    }
    const double size = file.Bytes();
    state.counters["peak_MB"] = opened / 1e6;
    state.counters["peak_per_file"] = opened / size;
    state.counters["limit_peak_MB"] = split / 1e6;
    state.counters["limit_peak_per_file"] = split / size;
}

enum class Line {
    First,
    Last,
};

void modelKey(benchmark::State& state, RepeatedCorpus& file, Line line)
{
    TJavaSyn java;
    EditorModel model;
    model.SetHighLighter(&java);
    model.LoadFromFile(file.Path());
    if (line == Line::Last)
        model.ExecuteCommand(TEditorCommand::ecEditorBottom);
    MeanSeconds mean;
    for (auto _ : state) {
        timeIteration(state, mean, [&] {
            model.TypeChar('x');
            return true;
        });
        model.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
    }
}

void ModelKeyLine1(benchmark::State& state, RepeatedCorpus& file) { modelKey(state, file, Line::First); }
void ModelKeyLastLine(benchmark::State& state, RepeatedCorpus& file) { modelKey(state, file, Line::Last); }

// `change`, up to the end of the repaint that shows it.
bool changeAndPaint(const EditorModel& model, const std::function<void()>& change)
{
    const std::uint64_t before = model.TextRevision();
    return watch->PaintAfter(change, [&](const TCustomEditor&) { return model.TextRevision() != before; });
}

double medianRepaintSeconds(TCustomEditor& editor)
{
    std::vector<double> runs;
    for (int run = 0; run < 9; ++run) {
        const Clock::time_point start = Clock::now();
        watch->PaintAfter([&] { editor.viewport()->update(); }, [](const TCustomEditor&) { return true; });
        runs.push_back(secondsSince(start));
    }
    return median(runs);
}

void keyToRepaint(benchmark::State& state, RepeatedCorpus& file, Line line)
{
    const std::unique_ptr<OpenedFile> opened = OpenedFile::OpenAndPaint(*watch, file.Path());
    if (!opened || (line == Line::Last && !opened->GoToEnd(*watch))) {
        state.SkipWithError(kNoPaint);
        return;
    }
    TCustomEditor& editor = opened->Editor();
    EditorModel& model = editor.Model();
    MeanSeconds mean;
    for (auto _ : state) {
        const bool typed = timeIteration(state, mean, [&] { return changeAndPaint(model, [&] { QTest::keyClick(&editor, Qt::Key_X); }); });
        if (!typed || !changeAndPaint(model, [&] { model.ExecuteCommand(TEditorCommand::ecDeleteLastChar); })) {
            state.SkipWithError(kNoPaint);
            return;
        }
    }
    state.counters["paint_ms"] = medianRepaintSeconds(editor) * 1e3;
}

void KeyToRepaintLine1(benchmark::State& state, RepeatedCorpus& file) { keyToRepaint(state, file, Line::First); }
void KeyToRepaintLastLine(benchmark::State& state, RepeatedCorpus& file) { keyToRepaint(state, file, Line::Last); }

using Case = void (*)(benchmark::State&, RepeatedCorpus&);

struct Registration {
    const char* name;
    Case run;
    int iterations;
    benchmark::TimeUnit unit;
};

// clang-format off
const Registration kHundredMegabyteCases[] = {
    { "ReadAndSplit",     ReadAndSplit,     5, benchmark::kMillisecond },
    { "OpenToFirstPaint", OpenToFirstPaint, 3, benchmark::kMillisecond },
    { "OpenToWholePaint", OpenToWholePaint, 3, benchmark::kMillisecond },
    { "CtrlEndAfterOpen", CtrlEndAfterOpen, 5, benchmark::kMillisecond },
};
const Registration kGigabyteCases[] = {
    { "ReadAndSplit",           ReadAndSplit,         3,    benchmark::kMillisecond },
    { "OpenToFirstPaint",       OpenToFirstPaint,     1,    benchmark::kMillisecond },
    { "OpenToWholePaint",       OpenToWholePaint,     1,    benchmark::kMillisecond },
    { "PeakMemory",             PeakMemory,           1,    benchmark::kMillisecond },
    { "ModelKey/line1",         ModelKeyLine1,        2000, benchmark::kMicrosecond },
    { "ModelKey/lastline",      ModelKeyLastLine,     2000, benchmark::kMicrosecond },
    { "KeyToRepaint/line1",     KeyToRepaintLine1,    50,   benchmark::kMillisecond },
    { "KeyToRepaint/lastline",  KeyToRepaintLastLine, 50,   benchmark::kMillisecond },
};
// clang-format on

void registerCases(std::span<const Registration> cases, const std::string& size, RepeatedCorpus& file)
{
    for (const Registration& registration : cases) {
        const std::string name = std::string(registration.name) + "/" + size;
        benchmark::RegisterBenchmark(name.c_str(),
            [&file, run = registration.run](benchmark::State& state) {
                try {
                    run(state, file);
                } catch (const std::exception& error) {
                    state.SkipWithError(error.what());
                }
            })
            ->UseManualTime()
            ->Iterations(registration.iterations)
            ->Unit(registration.unit);
    }
}

// What a child run measures: the opening of the file to its end, or the limit.
[[noreturn]] void runChild(int argc, char** argv)
{
    const std::string_view what = argv[2];
    const std::string path = argv[3];
    if (what == kChildSplits)
        endReportingPeak(!readAndSplit(path).lineStarts.empty());
    QApplication app(argc, argv);
    PaintWatch paints;
    const std::unique_ptr<OpenedFile> opened = OpenedFile::OpenAndPaint(paints, path);
    endReportingPeak(opened && opened->GoToEnd(paints)); // without closing: the peak has been reached
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 4 && argv[1] == kChildRun)
        runChild(argc, argv);
    QTemporaryDir config; // the placement, the recent files and the journals go here, not into the user's own
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    setenv("XDG_STATE_HOME", config.path().toLocal8Bit().constData(), 1);
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    PaintWatch paints;
    watch = &paints;
    const std::string java = corpusDir(argc, argv) + "/java.java";
    if (!std::filesystem::exists(java)) {
        std::fprintf(stderr, "cannot read %s: run scripts/make-corpus corpus first\n", java.c_str());
        return 1;
    }
    ScratchFolder scratch;
    RepeatedCorpus hundredMegabytes(java, 2, scratch.File("java2x.java"));
    RepeatedCorpus gigabyte(java, 20, scratch.File("java20x.java"));
    registerCases(kHundredMegabyteCases, "100mb", hundredMegabytes);
    if (scratch.FreeBytes() >= kFreeBytesForGigabyte)
        registerCases(kGigabyteCases, "1gb", gigabyte);
    else
        std::fprintf(stderr, "less than 3 GB free in %s: the 1 GB cases are left out\n", std::filesystem::temp_directory_path().c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
