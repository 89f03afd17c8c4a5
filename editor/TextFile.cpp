// Splitting in place: no byte moves, so a load costs one read and one pass.

#include "TextFile.h"

#include "AtomicFile.h"
#include "LineSplit.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// The break at the start of `after`, which follows a line's last byte; None when it is empty.
LineBreak lineBreakAt(std::string_view after)
{
    if (after.empty())
        return LineBreak::None;
    if (after[0] == '\n')
        return LineBreak::Lf;
    return after.size() > 1 && after[1] == '\n' ? LineBreak::CrLf : LineBreak::Cr;
}

LineBreak firstLineBreak(std::string_view text)
{
    const auto at = text.find_first_of("\r\n");
    return at == std::string_view::npos ? platformLineBreak() : lineBreakAt(text.substr(at));
}

// Every line but the last ends in at least one CR or LF. Reserving room for
// more lines than there are costs no memory: untouched pages are never mapped in.
std::size_t mostLines(std::string_view text)
{
    // Counted in blocks of 64 bytes, which the compiler turns into vector compares.
    constexpr std::size_t kBlock = 64;
    const auto isBreak = [](char c) { return static_cast<unsigned>(c == '\n') | static_cast<unsigned>(c == '\r'); };
    std::size_t breaks = 0;
    std::size_t i = 0;
    for (; i + kBlock <= text.size(); i += kBlock) {
        unsigned inBlock = 0;
        for (std::size_t j = i; j < i + kBlock; ++j)
            inBlock += isBreak(text[j]);
        breaks += inBlock;
    }
    for (; i < text.size(); ++i)
        breaks += isBreak(text[i]);
    return breaks + 1;
}

// `buffer` holds `textSize` bytes of text and one spare byte after them.
LoadedText splitBuffer(std::unique_ptr<char[]> buffer, std::size_t textSize)
{
    LoadedText loaded;
    char* const base = buffer.get();
    const std::string_view text(base, textSize);
    const char* const end = base + textSize;
    loaded.lineBreak = firstLineBreak(text);
    loaded.lines.reserve(mostLines(text));
    const auto terminate = [base](const LineSpan& line) { base[line.offset + line.length] = '\0'; };
    // A line's break becomes its NUL only once the splitter has gone past it.
    forEachLine(text, [&](std::string_view line) {
        if (line.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("line longer than 4 GiB - 1");
        if (!loaded.lines.empty())
            terminate(loaded.lines.back());
        const char* const after = line.data() + line.size();
        loaded.lines.push_back({ static_cast<std::uint64_t>(line.data() - base), static_cast<std::uint32_t>(line.size()),
            lineBreakAt({ after, static_cast<std::size_t>(std::min<std::ptrdiff_t>(end - after, 2)) }) });
    });
    terminate(loaded.lines.back());
    loaded.bytes = std::move(buffer);
    loaded.size = textSize + 1;
    return loaded;
}

} // namespace

LoadedText splitText(std::string bytes)
{
    auto buffer = std::make_unique_for_overwrite<char[]>(bytes.size() + 1);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    return splitBuffer(std::move(buffer), bytes.size());
}

LoadedText loadTextFile(const std::string& path)
{
    FileBytes file = readFileBytes(path, 1);
    try {
        return splitBuffer(std::move(file.data), file.size);
    } catch (const std::length_error&) {
        throw FileError::cannotOpen(path, EFBIG);
    } catch (const std::bad_alloc&) {
        throw FileError::cannotOpen(path, ENOMEM);
    }
}

void saveTextFile(const std::string& path, std::size_t lineCount, const std::function<TextLine(std::size_t)>& line)
{
    AtomicFileWriter out(path);
    for (std::size_t i = 0; i < lineCount; ++i) {
        const TextLine next = line(i);
        out.Write(next.text);
        out.Write(lineBreakBytes(next.lineBreak));
    }
    out.Commit();
}
