#include "ScanCases.h"

#include <cstring>
#include <utility>

Tok::Tok(std::string kind, std::string text)
    : kind(std::move(kind))
    , text(std::move(text))
{
}

Tok::Tok(PerlTokenKind kind, std::string text)
    : Tok(nameOf(kind), std::move(text))
{
}

std::string nameOf(PerlTokenKind kind) { return std::string(kPerlTokenKindNames[static_cast<std::size_t>(kind)]); }

std::vector<ScannedToken> tiled(const std::vector<Tok>& tokens)
{
    std::vector<ScannedToken> result;
    int start = 0;
    for (const Tok& t : tokens) {
        result.push_back({ start, t.kind, t.text });
        start += static_cast<int>(t.text.size());
    }
    return result;
}

std::unique_ptr<char[]> exactCopy(std::string_view text)
{
    auto buffer = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(buffer.get(), text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}
