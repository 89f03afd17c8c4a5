// Arbitrary bytes as a document file, loaded into the editor model and saved
// without an edit, once over the file and once as a new file. Each save must
// give back the very bytes, and leave nothing in the folder but the file itself.
// The same bytes split in chunks, as they come from a read, must give the
// lines, the encoding and the hash of the bytes split at once.

#include "EditorModel.h"
#include "LineLoader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// A folder of this process's own, so that anything a save leaves behind shows.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "fuzz_textfile-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~PrivateFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void check(bool holds, const char* property, std::size_t size)
{
    if (!holds) {
        std::fprintf(stderr, "file of %zu bytes: %s\n", size, property);
        std::abort();
    }
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

bool holdsOnly(const fs::path& folder, const fs::path& file)
{
    fs::directory_iterator entry(folder);
    return entry != fs::directory_iterator() && entry->path() == file && ++entry == fs::directory_iterator();
}

void saveAndCompare(EditorModel& model, const fs::path& file, std::string_view input)
{
    model.SaveToFile(file);
    check(readBytes(file) == input, "the saved bytes differ from the loaded ones", input.size());
    check(holdsOnly(file.parent_path(), file), "the save left another file in its folder", input.size());
}

bool sameLines(const LoadedText& a, const LoadedText& b)
{
    if (a.lines.size() != b.lines.size())
        return false;
    for (std::size_t i = 0; i < a.lines.size(); ++i)
        if (a.lines.View(i) != b.lines.View(i) || a.lines[i].lineBreak != b.lines[i].lineBreak)
            return false;
    return true;
}

// Chunks of 1 to 64 bytes, as the input's first byte says.
void splitInChunks(std::string_view input)
{
    const std::size_t chunk = input.empty() ? 1 : static_cast<unsigned char>(input[0]) % 64 + 1;
    LineLoader loader;
    auto buffer = std::make_unique_for_overwrite<char[]>(input.size() + 1);
    for (std::size_t size = 0; size < input.size();) {
        const std::size_t next = std::min(input.size(), size + chunk);
        std::memcpy(buffer.get() + size, input.data() + size, next - size);
        size = next;
        loader.Take(buffer.get(), size, input.size() + 1);
    }
    const LoadedText chunked = loader.Finish(std::move(buffer), input.size());
    const LoadedText whole = splitText(input);
    check(sameLines(chunked, whole), "the lines split in chunks differ", input.size());
    check(chunked.encoding == whole.encoding && chunked.byteOrderMark == whole.byteOrderMark && chunked.lineBreak == whole.lineBreak,
        "the encoding, mark or break of the chunks differ", input.size());
    check(loader.Hash() == contentHash(input), "the hash of the chunks differs", input.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const PrivateFolder folder;
    const fs::path file = folder.path() / "document.txt";
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(input.data(), static_cast<std::streamsize>(input.size()));

    EditorModel model;
    model.LoadFromFile(file);
    saveAndCompare(model, file, input); // over the old file
    fs::remove(file);
    saveAndCompare(model, file, input); // as a new one
    splitInChunks(input);
    return 0;
}
