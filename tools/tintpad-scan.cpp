// tintpad-scan: the tokens of a file as the editor's highlighters cut them, one
// JSON object per line, or the attributes of a highlighter as constructed.

#include "Languages.h"
#include "LineReader.h"
#include "Output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage = "usage: tintpad-scan --lang html|java|perl [FILE]\n"
                               "       tintpad-scan --lang html|java|perl --attributes\n"
                               "Prints the tokens of FILE (or of standard input), one JSON object per line,\n"
                               "or the highlighter's attributes as one JSON array.\n";
constexpr const char* kCannotRead = "tintpad-scan: cannot read %s: %s\n";
constexpr const char* kCannotWrite = "tintpad-scan: cannot write the tokens of %s: %s\n";
constexpr const char* kCannotWriteAttributes = "tintpad-scan: cannot write the attributes: %s\n";
constexpr const char* kLineTooLong = "tintpad-scan: cannot scan %s: line %llu is longer than %zu bytes\n";
constexpr const char* kOutOfMemory = "tintpad-scan: cannot scan %s: out of memory at line %llu\n";

// The scanners count positions in int.
constexpr std::size_t kLongestLine = std::numeric_limits<int>::max();

struct Options {
    std::string language;
    bool attributes = false;
    std::optional<std::string> file;
};

std::optional<Options> parseArguments(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lang" && i + 1 < argc)
            options.language = argv[++i];
        else if (arg.starts_with("--lang="))
            options.language = arg.substr(7);
        else if (arg == "--attributes")
            options.attributes = true;
        else if ((arg == "-" || !arg.starts_with("-")) && !options.file)
            options.file = arg;
        else
            return std::nullopt;
    }
    if (options.language.empty() || (options.attributes && options.file))
        return std::nullopt;
    return options;
}

// Each byte as the character with the same code, JSON-escaped.
void appendEscaped(std::string& out, std::string_view bytes)
{
    static constexpr char hex[] = "0123456789abcdef";
    for (unsigned char c : bytes) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else { // U+0080 .. U+00FF in UTF-8
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    }
}

// A JSON string, escaped in slices so that the output buffer stays bounded
// however long the text.
void writeJsonString(Output& out, std::string_view bytes)
{
    out.text() += '"';
    for (std::size_t at = 0; at < bytes.size(); at += Output::kFlushAt) {
        appendEscaped(out.text(), bytes.substr(at, Output::kFlushAt));
        out.flushIfFull();
    }
    out.text() += '"';
}

void printAttributes(const TCustomHighlighter& h, Output& out)
{
    out.text() += '[';
    for (int i = 0; i < h.AttributeCount(); ++i) {
        const THighlightAttributes& a = *h.AttributeAt(i);
        out.text() += i ? ",{\"name\":" : "{\"name\":";
        writeJsonString(out, a.DisplayName());
        out.text() += ",\"background\":" + std::to_string(a.Background());
        out.text() += ",\"foreground\":" + std::to_string(a.Foreground());
        out.text() += ",\"style\":" + std::to_string(a.Style().Bits()) + "}";
    }
    out.text() += "]\n";
}

// Scans every line as the editor carries range states and writes its tokens.
// The end state comes before the tokens in a line's object: a first pass finds
// it, so that the second can write the tokens as it cuts them. Scanning is pure,
// so both passes cut alike.
void printTokens(TCustomHighlighter& h, LineReader& lines, Output& out)
{
    h.ResetRangeState();
    std::uintptr_t state = h.GetRangeState();
    std::string line; // NUL-terminated; a NUL inside ends the line for the scanner
    while (lines.next(line)) {
        const std::uint64_t index = lines.count() - 1;
        const int scannerIndex = static_cast<int>(std::min<std::uint64_t>(index, std::numeric_limits<int>::max()));
        h.SetRangeState(state);
        h.BeginLine(line.c_str(), scannerIndex);
        h.ScanToLineEnd();
        const std::uintptr_t end = h.GetRangeState();

        h.SetRangeState(state);
        h.BeginLine(line.c_str(), scannerIndex);
        out.text() += "{\"line\":" + std::to_string(index) + ",\"start\":" + std::to_string(state) + ",\"end\":" + std::to_string(end)
            + ",\"tokens\":[";
        for (bool first = true; !h.AtLineEnd(); h.NextToken(), first = false) {
            out.text() += first ? "[" : ",[";
            out.text() += std::to_string(h.TokenStart()) + ",\"";
            out.text() += h.TokenKindName(h.TokenKind());
            out.text() += "\",";
            writeJsonString(out, std::string_view(line).substr(static_cast<std::size_t>(h.TokenStart()), static_cast<std::size_t>(h.TokenLength())));
            out.text() += ']';
        }
        out.text() += "]}\n";
        out.flushIfFull();
        state = end;
    }
}

// Dumps the tokens of FILE or of standard input; 1 with a message on standard
// error when the input cannot be read or scanned or the dump cannot be written.
int scan(TCustomHighlighter& h, const std::optional<std::string>& file)
{
    const bool useStdin = !file || *file == "-";
    const char* name = useStdin ? "standard input" : file->c_str();
    const int fd = useStdin ? STDIN_FILENO : ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, kCannotRead, name, std::strerror(errno));
        return 1;
    }
    Output out(STDOUT_FILENO);
    // Whatever is scanned goes out before the next wait for input.
    LineReader lines(fd, kLongestLine, [&out] { out.flush(); });
    const auto failingLine = [&lines] { return static_cast<unsigned long long>(lines.count()) + 1; };
    try {
        printTokens(h, lines, out);
        out.flush();
        return 0;
    } catch (const WriteError& e) {
        std::fprintf(stderr, kCannotWrite, name, std::strerror(e.error));
        return 1;
    } catch (const ReadError& e) {
        std::fprintf(stderr, kCannotRead, name, std::strerror(e.error));
    } catch (const LineTooLong&) {
        std::fprintf(stderr, kLineTooLong, name, failingLine(), kLongestLine);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, kOutOfMemory, name, failingLine());
    }
    // The lines before the failing one are complete: they go out too.
    try {
        out.flush();
    } catch (const WriteError&) {
        // One message is enough: the input's failure is the cause.
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A closed pipe is a write error with a message, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    const auto options = parseArguments(argc, argv);
    auto highlighter = options ? makeHighlighter(options->language) : nullptr;
    if (!highlighter) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!options->attributes)
        return scan(*highlighter, options->file);
    Output out(STDOUT_FILENO);
    try {
        printAttributes(*highlighter, out);
        out.flush();
        return 0;
    } catch (const WriteError& e) {
        std::fprintf(stderr, kCannotWriteAttributes, std::strerror(e.error));
        return 1;
    }
}
