// The sample files against their reviewed token dumps in tests/golden/. On a
// difference the test names the first differing line and writes the new dump
// beside the reference as .new, for review; references are never rewritten.
// The same file with CR LF line breaks must give the same dump.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::string dump(const std::string& language, const fs::path& file)
{
    const fs::path out = fs::temp_directory_path() / ("tintpad-golden-" + std::to_string(::getpid()));
    const std::string command = std::string(TINTPAD_SCAN) + " --lang " + language + " '" + file.string() + "' >" + out.string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string text = readFile(out);
    fs::remove(out);
    return text;
}

int firstDifferentLine(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string p, q;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(x, p)), alsoMore = static_cast<bool>(std::getline(y, q));
        if (!more && !alsoMore)
            return 0;
        if (more != alsoMore || p != q)
            return line;
    }
}

std::string withCrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

TEST(Golden, SamplesScanAsReviewed)
{
    const struct {
        const char* file;
        const char* language;
    } samples[] = { { "sample.html", "html" }, { "Sample.java", "java" }, { "sample.pl", "perl" } };
    for (const auto& s : samples) {
        const fs::path input = fs::path(TINTPAD_SOURCE_DIR) / "resources/samples" / s.file;
        const fs::path golden = fs::path(TINTPAD_SOURCE_DIR) / "tests/golden" / (std::string(s.file) + ".jsonl");
        const std::string expected = readFile(golden);
        const std::string actual = dump(s.language, input);
        if (const int line = firstDifferentLine(expected, actual)) {
            std::ofstream(golden.string() + ".new", std::ios::binary) << actual;
            ADD_FAILURE() << golden.string() << ":" << line << ": differs; the new dump is in " << golden.string() << ".new";
        }

        const fs::path crlf = fs::temp_directory_path() / ("tintpad-crlf-" + std::string(s.file));
        std::ofstream(crlf, std::ios::binary) << withCrLf(readFile(input));
        EXPECT_EQ(dump(s.language, crlf), actual) << s.file << " with CR LF";
        fs::remove(crlf);
    }
}

} // namespace
