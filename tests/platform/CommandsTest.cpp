// Errors that escape a command end it and are shown in the standard error box.

#include "Commands.h"
#include "AtomicFile.h"
#include "Conversions.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

// Passes runGuarded commands that return or throw, and reads from ScriptedDialogs what the user
// would have been shown. A command that ends well must leave no dialog, and one that throws must
// leave exactly one error box.
TEST(Commands, ACommandThatEndsWellShowsNothing)
{
    ScriptedDialogs scripted;
    bool ran = false;
    runGuarded([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(scripted.shown().empty());
}

TEST(Commands, AnEscapingErrorEndsTheCommandAndShowsItsMessage)
{
    // clang-format off
    const struct {
        const char* name;
        std::function<void()> fail;
        QString message;
    } cases[] = {
        {"file error", [] { throw FileError("Cannot create file /home/u/a.html. No space left on device"); },
         "Cannot create file /home/u/a.html. No space left on device"},
        {"conversion error", [] { StrToInt(QStringLiteral("12a")); }, "'12a' is not a valid integer value"},
        {"any std::exception", [] { throw std::out_of_range("index 7 of 3 lines"); }, "index 7 of 3 lines"},
        {"memory ran out, nobody said where", [] { throw std::bad_alloc(); }, "Not enough memory to finish the command."},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A new service for each case keeps the dialogs of earlier cases out of shown().
        ScriptedDialogs scripted;
        // Stays false only if the exception left the command before its last statement. Reaching
        // the checks below also shows that runGuarded let nothing escape.
        bool finished = false;
        runGuarded([&] {
            c.fail();
            finished = true;
        });
        EXPECT_FALSE(finished) << c.name;
        EXPECT_EQ(scripted.shown(), (std::vector<ShownDialog> { { .kind = Shown::Error, .text = c.message } })) << c.name;
    }
}

} // namespace
