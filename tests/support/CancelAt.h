#pragma once
// A reporter for tests of long work: it checks every report and cancels at a
// chosen one.

#include "Progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

// Counts the reports, checks that each is a fair figure, and cancels at
// report number `cancelAt` (from 1; 0: never).
class CancelAt final : public Progress {
public:
    explicit CancelAt(int cancelAt)
        : cancelAt_(cancelAt)
    {
    }

    void Report(std::uint64_t done, std::uint64_t total) override
    {
        EXPECT_LE(done, total) << "report " << reports_ + 1;
        const double part = total == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(total);
        EXPECT_GE(part, part_) << "report " << reports_ + 1;
        part_ = part;
        last_ = { done, total };
        if (++reports_ == cancelAt_)
            throw Cancelled();
    }
    int Reports() const { return reports_; }
    std::pair<std::uint64_t, std::uint64_t> Last() const { return last_; }

private:
    int cancelAt_;
    int reports_ = 0;
    double part_ = 0.0;
    std::pair<std::uint64_t, std::uint64_t> last_;
};
