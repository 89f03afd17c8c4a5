// tintpad-scan as a user runs it: arguments, input and output, exit status.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Keeps what one run of the tool left behind: exit status and both output streams, byte for byte.
// The fixture below gives a test its own directory, has the shell run the real binary with its
// streams redirected to files there, and reads those files back into this struct. One test must
// read output while the input is still open, so it starts the tool itself with fork and pipes.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path)
{
    // A file that cannot be opened reads as empty; stateOfTool relies on this for a process that
    // has no entry in /proc.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class ScanTool : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("tintpad-scan-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& bytes)
    {
        fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Runs the tool with `arguments` (shell words) and `input` on standard input.
    ToolRun run(const std::string& arguments, const std::string& input = "")
    {
        const fs::path in = write("stdin", input), out = dir_ / "stdout", err = dir_ / "stderr";
        // Standard input is redirected even when a test passes none, so the tool meets an empty
        // file instead of waiting for a terminal.
        const std::string command = std::string(TINTPAD_SCAN) + " " + arguments + " <" + in.string() + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        // std::system gives a wait status: an exit with 2 arrives as 512, and WEXITSTATUS makes it
        // 2 again.
        return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err) };
    }

    // `source | tool | sink`, where `tool` is a shell fragment that runs the tool:
    // the tool's status and standard error, and the sink's output.
    ToolRun runPipeline(const std::string& source, const std::string& tool, const std::string& sink = "cat")
    {
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr", status = dir_ / "status";
        // A pipeline's own status is that of its last command, the sink, so the braces save the
        // tool's status to a file. The redirection of standard error binds to the last command of
        // `tool`.
        const std::string command = source + " | { " + tool + " 2>" + err.string() + "; echo $? >" + status.string() + "; } | " + sink + " >"
            + out.string();
        std::system(command.c_str());
        return { std::stoi(readFile(status)), readFile(out), readFile(err) };
    }

    fs::path dir_;
};

// The tool with `arguments`, its address space limited to 48 MB: enough for
// lines of a few megabytes, not for the inputs below.
std::string limited(const std::string& arguments)
{
    return "prlimit --as=48000000 " + std::string(TINTPAD_SCAN) + " " + arguments;
}

// The address sanitizer reserves terabytes of address space for its shadow.
bool canLimitMemory()
{
#ifdef __SANITIZE_ADDRESS__
    return false;
#else
    return true;
#endif
}

// 96 MB: 1536 lines of 65535 letters.
constexpr const char* kManyLongLines = "yes \"$(head -c 65535 /dev/zero | tr '\\0' a)\" | head -n 1536";
// 4 MB in one line of two million words: far more memory as tokens than as bytes.
constexpr const char* kOneLineOfWords = "yes 'a ' | head -n 2000000 | tr -d '\\n'";
// 100 MB in one line.
constexpr const char* kOneHugeLine = "head -c 100000000 /dev/zero | tr '\\0' a";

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
    // The explicit length keeps the zero byte and what follows it; from the literal alone the
    // string would end before the zero.
    const fs::path file = write("bytes.pl", std::string("\"\xe9\x01\\\"\rq\0w\n", 10));
    const ToolRun r = run("--lang perl " + file.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
        "{\"line\":0,\"start\":0,\"end\":0,\"tokens\":[[0,\"String\",\"\\\"\xc3\xa9\\u0001\\\\\\\"\"]]}\n"
        "{\"line\":1,\"start\":0,\"end\":0,\"tokens\":[[0,\"Key\",\"q\"]]}\n");
}

TEST_F(ScanTool, SplitsAlikeWhereALineBreakMeetsTheEndOfARead)
{
    // Reads of a file come in 64 KiB: the first ends after the letters.
    const std::string letters(65535, 'a');
    // After 65535 letters the break's first character is byte 65536, the last of the first read,
    // and its second opens the next read. A CR LF cut in two there is still one break (2 lines),
    // while CR CR and LF CR are two (3 lines).
    const struct {
        const char* breaks;
        int lines;
    } cases[] = { { "\r\n", 2 }, { "\r", 2 }, { "\n", 2 }, { "\r\r", 3 }, { "\r\n\n", 3 }, { "\n\r", 3 } };
    for (const auto& c : cases) {
        const fs::path file = write("breaks.java", letters + c.breaks + "q");
        const ToolRun r = run("--lang java " + file.string());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), c.lines) << testing::PrintToString(c.breaks);
        EXPECT_TRUE(r.out.ends_with("{\"line\":" + std::to_string(c.lines - 1) + ",\"start\":3,\"end\":3,\"tokens\":[[0,\"Identifier\",\"q\"]]}\n"))
            << testing::PrintToString(c.breaks);
    }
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
    // Status 2 sets wrong usage apart from the 1 of a failed read or write.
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
    // Linux lets a directory be opened for reading and fails the read itself, so the two cases
    // fail at different steps.
    for (const std::string& file : { (dir_ / "missing.pl").string(), dir_.string() }) {
        const ToolRun r = run("--lang perl " + file);
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(ScanTool, NeedsMemoryForTheLongestLineOnlyNotForTheInputOrItsTokens)
{
    if (!canLimitMemory())
        GTEST_SKIP() << "no address-space limit under the address sanitizer";
    // Two million words under 48 MB leave 24 bytes a word, so the tokens of a line cannot pile up
    // until its end.
    const struct {
        const char* source;
        const char* lines;
    } inputs[] = { { kManyLongLines, "1536\n" }, { kOneLineOfWords, "1\n" } };
    for (const auto& input : inputs) {
        const ToolRun r = runPipeline(input.source, limited("--lang java"), "wc -l");
        EXPECT_EQ(r.status, 0) << input.source << ": " << r.err;
        EXPECT_EQ(r.out, input.lines) << input.source;
    }
}

TEST_F(ScanTool, SaysSoWhenALineDoesNotFitInMemoryAfterWritingTheLinesBefore)
{
    if (!canLimitMemory())
        GTEST_SKIP() << "no address-space limit under the address sanitizer";
    const struct {
        std::string source;
        const char* arguments;
        const char* message;
        const char* out;
    } inputs[] = {
        { kOneHugeLine, "--lang java", "tintpad-scan: cannot scan standard input: out of memory at line 1\n", "" },
        { std::string("{ echo x; ") + kOneHugeLine + "; }", "--lang java", "tintpad-scan: cannot scan standard input: out of memory at line 2\n",
            "{\"line\":0,\"start\":3,\"end\":3,\"tokens\":[[0,\"Identifier\",\"x\"]]}\n" },
        { "true", "--lang perl /dev/zero", "tintpad-scan: cannot scan /dev/zero: out of memory at line 1\n", "" },
    };
    for (const auto& input : inputs) {
        const ToolRun r = runPipeline(input.source, limited(input.arguments));
        EXPECT_EQ(r.status, 1) << input.source;
        EXPECT_EQ(r.err, input.message);
        EXPECT_EQ(r.out, input.out);
    }
}

TEST_F(ScanTool, WritesLinesOfAnEndlessInputAsTheyComeAndSaysWhenTheReaderHasGone)
{
    if (!canLimitMemory())
        GTEST_SKIP() << "no address-space limit under the address sanitizer";
    // head leaves after two lines, which closes the pipe. By default the next write would kill the
    // tool with SIGPIPE and no message; status 1 and the text below need the write to fail with an
    // error instead.
    const ToolRun r = runPipeline("yes", limited("--lang perl"), "head -n 2");
    EXPECT_EQ(r.out,
        "{\"line\":0,\"start\":0,\"end\":0,\"tokens\":[[0,\"Identifier\",\"y\"]]}\n"
        "{\"line\":1,\"start\":0,\"end\":0,\"tokens\":[[0,\"Identifier\",\"y\"]]}\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tintpad-scan: cannot write the tokens of standard input: Broken pipe\n");
}

// The state letter of process `pid` ('R', 'S', 'Z', ...) once it runs the tool;
// '?' before.
char stateOfTool(pid_t pid)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    if (readFile(proc + "/comm") != "tintpad-scan\n")
        return '?';
    const std::string stat = readFile(proc + "/stat");
    // A name may itself hold a parenthesis, so the last one counts: in `42 (tintpad-scan) S 1` it
    // is at 16 and the state at 18.
    const auto name = stat.rfind(')');
    return name != std::string::npos && name + 2 < stat.size() ? stat[name + 2] : '?';
}

TEST_F(ScanTool, WritesWhatItHasScannedBeforeWaitingForMoreInput)
{
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::write(in[1], "y\n", 2), 2);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        // Closing in[1] here matters most: a child holding a write end of its own input would
        // never see that input end, and waitpid would not return.
        for (int fd : { in[0], in[1], out[0], out[1] })
            ::close(fd);
        ::execl(TINTPAD_SCAN, TINTPAD_SCAN, "--lang", "perl", nullptr);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // With room on its output and input still open, the tool sleeps only in a read.
    char state;
    while ((state = stateOfTool(child)) != 'S' && state != 'Z')
        ::sched_yield();
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    char bytes[256];
    // If the tool slept without writing, this non-blocking read returns -1 at once, max makes that
    // an empty string, and the comparison fails where a blocking read would hang.
    const ssize_t n = ::read(out[0], bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(std::max<ssize_t>(n, 0))),
        "{\"line\":0,\"start\":0,\"end\":0,\"tokens\":[[0,\"Identifier\",\"y\"]]}\n");

    ::close(in[1]);
    int status = -1;
    ::waitpid(child, &status, 0);
    ::close(out[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(ScanTool, SaysSoWhenItCannotWrite)
{
    const fs::path file = write("a.pl", "print 1;\n");
    const struct {
        std::string arguments;
        std::string message;
    } runs[] = {
        { "--lang perl " + file.string(), "tintpad-scan: cannot write the tokens of " + file.string() + ": No space left on device\n" },
        { "--lang perl --attributes", "tintpad-scan: cannot write the attributes: No space left on device\n" },
    };
    for (const auto& run : runs) {
        // The redirection to /dev/full, where writes fail for lack of space, replaces the pipe to
        // the sink; standard error still goes to its file.
        const ToolRun r = runPipeline("true", std::string(TINTPAD_SCAN) + " " + run.arguments + " >/dev/full");
        EXPECT_EQ(r.status, 1) << run.arguments;
        EXPECT_EQ(r.err, run.message);
    }
}

} // namespace
