// Loading the lines from a file and saving them back byte for byte.

#include "EditorModel.h"

void EditorModel::LoadFromFile(const std::string& path)
{
    LoadedText text = loadTextFile(path);
    Adopt(std::move(text.bytes), text.lines);
    lineBreak_ = text.lineBreak;
}

void EditorModel::SaveToFile(const std::string& path) const
{
    saveTextFile(path, static_cast<std::size_t>(lines_.Count()), [this](std::size_t i) {
        const int line = static_cast<int>(i);
        return TextLine { lines_.Line(line), lines_.BreakAfter(line) };
    });
}
