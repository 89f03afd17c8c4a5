#pragma once
// The pieces of the scanners' tables of cases: expected tokens laid end to end,
// and lines copied into buffers of their exact size.

#include "PerlSyn.h"
#include "ScanHelpers.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An expected token; its start follows from the texts of the tokens before it.
struct Tok {
    Tok(std::string kindName, std::string tokenText);
    // Perl's cases name their kinds by the enumeration.
    Tok(PerlTokenKind perlKind, std::string tokenText);

    std::string kind;
    std::string text;
};

// The name TokenKindName gives a Perl kind.
std::string nameOf(PerlTokenKind kind);

// The tokens laid end to end from column 0, as they must tile their line.
std::vector<ScannedToken> tiled(const std::vector<Tok>& tokens);

// A heap copy of `text` and a NUL, in a buffer that ends right there, so that
// the sanitizer build catches any read past the NUL.
std::unique_ptr<char[]> exactCopy(std::string_view text);
