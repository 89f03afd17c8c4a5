// The editor widget on the 100 MB Java file, offscreen:
//   PaintWindow       paint a window of 60 lines by 160 columns, at 16 places in the file,
//                     read as Windows-1252
//   PaintWindowLineNumbers  the same with line numbers in the gutter
//   PaintWindowUtf8   the same on UTF-8 lines of that Java with a third of the
//                     letters accented and some words in CJK
//   KeyToRepaint      a typed character on line 1, up to the end of its repaint
//   EditorBottomPaint Ctrl+End from the top and the repaint of the last screen
// and on one line of 100 MB of Java, the caret at its end:
//   LongLineScan      for scale: one pass of the Java scanner over the line,
//                     token by token as painting asks for them
//   LongLineStatePass for scale: the scanner's own pass to the line's end state
//   LongLineKey       a typed character, up to the end of its repaint
//   LongLineModelKey  for scale: the same on the model alone, without a widget
//   LongLineBlink     the repaint of a caret blink
//   LongLineSideways  a scroll by a screen to the left and its repaint
// Usage: bench_widget [CORPUS_DIR] [benchmark flags].

#include "BenchFiles.h"
#include "CustomEditor.h"
#include "JavaSyn.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

constexpr int kLines = 60;
constexpr int kColumns = 160;

struct LoadedEditor {
    TJavaSyn java;
    TCustomEditor editor;

    explicit LoadedEditor(const std::string& path, bool lineNumbers = false)
    {
        editor.Model().SetHighLighter(&java);
        editor.Model().LoadFromFile(path);
        editor.SetLineNumbers(lineNumbers);
        // A viewport of exactly kLines by kColumns cells besides the gutter.
        const QSize cells(editor.Cells().Width() * kColumns, editor.Cells().Height() * kLines);
        const QSize frame = editor.size() - editor.viewport()->size();
        editor.resize(cells + frame + QSize(editor.CellOrigin({ 0, 0 }).x(), 0));
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            throw std::runtime_error("the editor window was never shown");
        editor.setFocus();
        QApplication::processEvents();
    }
};

std::string bigFile;
std::string oneLineFile;

struct LongLineEditor : LoadedEditor {
    LongLineEditor()
        : LoadedEditor(oneLineFile)
    {
        editor.Model().ExecuteCommand(TEditorCommand::ecLineEnd);
        editor.viewport()->repaint();
    }
};

std::string utf8File;

// The first lines of the Java file with every vowel accented and "the" and
// "of" in CJK: as dense as the Java file, a third of its letters not ASCII.
std::string makeUtf8File(const std::string& source)
{
    std::string path = (std::filesystem::temp_directory_path() / "bench_widget_utf8.java").string();
    // clang-format off
    const std::pair<std::string_view, std::string_view> swaps[] = {
        { "the", "\u4E2D\u6587" }, { "of", "\u65E5" }, { "a", "\u00E4" }, { "e", "\u00E9" }, { "i", "\u00EF" }, { "o", "\u00F6" }, { "u", "\u00FC" },
    };
    // clang-format on
    std::ifstream in(source, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    std::string line;
    for (int count = 0; count < 20000 && std::getline(in, line); ++count) {
        for (const auto& [from, to] : swaps) {
            for (std::size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size()))
                line.replace(at, from.size(), to);
        }
        out << line << '\n';
    }
    return path;
}

void PaintWindow(benchmark::State& state, const std::string* path, Encoding encoding, bool lineNumbers)
{
    LoadedEditor loaded(*path, lineNumbers);
    TCustomEditor& editor = loaded.editor;
    editor.Model().SetEncoding(encoding);
    QImage image(editor.viewport()->size(), QImage::Format_RGB32);
    const int count = editor.Model().Lines().Count();
    int place = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.Model().SetTopLine(static_cast<int>(static_cast<long long>(count - kLines) * (place++ % 16) / 15));
        state.ResumeTiming();
        editor.viewport()->render(&image);
    }
    const int wholeLines = editor.viewport()->height() / editor.Cells().Height();
    state.counters["lines"] = wholeLines;
}

void KeyToRepaint(benchmark::State& state)
{
    LoadedEditor loaded(bigFile);
    TCustomEditor& editor = loaded.editor;
    for (auto _ : state) {
        QTest::keyClick(&editor, Qt::Key_X);
        editor.viewport()->repaint();
        state.PauseTiming(); // line 1 as it was
        editor.Model().ExecuteCommand(TEditorCommand::ecDeleteLastChar);
        editor.viewport()->repaint();
        state.ResumeTiming();
    }
}

void EditorBottomPaint(benchmark::State& state)
{
    LoadedEditor loaded(bigFile);
    TCustomEditor& editor = loaded.editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.Model().ExecuteCommand(TEditorCommand::ecEditorTop);
        editor.viewport()->repaint();
        state.ResumeTiming();
        QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
        editor.viewport()->repaint();
    }
}

void LongLineScan(benchmark::State& state)
{
    LongLineEditor loaded;
    const LineBuffer& lines = loaded.editor.Model().Lines();
    TCustomHighlighter& java = loaded.java;
    for (auto _ : state) {
        java.SetRangeState(lines.StartState(0));
        int length = 0;
        for (java.BeginLine(lines.CStr(0), 0); !java.AtLineEnd(); java.NextToken())
            length += java.TokenLength();
        benchmark::DoNotOptimize(length);
    }
    state.counters["MB"] = static_cast<double>(lines.Line(0).size()) / 1e6;
}

void LongLineStatePass(benchmark::State& state)
{
    LongLineEditor loaded;
    const LineBuffer& lines = loaded.editor.Model().Lines();
    TJavaSyn& java = loaded.java;
    for (auto _ : state) {
        java.SetRangeState(lines.StartState(0));
        java.BeginLine(lines.CStr(0), 0);
        java.ScanToLineEnd();
    }
}

void LongLineKey(benchmark::State& state)
{
    LongLineEditor loaded;
    TCustomEditor& editor = loaded.editor;
    for (auto _ : state) {
        QTest::keyClick(&editor, Qt::Key_X);
        editor.viewport()->repaint();
        state.PauseTiming();
        editor.Model().ExecuteCommand(TEditorCommand::ecDeleteLastChar);
        editor.viewport()->repaint();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakResidentBytes() / 1e6;
}

void LongLineModelKey(benchmark::State& state)
{
    TJavaSyn java;
    EditorModel model;
    model.SetHighLighter(&java);
    model.LoadFromFile(oneLineFile);
    model.ExecuteCommand(TEditorCommand::ecLineEnd);
    for (auto _ : state) {
        model.ExecuteCommand(TEditorCommand::ecChar, 'x');
        state.PauseTiming();
        model.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
        state.ResumeTiming();
    }
}

// What the caret timer asks for: its cell, found and repainted.
void LongLineBlink(benchmark::State& state)
{
    LongLineEditor loaded;
    TCustomEditor& editor = loaded.editor;
    const QSize cell(editor.Cells().Width(), editor.Cells().Height());
    for (auto _ : state)
        editor.viewport()->repaint(QRect(editor.CellOrigin(editor.Model().Caret()), cell));
}

void LongLineSideways(benchmark::State& state)
{
    LongLineEditor loaded;
    TCustomEditor& editor = loaded.editor;
    QScrollBar* bar = editor.horizontalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() - kColumns);
        editor.viewport()->repaint();
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    bigFile = makeBigFile(corpusDir(argc, argv));
    if (bigFile.empty()) {
        std::fprintf(stderr, "cannot read the Java corpus: run scripts/make-corpus corpus first\n");
        return 1;
    }
    utf8File = makeUtf8File(bigFile);
    benchmark::RegisterBenchmark("PaintWindow", PaintWindow, &bigFile, Encoding::Windows1252, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaintWindowLineNumbers", PaintWindow, &bigFile, Encoding::Windows1252, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaintWindowUtf8", PaintWindow, &utf8File, Encoding::Utf8, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("KeyToRepaint", KeyToRepaint)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EditorBottomPaint", EditorBottomPaint)->Unit(benchmark::kMillisecond);
    oneLineFile = makeOneLineFile();
    benchmark::RegisterBenchmark("LongLineScan", LongLineScan)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LongLineStatePass", LongLineStatePass)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LongLineKey", LongLineKey)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LongLineModelKey", LongLineModelKey)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LongLineBlink", LongLineBlink)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LongLineSideways", LongLineSideways)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(bigFile);
    std::filesystem::remove(utf8File);
    std::filesystem::remove(oneLineFile);
}
