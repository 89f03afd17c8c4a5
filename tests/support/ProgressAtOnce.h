#pragma once

#include "StatusProgress.h"

// While it lives, long work shows its progress and looks at the user's input
// from its first report on, however short it is.
class ProgressAtOnce {
public:
    ProgressAtOnce() { StatusProgress::SetShowAfter(0); }
    ~ProgressAtOnce() { StatusProgress::SetShowAfter(StatusProgress::kShowAfter); }
    ProgressAtOnce(const ProgressAtOnce&) = delete;
    ProgressAtOnce& operator=(const ProgressAtOnce&) = delete;
};
