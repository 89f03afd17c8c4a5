// An edit, undo or redo that runs out of memory, at any one of its allocations,
// leaves the text, the caret, the selection and the whole history as they were,
// and says what it was doing; and a large step holds its bytes once.

#include "EditorModel.h"
#include "ModelObservation.h"
#include "TempFolder.h"
#include "TextSearch.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Counts down the allocations of the test program while armed; the one that
// reaches zero fails. Also counts every allocation and the bytes held.
long allocationsToFailure = 0;
long allocations = 0;
long bytesHeld = 0;

void* allocate(std::size_t size)
{
    if (allocationsToFailure > 0 && --allocationsToFailure == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) {
        ++allocations;
        bytesHeld += static_cast<long>(malloc_usable_size(p));
        return p;
    }
    throw std::bad_alloc();
}

void deallocate(void* p) noexcept
{
    bytesHeld -= static_cast<long>(malloc_usable_size(p));
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
// The replacement new allocates with malloc, so free is right; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    deallocate(p);
}
void operator delete(void* p, std::size_t) noexcept { deallocate(p); }
void operator delete[](void* p) noexcept { deallocate(p); }
void operator delete[](void* p, std::size_t) noexcept { deallocate(p); }
#pragma GCC diagnostic pop

namespace {

using enum TEditorCommand;

// Mixed breaks and none at the end, so that a lost break shows.
const std::string kFile = "one\r\ntwo\nthree\rfour\r\nfive";

void typeText(EditorModel& model, std::string_view text)
{
    for (char c : text)
        model.TypeChar(c);
}

struct Operation {
    const char* name;
    std::function<void(EditorModel&)> prepare;
    std::function<void(EditorModel&)> run;
    const char* message;
};

void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

MemoryClipboard& multiLineClipboard()
{
    static MemoryClipboard clipboard;
    clipboard.SetText("p\r\nq\nr", false);
    return clipboard;
}

// clang-format off
const Operation kOperations[] = {
    { "typing into an open run", [](EditorModel& m) {
            m.SetCaret({ 0, 3 });
            typeText(m, "x");
        }, [](EditorModel& m) { m.TypeChar('y'); },
        kNoMemoryToType },
    { "typing over a selection", [](EditorModel& m) { m.Select({ 0, 1 }, { 3, 2 }); }, [](EditorModel& m) { m.TypeChar('z'); },
        kNoMemoryToType },
    { "deleting a selection", [](EditorModel& m) { m.Select({ 0, 2 }, { 3, 1 }); }, [](EditorModel& m) { m.ExecuteCommand(ecDeleteChar); },
        kNoMemoryToEdit },
    { "pasting lines", [](EditorModel& m) { m.Select({ 1, 1 }, { 2, 2 }); }, [](EditorModel& m) { m.PasteFrom(multiLineClipboard()); },
        kNoMemoryToPaste },
    { "undoing typing", [](EditorModel&) {}, [](EditorModel& m) { m.UndoOne(); }, kNoMemoryToUndo },
    { "undoing a deletion of lines", [](EditorModel& m) { m.RedoOne(); }, [](EditorModel& m) { m.ExecuteCommand(ecUndo); }, kNoMemoryToUndo },
    { "redoing a deletion of lines", [](EditorModel&) {}, [](EditorModel& m) { m.RedoOne(); }, kNoMemoryToRedo },
    { "replacing all", [](EditorModel& m) { m.SetCaret({ 0, 0 }); }, [](EditorModel& m) { m.SearchText("o", "0\r\n", soReplaceAll); },
        kNoMemoryToReplace },
    // The view then measures the caret's column from marks it makes for the line.
    { "typing at the end of a long line", [](EditorModel& m) {
            m.SetText(std::string(LineColumns::kLongLine + 1, 'a'));
            m.ExecuteCommand(ecLineEnd);
        }, [](EditorModel& m) { m.TypeChar('y'); },
        kNoMemoryToType },
};
// clang-format on

class EditorModelOutOfMemory : public ::testing::TestWithParam<Operation> {
protected:
    // A history of typing, a line break and a multi-line deletion, the last one undone.
    void build(EditorModel& model)
    {
        model.SetMaxUndo(150);
        model.LoadFromFile(folder_ / "file.txt");
        model.SetCaret({ 1, 3 });
        typeText(model, "ab");
        model.ExecuteCommand(ecLineBreak);
        typeText(model, "cd");
        model.Select({ 0, 1 }, { 3, 2 });
        model.ExecuteCommand(ecDeleteChar);
        model.UndoOne();
        GetParam().prepare(model);
        model.SetDirtyFlag(false);
    }

    void SetUp() override { writeBytes(folder_ / "file.txt", kFile); }
    TempFolder folder_;
};

TEST_P(EditorModelOutOfMemory, EveryFailedAllocationLeavesEverythingAsItWas)
{
    const Operation& operation = GetParam();
    int failures = 0;
    for (long n = 1;; ++n) {
        EditorModel failing;
        EditorModel untouched;
        build(failing);
        build(untouched);
        allocationsToFailure = n;
        try {
            operation.run(failing);
            allocationsToFailure = 0;
            break; // it made fewer than n allocations
        } catch (const OutOfMemory& error) {
            allocationsToFailure = 0;
            ++failures;
            EXPECT_STREQ(error.what(), operation.message);
        }
        ASSERT_EQ(observe(failing), observe(untouched)) << "allocation " << n;
    }
    EXPECT_GT(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, EditorModelOutOfMemory, ::testing::ValuesIn(kOperations),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Deleting a large text gives up the lines' own memory once the undo record
// holds the bytes, and undoing it puts them back in one block: the text is
// held about twice at the most, not three times, and not a block per line.
TEST(EditorModelMemory, DeletingAndUndoingALargeTextHoldsItsBytesOnceBesideTheText)
{
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "line " + std::to_string(i) + " of a text of many short lines\n";
    const long size = static_cast<long>(text.size());
    EditorModel model;
    model.SetText(text);
    text.clear();
    text.shrink_to_fit();

    const long loaded = bytesHeld;
    model.ExecuteCommand(ecSelectAll);
    model.ExecuteCommand(ecDeleteChar);
    ASSERT_EQ(model.Lines().Count(), 1);
    EXPECT_LT(bytesHeld - loaded, size / 10) << "the deleted lines kept their memory beside the record";

    const long deleted = bytesHeld;
    const long allocationsBefore = allocations;
    model.UndoOne();
    ASSERT_EQ(model.Lines().Count(), 10001);
    EXPECT_LT(allocations - allocationsBefore, 10) << "a block a line";
    EXPECT_LT(bytesHeld - deleted, size + size / 10);
}

} // namespace
