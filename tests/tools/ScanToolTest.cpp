// tintpad-scan as a user runs it: arguments, input and output, exit status.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class ScanTool : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tintpad-scan-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Runs the tool with `arguments` (shell words) and `input` on standard input.
    ToolRun run(const std::string& arguments, const std::string& input = "")
    {
        const fs::path in = write("stdin", input), out = dir_ / "stdout", err = dir_ / "stderr";
        const std::string command = std::string(TINTPAD_SCAN) + " " + arguments + " <" + in.string() + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err) };
    }

    fs::path dir_;
};

TEST_F(ScanTool, DumpsOneJsonObjectPerLineWithStatesCarried)
{
    const ToolRun r = run("--lang html", "<a\r\nhref=1>x\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
        "{\"line\":0,\"start\":5,\"end\":4,\"tokens\":[[0,\"Symbol\",\"<\"],[1,\"Key\",\"a\"]]}\n"
        "{\"line\":1,\"start\":4,\"end\":5,\"tokens\":[[0,\"Identifier\",\"href\"],[4,\"Symbol\",\"=\"],[5,\"Value\",\"1\"],"
        "[6,\"Symbol\",\">\"],[7,\"Text\",\"x\"]]}\n");
}

TEST_F(ScanTool, SplitsAtEveryLineBreakAndWritesBytesAsTheirCharacters)
{
    const fs::path file = write("bytes.pl", std::string("\"\xe9\x01\\\"\rq\0w\n", 10));
    const ToolRun r = run("--lang perl " + file.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
        "{\"line\":0,\"start\":0,\"end\":0,\"tokens\":[[0,\"String\",\"\\\"\xc3\xa9\\u0001\\\\\\\"\"]]}\n"
        "{\"line\":1,\"start\":0,\"end\":0,\"tokens\":[[0,\"Key\",\"q\"]]}\n");
}

TEST_F(ScanTool, AnEmptyInputIsOneEmptyLine)
{
    const ToolRun r = run("--lang java -");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "{\"line\":0,\"start\":3,\"end\":3,\"tokens\":[]}\n");
}

TEST_F(ScanTool, PrintsTheAttributesAsConstructed)
{
    const ToolRun r = run("--lang html --attributes");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("[{\"name\":\"Asp\",\"background\":65535,\"foreground\":0,\"style\":0},"
                                  "{\"name\":\"Comment\",\"background\":-2147483643,\"foreground\":-2147483640,\"style\":0},"))
        << r.out;
    EXPECT_TRUE(r.out.ends_with("{\"name\":\"Value\",\"background\":-2147483643,\"foreground\":16744448,\"style\":0}]\n")) << r.out;
}

TEST_F(ScanTool, RefusesWrongArgumentsWithUsageAndStatusTwo)
{
    for (const char* arguments : { "", "--lang", "--lang cobol", "x.pl", "--lang perl a b", "--lang perl --bogus",
             "--lang perl --attributes x.pl" }) {
        const ToolRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_TRUE(r.err.starts_with("usage: tintpad-scan")) << arguments;
        EXPECT_EQ(r.out, "") << arguments;
    }
}

TEST_F(ScanTool, NamesAFileItCannotReadAndExitsWithOne)
{
    for (const std::string& file : { (dir_ / "missing.pl").string(), dir_.string() }) {
        const ToolRun r = run("--lang perl " + file);
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
