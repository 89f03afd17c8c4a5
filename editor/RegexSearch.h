#pragma once
// Regular expressions of PCRE2 (8-bit, compiled to machine code where the JIT
// can) matched against one line's bytes at a time: a UTF-8 document's as UTF-8,
// where an invalid byte matches nothing, any other document's byte by byte.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

// Why a pattern does not compile: PCRE2's own words, and the character of the
// pattern (from 0) where it stopped.
struct PatternError {
    std::string message;
    std::size_t offset;
    friend bool operator==(const PatternError&, const PatternError&) = default;
};

// Where a match lies in its line, from start up to, not including, end.
struct LineMatch {
    std::size_t start;
    std::size_t end;
    friend constexpr bool operator==(const LineMatch&, const LineMatch&) = default;
};

class RegexMatcher {
public:
    RegexMatcher(std::string_view pattern, bool matchCase, bool utf8);
    ~RegexMatcher();
    RegexMatcher(const RegexMatcher&) = delete;
    RegexMatcher& operator=(const RegexMatcher&) = delete;

    // Set when the pattern did not compile; nothing then matches.
    const std::optional<PatternError>& Error() const { return error_; }

    // Matching throws std::runtime_error when PCRE2 gives up, as on a pattern
    // that backtracks without end.

    // The first match that starts at or after `from`, but for an empty one at
    // `from` itself unless `emptyAtFrom`: so that stepping on from an empty
    // match always gets somewhere.
    std::optional<LineMatch> Next(std::string_view line, std::size_t from, bool emptyAtFrom = true) const;
    // The match that starts at `at`, as Next would find it there.
    std::optional<LineMatch> At(std::string_view line, std::size_t at) const;

    // `replacement` for the match found last in `line`: "$0" is the whole
    // match, "$1" to "$9" its groups (empty when a group took no part), "$$"
    // one "$"; any other "$" stands for itself.
    std::string Expand(std::string_view line, std::string_view replacement) const;

private:
    std::optional<LineMatch> match(std::string_view line, std::size_t from, unsigned options) const;

    pcre2_real_code_8* code_ = nullptr;
    pcre2_real_match_data_8* data_ = nullptr; // the last match's groups
    std::optional<PatternError> error_;
};
