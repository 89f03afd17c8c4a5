#pragma once
// The benchmarks' inputs: the corpus folder, the 100 MB Java file of the
// editor benchmarks (the Java corpus of scripts/make-corpus, twice over) and
// a line of 100 MB of Java.

#include <string>

// The corpus folder: argv[1], else $TINTPAD_CORPUS_DIR, else "corpus".
std::string corpusDir(int argc, char** argv);
// Writes the file, streaming, so that the copy does not count in the peak
// memory; empty when the corpus is missing.
std::string makeBigFile(const std::string& dir);
// Writes `copies` copies of `source` one after the other to `path`, streaming;
// false when the source could not be read or the copy is not whole.
bool writeCopies(const std::string& source, int copies, const std::string& path);
// Java statements without line comments (one would take the rest of the line),
// repeated to 100 MB, and no line break.
std::string makeOneLineFile();
// A new empty folder under the temporary folder, for the caller to remove.
std::string makeScratchFolder();
double peakResidentBytes();
// The peak resident memory counts from here on, so that each case reports its own.
void resetPeakResident();
