// Splitting in place: no byte moves, so a load costs one read and one pass
// over the bytes while they are still in the cache.

#include "TextFile.h"

#include "AtomicFile.h"
#include "LineLoader.h"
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
    std::copy(bytes.begin(), bytes.end(), buffer.get()); // not memcpy: an empty view may have no data
    return LineLoader(segmentBytes).Finish(std::move(buffer), bytes.size());
}

LoadedText loadTextFile(const std::string& path, Progress& progress)
{
    struct stat st;
    const std::uint64_t size = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (size >= memoryLimit())
        throw NotEnoughMemory::toOpen(path, size);
    try {
        LineLoader loader;
        FileBytes file = readFileBytes(path, 1, progress, [&loader](char* data, std::size_t read, std::size_t room) { loader.Take(data, read, room); });
        LoadedText loaded = loader.Finish(std::move(file.data), file.size);
        loaded.identity = FileIdentity { file.stamp, loader.Hash() };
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

namespace {

// Smaller files are read whole in a few milliseconds.
constexpr std::uint64_t kHeadFrom = std::uint64_t { 8 } << 20;
// Lines enough for the tallest window.
constexpr std::size_t kHeadBytes = std::size_t { 64 } << 10;

} // namespace

std::optional<FileHead> readFileHead(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) < kHeadFrom)
        return std::nullopt;
    FileStart start = readFileStart(path, kHeadBytes);
    // Whole lines only: the last may be cut, its break or its last character.
    std::size_t lastBreak = start.bytes.find_last_of("\r\n");
    if (lastBreak != std::string::npos && lastBreak > 0 && start.bytes.compare(lastBreak - 1, 2, "\r\n") == 0)
        --lastBreak;
    if (lastBreak == std::string::npos || lastBreak == 0)
        return std::nullopt;
    start.bytes.resize(lastBreak);
    FileHead head { splitText(start.bytes), 0 };
    const double perByte = static_cast<double>(head.text.lines.size()) / static_cast<double>(lastBreak);
    head.expectedLines = static_cast<std::size_t>(perByte * static_cast<double>(start.size));
    return head;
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
