#pragma once
// Whether the range states an editor has worked out are those of a full pass
// from line 0 over the same lines, in the editor's order of calls.

#include "JavaSyn.h"
#include "LineBuffer.h"

#include <gtest/gtest.h>

// Lines 0 .. count - 1 of `lines`, read from the Java scanner.
inline testing::AssertionResult javaStatesAsAFullPassGives(const LineBuffer& lines, int count)
{
    TJavaSyn java;
    java.ResetRangeState();
    std::uintptr_t state = java.GetRangeState();
    for (int line = 0; line < count; ++line) {
        if (lines.StartState(line) != state)
            return testing::AssertionFailure() << "line " << line << " starts in state " << lines.StartState(line) << " for " << state;
        java.SetRangeState(state);
        java.BeginLine(lines.CStr(line), line);
        java.ScanToLineEnd();
        state = java.GetRangeState();
    }
    return testing::AssertionSuccess();
}
