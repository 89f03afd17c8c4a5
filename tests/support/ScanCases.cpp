/*
 * Builds the expected tokens and the scanner's input for tables of cases.
 */
#include "ScanCases.h"

#include <cstring>
#include <utility>

Tok::Tok(std::string kindName, std::string tokenText)
    : kind(std::move(kindName))
    , text(std::move(tokenText))
{
}

Tok::Tok(PerlTokenKind perlKind, std::string tokenText)
    : Tok(nameOf(perlKind), std::move(tokenText))
{
}

std::string nameOf(PerlTokenKind kind) { return std::string(kPerlTokenKindNames[static_cast<std::size_t>(kind)]); }

std::vector<ScannedToken> tiled(const std::vector<Tok>& tokens)
{
    std::vector<ScannedToken> result;
    int start = 0;
    for (const Tok& t : tokens) {
        // Starts count bytes: "if", " " and "x" begin at 0, 2 and 3, and an empty text shares its
        // start with the next token.
        result.push_back({ start, t.kind, t.text });
        start += static_cast<int>(t.text.size());
    }
    return result;
}

std::unique_ptr<char[]> exactCopy(std::string_view text)
{
    auto buffer = std::make_unique<char[]>(text.size() + 1);
    // The length comes from the view, so NUL bytes inside the text are copied too.
    std::memcpy(buffer.get(), text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}
