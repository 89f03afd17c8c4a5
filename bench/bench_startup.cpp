// Start-up to the first painted document: the main window created and shown,
// then one 50 MB file of the corpus opened as the command line opens it, up to
// the end of the first paint of its editor. Offscreen.
//   FirstPaint/java, /html, /perl
//   FirstPaint/java2x   the 100 MB Java file of the editor benchmarks
// Usage: bench_startup [CORPUS_DIR] [benchmark flags].

#include "BenchFiles.h"
#include "CustomEditor.h"
#include "edf.h"
#include "mainf.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kAllFormats = 4;

// Stops the event loop when the watched widget has painted.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

void StartAndPaint(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        TMainForm main;
        main.show();
        main.OpenFiles({ QString::fromStdString(path) }, kAllFormats);
        FirstPaint watcher;
        main.ActiveDocument()->edit_hl->viewport()->installEventFilter(&watcher);
        QApplication::exec();
        state.PauseTiming(); // closing is not part of starting
        main.ActiveDocument()->edit_hl->Model().SetDirtyFlag(false);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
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
        benchmark::RegisterBenchmark((std::string("FirstPaint/") + file).c_str(), StartAndPaint, path)->Unit(benchmark::kMillisecond)->Iterations(5);
    }
    const std::string big = makeBigFile(dir);
    benchmark::RegisterBenchmark("FirstPaint/java2x", StartAndPaint, big)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove(big);
    benchmark::Shutdown();
}
