#pragma once
// A document file as lines: loaded byte-exactly, and saved so that a failed
// save leaves the old file as it was. Every byte but the line breaks stays as
// it is, NUL included; a line may break at CR LF, at a lone CR or at a lone LF.

#include "AtomicFile.h"
#include "LineBreak.h"
#include "LineIndex.h"
#include "Progress.h"
#include "TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// `bytes` holds every line, each followed by a NUL, so that a scanner can read
// it in place. Each line stays where it was in the file, its first break byte
// becoming the NUL; the LF of a CR LF is left unused. `size` counts every byte
// of `bytes`: the file's size and one byte for the last line's NUL.
// `lines` indexes `bytes`, each line with its break; `lineBreak` is the first break in the text
// (what new lines take), or platformLineBreak() when it has none.
struct LoadedText {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    LineIndex lines;
    LineBreak lineBreak = LineBreak::Lf;
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;           // the UTF-8 mark the file starts with: not part of the first line
    std::optional<FileIdentity> identity; // of the file read; none for a text split from memory
};

// "Not enough memory to open FILE (SIZE)", SIZE as "1.2 GB": a FileError, so
// that it is shown as any other.
class NotEnoughMemory : public FileError {
public:
    static NotEnoughMemory toOpen(const std::string& path, std::uint64_t size);

private:
    using FileError::FileError;
};

// The most memory this program can have: the lower of its address-space and
// data limits (RLIMIT_AS, RLIMIT_DATA) where either is set, else the machine's
// physical memory.
std::uint64_t memoryLimit();

// Empty text is one empty line without a break; a final line break starts no
// further line. The encoding is detected, and a UTF-8 byte-order mark kept
// apart from the first line. Memory: the bytes and a NUL, and 8 bytes a line (LineIndex.h).
// A line longer than kMaxLineBytes throws std::length_error. `segmentBytes`
// as for LineIndex.
LoadedText splitText(std::string_view bytes, std::size_t segmentBytes = LineIndex::kSegmentBytes);
// Throws FileError ("Cannot open file ..."), or NotEnoughMemory when the text
// does not fit: at once, before reading, for a file whose bytes and a NUL are
// more than memoryLimit(). Reports the bytes read; Cancelled leaves nothing behind.
LoadedText loadTextFile(const std::string& path, Progress& progress = noProgress());

// The first lines of a file too large to read in a moment, split from its
// first bytes, and about how many lines the whole has: what can be shown while
// the rest is read. None for a smaller file and for one whose first bytes
// hold no line break. Throws as loadTextFile does.
struct FileHead {
    LoadedText text;
    std::size_t expectedLines = 0;
};
std::optional<FileHead> readFileHead(const std::string& path);

// Writes `head` (a byte-order mark), then every line followed by its break,
// and answers the identity of the file it wrote (its stamp as asked right
// after). Throws FileError ("Cannot create file ..."), the old file keeping its bytes.
// Reports the lines written; Cancelled, too, leaves the old file as it was.
FileIdentity saveTextFile(const std::string& path, std::size_t lineCount, const std::function<TextLine(std::size_t)>& line,
    std::string_view head = {}, Progress& progress = noProgress());
