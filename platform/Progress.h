#pragma once
// How long work (reading, saving, searching, replacing) tells how far it got
// and learns whether to go on. The work reports now and then, every chunk or
// every few thousand lines, never per byte; a reporter that wants the work to
// stop throws Cancelled from Report, and the work unwinds, taking back what it
// changed. No Qt: the desktop's reporter lives above.

#include <cstdint>
#include <exception>

// The user stopped the work; whatever it had changed is as it was before.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

class Progress {
public:
    // `done` of `total`, in the work's own units; `done` never exceeds `total`,
    // and the part done never shrinks within one piece of work. Throws Cancelled.
    virtual void Report(std::uint64_t done, std::uint64_t total) = 0;

protected:
    ~Progress() = default;
};

// The reporter of work nobody watches.
inline Progress& noProgress()
{
    struct Silent final : Progress {
        void Report(std::uint64_t, std::uint64_t) override { }
    };
    static Silent silent;
    return silent;
}

// A stage of one piece of work, reporting in its own units: the part from
// `from` to `to` of the whole's `parts` equal parts. Stages that follow each
// other take the whole once from nothing to all.
class ProgressStage final : public Progress {
public:
    ProgressStage(Progress& whole, unsigned from, unsigned to, unsigned parts)
        : whole_(whole)
        , from_(from)
        , to_(to)
        , parts_(parts)
    {
    }
    void Report(std::uint64_t done, std::uint64_t total) override
    {
        const std::uint64_t part = total == 0 ? 0 : done * (to_ - from_) * kScale / total;
        whole_.Report(from_ * kScale + part, parts_ * kScale);
    }

private:
    static constexpr std::uint64_t kScale = 1'000'000;

    Progress& whole_;
    std::uint64_t from_;
    std::uint64_t to_;
    std::uint64_t parts_;
};

// Work goes through lines (or matches, or other small steps) in blocks of this
// many between reports.
inline constexpr int kStepsPerReport = 4096;
