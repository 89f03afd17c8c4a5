// Loading the lines from a file and saving them back with the file's line break.

#include "EditorModel.h"

void EditorModel::LoadFromFile(const std::string& path)
{
    LoadedText text = loadTextFile(path);
    Adopt(std::move(text.bytes), text.lines);
    lineBreak_ = text.lineBreak;
}

void EditorModel::SaveToFile(const std::string& path) const
{
    saveTextFile(path, static_cast<std::size_t>(lines_.Count()),
        [this](std::size_t i) { return lines_.Line(static_cast<int>(i)); }, lineBreak_);
}
