// tintpad-scan: the tokens of a file as the editor's highlighters cut them, one
// JSON object per line, or the attributes of a highlighter as constructed.

#include "Languages.h"
#include "LineSplit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage = "usage: tintpad-scan --lang html|java|perl [FILE]\n"
                               "       tintpad-scan --lang html|java|perl --attributes\n"
                               "Prints the tokens of FILE (or of standard input), one JSON object per line,\n"
                               "or the highlighter's attributes as one JSON array.\n";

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
void appendJsonString(std::string& out, std::string_view bytes)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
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
    out += '"';
}

void printAttributes(const TCustomHighlighter& h)
{
    std::string out = "[";
    for (int i = 0; i < h.AttributeCount(); ++i) {
        const THighlightAttributes& a = *h.AttributeAt(i);
        out += i ? ",{\"name\":" : "{\"name\":";
        appendJsonString(out, a.DisplayName());
        out += ",\"background\":" + std::to_string(a.Background());
        out += ",\"foreground\":" + std::to_string(a.Foreground());
        out += ",\"style\":" + std::to_string(a.Style().Bits()) + "}";
    }
    out += "]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// Scans every line as the editor carries range states and writes its tokens.
void printTokens(TCustomHighlighter& h, std::string_view text)
{
    h.ResetRangeState();
    std::uintptr_t state = h.GetRangeState();
    std::string line;
    std::string out;
    int index = 0;
    forEachLine(text, [&](std::string_view bytes) {
        line.assign(bytes); // NUL-terminated; a NUL inside ends the line for the scanner
        h.SetRangeState(state);
        h.BeginLine(line.c_str(), index);
        out = "{\"line\":" + std::to_string(index) + ",\"start\":" + std::to_string(state) + ",\"end\":";
        std::string tokens;
        for (bool first = true; !h.AtLineEnd(); h.NextToken(), first = false) {
            tokens += first ? "[" : ",[";
            tokens += std::to_string(h.TokenStart()) + ",\"";
            tokens += h.TokenKindName(h.TokenKind());
            tokens += "\",";
            appendJsonString(tokens, std::string_view(line).substr(static_cast<std::size_t>(h.TokenStart()), static_cast<std::size_t>(h.TokenLength())));
            tokens += ']';
        }
        state = h.GetRangeState();
        out += std::to_string(state) + ",\"tokens\":[" + tokens + "]}\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        ++index;
    });
}

// The whole of FILE or of standard input; nullopt with errno set when it cannot be read.
std::optional<std::string> readAll(const std::optional<std::string>& file)
{
    const bool useStdin = !file || *file == "-";
    std::FILE* in = useStdin ? stdin : std::fopen(file->c_str(), "rb");
    if (!in)
        return std::nullopt;
    std::string text;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, n);
    const bool failed = std::ferror(in);
    const int error = errno;
    if (!useStdin)
        std::fclose(in);
    if (failed) {
        errno = error ? error : EIO;
        return std::nullopt;
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const auto options = parseArguments(argc, argv);
    auto highlighter = options ? makeHighlighter(options->language) : nullptr;
    if (!highlighter) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options->attributes) {
        printAttributes(*highlighter);
        return 0;
    }
    const auto text = readAll(options->file);
    if (!text) {
        const char* name = options->file ? options->file->c_str() : "standard input";
        std::fprintf(stderr, "tintpad-scan: cannot read %s: %s\n", name, std::strerror(errno));
        return 1;
    }
    printTokens(*highlighter, *text);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
