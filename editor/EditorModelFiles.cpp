// Loading the lines from a file and saving them back byte for byte.

#include "EditorModel.h"

#include <new>

void EditorModel::LoadFromFile(const std::string& path, Progress& progress)
{
    LoadedText text = loadTextFile(path, progress);
    const std::size_t size = text.size - 1;
    // The new text is whole before the old goes, and taking it over allocates
    // next to nothing: running out of memory here leaves the old text.
    try {
        AdoptText(std::move(text));
    } catch (const std::bad_alloc&) {
        throw NotEnoughMemory::toOpen(path, size);
    }
}

void EditorModel::SaveToFile(const std::string& path, Progress& progress)
{
    diskIdentity_ = saveTextFile(
        path, static_cast<std::size_t>(lines_.Count()), [this](std::size_t i) {
            const int line = static_cast<int>(i);
            return TextLine { lines_.Line(line), lines_.BreakAfter(line) };
        },
        byteOrderMark_ ? kUtf8ByteOrderMark : std::string_view(), progress);
}
