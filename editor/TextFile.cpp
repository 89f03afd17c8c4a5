// Splitting in place: no byte moves, so a load costs one read and one pass.

#include "TextFile.h"

#include "AtomicFile.h"
#include "LineSplit.h"
#include "TextPos.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "1.2 GB": decimal units, one decimal, as file managers show sizes.
std::string readableSize(std::uint64_t bytes)
{
    if (bytes < 1000)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    constexpr const char* kUnits[] = { "KB", "MB", "GB", "TB", "PB", "EB" };
    double value = static_cast<double>(bytes) / 1000.0;
    std::size_t unit = 0;
    for (; value >= 999.95 && unit + 1 < std::size(kUnits); ++unit)
        value /= 1000.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
}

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

// Exactly as many as forEachLine gives, so that the array of lines is made
// once at its final size. Counted in blocks of 64 bytes, which the compiler
// turns into vector compares; a CR counts only where no LF follows it.
std::size_t lineCount(std::string_view text)
{
    if (text.empty())
        return 1;
    constexpr std::size_t kBlock = 64;
    const auto isBreak = [](char c, char next) { return static_cast<unsigned>(c == '\n') | static_cast<unsigned>(c == '\r' && next != '\n'); };
    std::size_t breaks = 0;
    std::size_t i = 0;
    for (; i + kBlock < text.size(); i += kBlock) {
        unsigned inBlock = 0;
        for (std::size_t j = i; j < i + kBlock; ++j)
            inBlock += isBreak(text[j], text[j + 1]);
        breaks += inBlock;
    }
    for (; i < text.size(); ++i)
        breaks += isBreak(text[i], i + 1 < text.size() ? text[i + 1] : '\0');
    const char last = text.back();
    return breaks + (last == '\n' || last == '\r' ? 0 : 1);
}

// `buffer` holds `textSize` bytes of text and one spare byte after them.
LoadedText splitBuffer(std::unique_ptr<char[]> buffer, std::size_t textSize, std::size_t segmentBytes = LineIndex::kSegmentBytes)
{
    LoadedText loaded;
    char* const base = buffer.get();
    const std::string_view whole(base, textSize);
    loaded.encoding = detectEncoding(whole);
    loaded.byteOrderMark = whole.starts_with(kUtf8ByteOrderMark);
    const std::string_view text = whole.substr(loaded.byteOrderMark ? kUtf8ByteOrderMark.size() : 0);
    const char* const end = base + textSize;
    loaded.lineBreak = firstLineBreak(text);
    loaded.lines = LineIndex(base, textSize + 1, segmentBytes);
    loaded.lines.reserve(lineCount(text));
    const auto terminate = [base](const LineSpan& line) { base[line.text - base + line.length] = '\0'; };
    // A line's break becomes its NUL only once the splitter has gone past it.
    forEachLine(text, [&](std::string_view line) {
        if (line.size() > static_cast<std::size_t>(kMaxLineBytes))
            throw std::length_error("line longer than kMaxLineBytes");
        if (!loaded.lines.empty())
            terminate(loaded.lines.back());
        const char* const after = line.data() + line.size();
        loaded.lines.push_back({ line.data(), static_cast<std::uint32_t>(line.size()),
            lineBreakAt({ after, static_cast<std::size_t>(std::min<std::ptrdiff_t>(end - after, 2)) }) });
    });
    terminate(loaded.lines.back());
    loaded.bytes = std::move(buffer);
    loaded.size = textSize + 1;
    return loaded;
}

} // namespace

NotEnoughMemory NotEnoughMemory::toOpen(const std::string& path, std::uint64_t size)
{
    return NotEnoughMemory("Not enough memory to open " + path + " (" + readableSize(size) + ")");
}

std::uint64_t memoryLimit()
{
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    for (const int resource : { RLIMIT_AS, RLIMIT_DATA }) {
        rlimit set {};
        if (::getrlimit(resource, &set) == 0 && set.rlim_cur != RLIM_INFINITY)
            limit = std::min<std::uint64_t>(limit, set.rlim_cur);
    }
    if (limit != std::numeric_limits<std::uint64_t>::max())
        return limit;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : limit;
}

LoadedText splitText(std::string_view bytes, std::size_t segmentBytes)
{
    auto buffer = std::make_unique_for_overwrite<char[]>(bytes.size() + 1);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    return splitBuffer(std::move(buffer), bytes.size(), segmentBytes);
}

LoadedText loadTextFile(const std::string& path, Progress& progress)
{
    struct stat st;
    const std::uint64_t size = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (size >= memoryLimit())
        throw NotEnoughMemory::toOpen(path, size);
    try {
        FileBytes file = readFileBytes(path, 1, progress);
        const FileIdentity identity { file.stamp, contentHash({ file.data.get(), file.size }) };
        LoadedText loaded = splitBuffer(std::move(file.data), file.size);
        loaded.identity = identity;
        return loaded;
    } catch (const std::length_error&) {
        throw FileError::cannotOpen(path, EFBIG);
    } catch (const std::bad_alloc&) {
        throw NotEnoughMemory::toOpen(path, size);
    } catch (const FileError& error) {
        // The reader names the cause in the system's words; memory running out
        // is said as what it means for the user.
        if (error.Error() == ENOMEM)
            throw NotEnoughMemory::toOpen(path, size);
        throw;
    }
}

FileIdentity saveTextFile(const std::string& path, std::size_t lineCount, const std::function<TextLine(std::size_t)>& line,
    std::string_view head, Progress& progress)
{
    AtomicFileWriter out(path);
    ContentHasher hash;
    const auto write = [&](std::string_view bytes) {
        out.Write(bytes);
        hash.Add(bytes);
    };
    write(head);
    for (std::size_t block = 0; block < lineCount; block += kStepsPerReport) {
        progress.Report(block, lineCount);
        for (std::size_t i = block; i < std::min(lineCount, block + kStepsPerReport); ++i) {
            const TextLine next = line(i);
            write(next.text);
            write(lineBreakBytes(next.lineBreak));
        }
    }
    out.Commit();
    return { stampOf(path).value_or(FileStamp {}), hash.Hash() };
}
