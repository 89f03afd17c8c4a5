#include "BenchFiles.h"

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

std::string corpusDir(int argc, char** argv)
{
    const char* fromEnvironment = std::getenv("TINTPAD_CORPUS_DIR");
    return argc > 1 ? argv[1] : fromEnvironment ? fromEnvironment : "corpus";
}

std::string makeBigFile(const std::string& dir)
{
    const std::string source = dir + "/java.java";
    if (!std::filesystem::exists(source))
        return {};
    const std::string path = (std::filesystem::temp_directory_path() / "tintpad-bench-100mb.java").string();
    std::ofstream out(path, std::ios::binary);
    for (int copy = 0; copy < 2; ++copy) {
        std::ifstream in(source, std::ios::binary);
        out << in.rdbuf();
    }
    return path;
}

double peakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}
