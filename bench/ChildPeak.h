#pragma once
// A peak resident memory measured apart from the benchmark's own: this program
// run again as a child that reports its own peak as it ends. (The kernel's
// count for a waited child is no use here: a child started from this process
// begins with this process's peak.)

#include <string>
#include <vector>

// Runs this program with `arguments` and answers the peak resident memory in
// bytes that the run wrote with endReportingPeak. Throws std::runtime_error when
// it cannot start or does not end so.
double peakResidentOfChild(const std::vector<std::string>& arguments);

// In the child: writes this run's peak resident memory to the standard output
// and ends the run at once, with a failure when `done` is false.
[[noreturn]] void endReportingPeak(bool done);
