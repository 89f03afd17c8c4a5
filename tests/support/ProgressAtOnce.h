#pragma once

#include "StatusProgress.h"

// While it lives, long work shows its progress and looks at the user's input
// at every report from the first on, however short it is.
class ProgressAtOnce {
public:
    ProgressAtOnce()
    {
        StatusProgress::SetShowAfter(0);
        StatusProgress::SetLookEvery(0);
    }
    ~ProgressAtOnce()
    {
        StatusProgress::SetShowAfter(StatusProgress::kShowAfter);
        StatusProgress::SetLookEvery(StatusProgress::kLookEvery);
    }
    ProgressAtOnce(const ProgressAtOnce&) = delete;
    ProgressAtOnce& operator=(const ProgressAtOnce&) = delete;
};
