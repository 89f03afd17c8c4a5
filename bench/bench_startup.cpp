// Start-up to the first painted document: the main window created and shown,
// then one 50 MB file of the corpus opened as the command line opens it, up to
// the end of the first paint of its editor that shows the file's text (a
// large file's first lines, painted while the rest is read), with whole_ms,
// the time up to the paint of the whole text, beside it. Offscreen.
//   FirstPaint/java, /html, /perl
//   FirstPaint/java2x   the 100 MB Java file of the editor benchmarks
// Usage: bench_startup [CORPUS_DIR] [benchmark flags].

#include "BenchFiles.h"
#include "OpenedFile.h"
#include "PaintWatch.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

void StartAndPaint(benchmark::State& state, const std::string& path)
{
    PaintWatch watch;
    double whole = 0;
    for (auto _ : state) {
        const std::unique_ptr<OpenedFile> opened = OpenedFile::OpenAndPaint(watch, path);
        if (!opened) {
            state.SkipWithError("the file was not opened and painted");
            return;
        }
        state.SetIterationTime(opened->FirstPaint());
        whole += opened->WholePaint();
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["whole_ms"] = whole * 1e3 / static_cast<double>(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir config; // the placement and the journals go here, not into the user's own
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    setenv("XDG_STATE_HOME", config.path().toLocal8Bit().constData(), 1);
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    const std::string dir = corpusDir(argc, argv);
    for (const char* file : { "java.java", "html.html", "perl.pl" }) {
        const std::string path = dir + "/" + file;
        if (!std::filesystem::exists(path)) {
            std::fprintf(stderr, "cannot read %s: run scripts/make-corpus corpus first\n", path.c_str());
            return 1;
        }
        benchmark::RegisterBenchmark((std::string("FirstPaint/") + file).c_str(), StartAndPaint, path)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
    }
    const std::string big = makeBigFile(dir);
    benchmark::RegisterBenchmark("FirstPaint/java2x", StartAndPaint, big)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove(big);
    benchmark::Shutdown();
}
