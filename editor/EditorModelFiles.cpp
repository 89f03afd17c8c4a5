// Loading the lines from a file and saving them back byte for byte.

#include "EditorModel.h"

#include <new>

void EditorModel::LoadFromFile(const std::string& path)
{
    LoadedText text = loadTextFile(path);
    // The new text is whole before the old goes, and taking it over allocates
    // next to nothing: running out of memory here leaves the old text.
    try {
        Adopt(std::move(text.bytes), std::move(text.lines));
    } catch (const std::bad_alloc&) {
        throw NotEnoughMemory::toOpen(path, text.size - 1);
    }
    lineBreak_ = text.lineBreak;
    encoding_ = text.encoding;
    byteOrderMark_ = text.byteOrderMark;
    diskIdentity_ = text.identity;
}

void EditorModel::SaveToFile(const std::string& path)
{
    diskIdentity_ = saveTextFile(
        path, static_cast<std::size_t>(lines_.Count()), [this](std::size_t i) {
            const int line = static_cast<int>(i);
            return TextLine { lines_.Line(line), lines_.BreakAfter(line) };
        },
        byteOrderMark_ ? kUtf8ByteOrderMark : std::string_view());
}
