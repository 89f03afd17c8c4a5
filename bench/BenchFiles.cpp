/*
 * Finds the corpus, writes large inputs under the temporary folder, and reads or resets this
 * process's peak memory. The two 100 MB inputs have fixed names, so a later run overwrites them,
 * while a scratch folder gets a new name each time. A missing corpus file or a folder that cannot
 * be made gives an empty string.
 */
#include "BenchFiles.h"

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

std::string corpusDir(int argc, char** argv)
{
    if (argc > 1)
        return argv[1];
    const char* fromEnvironment = std::getenv("TINTPAD_CORPUS_DIR");
    return fromEnvironment ? fromEnvironment : "corpus";
}

std::string makeBigFile(const std::string& dir)
{
    const std::string source = dir + "/java.java";
    if (!std::filesystem::exists(source))
        return {};
    std::string path = (std::filesystem::temp_directory_path() / "tintpad-bench-100mb.java").string();
    std::ofstream out(path, std::ios::binary);
    for (int copy = 0; copy < 2; ++copy) {
        std::ifstream in(source, std::ios::binary);
        out << in.rdbuf();
    }
    return path;
}

bool writeCopies(const std::string& source, int copies, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    for (int copy = 0; copy < copies; ++copy) {
        std::ifstream in(source, std::ios::binary);
        // The source is opened afresh for each copy, so each starts at its first byte. Inserting
        // an empty buffer sets the stream's fail bit, so an empty source gives false too.
        if (!in || !(out << in.rdbuf()))
            return false;
    }
    // Flushed before the answer, so that a write error still held back by the buffer counts.
    return static_cast<bool>(out.flush());
}

std::string makeOneLineFile()
{
    const std::string_view statements = "public static int sum(final int[] values) { int total = 0; "
                                        "for (int v : values) { total += v * 0x1F; } /* wrapped */ "
                                        "String s = \"total: \" + total; char c = 'x'; return total; } ";
    std::string path = (std::filesystem::temp_directory_path() / "tintpad-bench-one-line.java").string();
    std::ofstream out(path, std::ios::binary);
    // Statements are written whole, so the file ends at or just past 100,000,000 bytes.
    for (std::size_t size = 0; size < 100'000'000; size += statements.size())
        out << statements;
    return path;
}

std::string makeScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tintpad-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the folder's real name.
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

double peakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// On Linux, writing 5 here sets the peak back to the present resident size; the temporary stream
// writes it out as it closes.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }
