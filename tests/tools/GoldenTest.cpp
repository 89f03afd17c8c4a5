// The sample files against their reviewed token dumps in tests/golden/. On a
// difference the test shows the first differing line as expected and as
// scanned, and writes the new dump beside the reference as .new, for review;
// references are never rewritten.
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

constexpr const char* kDumpEnd = "(end of the dump)";

// Where `actual` first differs from `expected`: the line's number and both
// lines, or nothing when the two agree.
std::string firstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream x(expected), y(actual);
    std::string e, a;
    for (int line = 1;; ++line) {
        const bool moreExpected = static_cast<bool>(std::getline(x, e)), moreActual = static_cast<bool>(std::getline(y, a));
        if (!moreExpected && !moreActual)
            return {};
        if (moreExpected != moreActual || e != a)
            return std::to_string(line) + ": differs\n  expected: " + (moreExpected ? e : kDumpEnd) + "\n  actual:   " + (moreActual ? a : kDumpEnd);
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
        if (const std::string difference = firstDifference(expected, actual); !difference.empty()) {
            std::ofstream(golden.string() + ".new", std::ios::binary) << actual;
            ADD_FAILURE() << golden.string() << ":" << difference << "\nThe new dump is in " << golden.string() << ".new";
        }

        const fs::path crlf = fs::temp_directory_path() / ("tintpad-crlf-" + std::string(s.file));
        std::ofstream(crlf, std::ios::binary) << withCrLf(readFile(input));
        EXPECT_EQ(dump(s.language, crlf), actual) << s.file << " with CR LF";
        fs::remove(crlf);
    }
}

// The failure names the line and shows it both ways, so that a change in a
// scanner can be judged from the test's output alone.
TEST(Golden, AMismatchShowsTheExpectedAndTheActualLine)
{
    const struct {
        const char* expected;
        const char* actual;
        std::string shown;
    } cases[] = {
        { "a\nb\nc\n", "a\nb\nc\n", "" },
        { "a\nb\nc\n", "a\nB\nc\n", "2: differs\n  expected: b\n  actual:   B" },
        { "a\nb\n", "a\n", "2: differs\n  expected: b\n  actual:   (end of the dump)" },
        { "a\n", "a\nb\n", "2: differs\n  expected: (end of the dump)\n  actual:   b" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstDifference(c.expected, c.actual), c.shown) << c.expected << "against\n"
                                                                  << c.actual;
}

} // namespace
