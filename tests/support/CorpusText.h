#pragma once
// The corpus file of a language ("html", "java", "perl"), for tests over real
// text: set TINTPAD_CORPUS_DIR to the folder scripts/make-corpus made, and
// optionally TINTPAD_CORPUS_BYTES to take only the start of each file.

#include <optional>
#include <string>

// No text without TINTPAD_CORPUS_DIR; throws std::runtime_error when the file cannot be read.
std::optional<std::string> corpusText(const std::string& language);
