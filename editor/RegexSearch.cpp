/*
 * Compiles one pattern with PCRE2 and runs it against single lines, turning the results into byte
 * ranges, std::nullopt or exceptions. Next and At both go through match and differ in the option
 * they pass; match leaves the groups of its match in data_. Expand reads those groups back, so it
 * needs the same line, before another match overwrites them.
 */
#include "RegexSearch.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <new>
#include <stdexcept>

namespace {

const std::string kCannotMatch = "The regular expression cannot be matched here: ";

// Characters of UTF-8 `text` before byte `offset`, or bytes of any other.
std::size_t charactersBefore(std::string_view text, std::size_t offset, bool utf8)
{
    if (!utf8)
        return offset;
    std::size_t count = 0;
    // Continuation bytes of UTF-8 have the form 10xxxxxx and are not counted: in "é(" the bytes C3
    // A9 28 before offset 3 give 2.
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return count;
}

std::string errorText(int code)
{
    std::array<PCRE2_UCHAR, 256> buffer {};
    const int length = pcre2_get_error_message(code, buffer.data(), buffer.size());
    return length < 0 ? std::string("error ") + std::to_string(code) : std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(length));
}

// PCRE2 takes no null subject, not even an empty one.
PCRE2_SPTR bytesOf(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data() ? text.data() : ""); }

} // namespace

RegexMatcher::RegexMatcher(std::string_view pattern, bool matchCase, bool utf8)
{
    const std::uint32_t options = (matchCase ? 0 : PCRE2_CASELESS) | (utf8 ? PCRE2_UTF | PCRE2_MATCH_INVALID_UTF : 0);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    code_ = pcre2_compile(bytesOf(pattern), pattern.size(), options, &errorCode, &errorOffset, nullptr);
    if (!code_) {
        // Both code_ and data_ stay null from here, so match finds nothing and Expand takes every
        // group as empty.
        error_ = PatternError { errorText(errorCode), charactersBefore(pattern, errorOffset, utf8) };
        return;
    }
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE); // without it PCRE2 interprets, more slowly
    data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    if (!data_)
        throw std::bad_alloc();
}

RegexMatcher::~RegexMatcher()
{
    pcre2_match_data_free(data_);
    pcre2_code_free(code_);
}

std::optional<LineMatch> RegexMatcher::Next(std::string_view line, std::size_t from, bool emptyAtFrom) const
{
    return match(line, from, emptyAtFrom ? 0 : PCRE2_NOTEMPTY_ATSTART);
}

std::optional<LineMatch> RegexMatcher::At(std::string_view line, std::size_t at) const { return match(line, at, PCRE2_ANCHORED); }

std::optional<LineMatch> RegexMatcher::match(std::string_view line, std::size_t from, unsigned options) const
{
    // PCRE2 reports a start past the end as an error, which would be thrown below; here it is no
    // match. A start equal to the size may still match empty.
    if (!code_ || from > line.size())
        return std::nullopt;
    // The whole line goes in with an offset, not a substring, so that ^ and lookbehind see what
    // stands before from.
    const int result = pcre2_match(code_, bytesOf(line), line.size(), from, options, data_, nullptr);
    if (result == PCRE2_ERROR_NOMATCH)
        return std::nullopt;
    if (result == PCRE2_ERROR_NOMEMORY)
        throw std::bad_alloc();
    // A limit on backtracking reached: saying nothing would read as "not found".
    if (result < 0)
        throw std::runtime_error(kCannotMatch + errorText(result));
    const PCRE2_SIZE* groups = pcre2_get_ovector_pointer(data_);
    return LineMatch { groups[0], groups[1] };
}

std::string RegexMatcher::Expand(std::string_view line, std::string_view replacement) const
{
    const PCRE2_SIZE* groups = data_ ? pcre2_get_ovector_pointer(data_) : nullptr;
    const std::size_t groupCount = data_ ? pcre2_get_ovector_count(data_) : 0;
    std::string text;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        const char next = i + 1 < replacement.size() ? replacement[i + 1] : '\0';
        if (c != '$' || !((next >= '0' && next <= '9') || next == '$')) {
            text += c;
            continue;
        }
        ++i;
        if (next == '$') {
            text += '$';
            continue;
        }
        // Only one digit is read: "$12" gives group 1 and then a plain 2.
        const auto group = static_cast<std::size_t>(next - '0');
        // A number past the pattern's groups adds nothing, and the offsets of an unset group must
        // not reach substr.
        if (group < groupCount && groups[2 * group] != PCRE2_UNSET)
            text += line.substr(groups[2 * group], groups[2 * group + 1] - groups[2 * group]);
    }
    return text;
}
