#include "AtomicFile.h"
#include "EditorModel.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(EditorModelFiles, SavesWithTheLineBreakTheFileUsed)
{
    TempFolder folder;
    const struct {
        const char* bytes;
        const char* saved; // with a line "x" added at the end
    } cases[] = {
        { "a\r\nb\n", "a\r\nb\r\nx\r\n" }, // the first break decides
        { "a\nb\r\n", "a\nb\nx\n" },
        { "a\rb", "a\rb\rx\r" },
        { "a", "a\nx\n" }, // none: the platform's
    };
    for (const auto& c : cases) {
        const std::string path = folder / "doc.txt";
        writeBytes(path, c.bytes);
        EditorModel model;
        model.LoadFromFile(path);
        EXPECT_FALSE(model.DirtyFlag());
        const int last = model.Lines().Count() - 1;
        const TextPos end { last, static_cast<int>(model.Lines().Line(last).size()) };
        model.ReplaceRange(end, end, "\nx");
        model.SaveToFile(path);
        EXPECT_EQ(readWholeFile(path), c.saved) << c.bytes;
    }
}

TEST(EditorModelFiles, AFailedLoadOrSaveKeepsTheTextAndReportsTheFile)
{
    TempFolder folder;
    EditorModel model;
    model.SetText("kept");
    model.TypeChar('!');
    const std::string missing = folder / "missing.pl";
    try {
        model.LoadFromFile(missing);
        ADD_FAILURE() << "loading a missing file succeeded";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing + ". No such file or directory");
    }
    EXPECT_EQ(model.Text(), "!kept");
    EXPECT_TRUE(model.DirtyFlag());

    const std::string intoFolder = folder / "sub";
    std::filesystem::create_directory(intoFolder);
    EXPECT_THROW(model.SaveToFile(intoFolder), FileError);
    EXPECT_EQ(model.Text(), "!kept");
    EXPECT_TRUE(model.DirtyFlag());
}

} // namespace
