// Killed for real: a child edits a model with a journal at random, noting in
// shared memory when each edit finished, and is killed with SIGKILL at a
// random moment. The journal must give the text after some edit k that
// includes every edit finished longer ago than the flush delay and a margin
// for the writer to have been scheduled. The seed is the test's number.

#include "DocumentJournal.h"
#include "JournalStore.h"
#include "JournalTesting.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr JournalStore::Timing kTiming { 10ms, 50ms };
constexpr auto kMargin = 100ms;
constexpr int kMostEdits = 4000;

std::int64_t nowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Progress {
    std::atomic<int> done;
    std::atomic<std::int64_t> finishedNs[kMostEdits];
};

void startText(EditorModel& model) { model.AdoptText(splitText(kMixedText)); }

[[noreturn]] void editUntilKilled(const std::string& folder, unsigned seed, Progress& progress)
{
    JournalStore store(folder, kTiming);
    EditorModel model;
    startText(model);
    DocumentJournal journal(store, model, [] { return JournalFacts {}; });
    std::mt19937 random(seed);
    for (int k = 0; k < kMostEdits; ++k) {
        randomEdit(model, random);
        progress.finishedNs[k] = nowNs();
        progress.done = k + 1;
        std::this_thread::sleep_for(200us);
    }
    for (;;)
        ::pause();
}

class KilledWhileEditing : public testing::TestWithParam<unsigned> { };

TEST_P(KilledWhileEditing, TheJournalHoldsEveryEditOlderThanTheFlushDelay)
{
    const unsigned seed = GetParam();
    TempFolder folder;
    void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto& progress = *new (shared) Progress {};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        editUntilKilled(folder.path(), seed, progress);

    std::mt19937 random(seed);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(120, 240)(random)));
    const std::int64_t killedNs = nowNs();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    const int done = progress.done;
    int required = 0; // edits that must be in the journal
    const std::int64_t oldEnough = killedNs - std::chrono::nanoseconds(kTiming.flushDelay + kMargin).count();
    while (required < done && progress.finishedNs[required] <= oldEnough)
        ++required;
    ::munmap(shared, sizeof(Progress));

    // The texts after each edit, made again from the same seed.
    EditorModel model;
    startText(model);
    std::vector<std::string> texts { fileBytes(model) };
    std::mt19937 edits(seed);
    for (int k = 0; k < done; ++k) {
        randomEdit(model, edits);
        texts.push_back(fileBytes(model));
    }
    std::vector<FoundJournal> found = takeJournals(folder.path());
    if (found.empty()) {
        EXPECT_EQ(required, 0) << "no journal after " << done << " edits";
        return;
    }
    ASSERT_EQ(found.size(), 1u);
    const std::string recovered = fileBytes(recoverJournal(found[0]).text);
    bool matched = false;
    for (int k = done; k >= required && !matched; --k)
        matched = texts[static_cast<std::size_t>(k)] == recovered;
    EXPECT_TRUE(matched) << "the text after none of edits " << required << " to " << done;
}

INSTANTIATE_TEST_SUITE_P(Seeds, KilledWhileEditing, testing::Range(1u, 25u));

} // namespace
