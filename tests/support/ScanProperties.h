#pragma once
// The properties every scanner keeps on every line, checked for one line.

#include "CustomHighlighter.h"

#include <cstdint>
#include <string>
#include <string_view>

// Scans `line` (which may hold NUL bytes) from `startState` in a buffer of exactly
// its size plus the terminating NUL, and checks that:
// - tokens tile the line from 0 to its end or its first NUL, where LineEnd stands;
// - at most two empty tokens follow each other, and only LineEnd has no attribute;
// - NextToken after LineEnd stays at LineEnd without moving;
// - ScanToLineEnd ends in the same state as the token loop;
// - the same line and start state give the same tokens and end state after
//   another line was scanned (nothing else carries over);
// - the line with its tabs expanded to spaces ends in the same state.
// Returns an empty string, or a description of the first violation.
std::string checkLineProperties(TCustomHighlighter& h, std::string_view line, std::uintptr_t startState);
