#pragma once
// The data of the HTML highlighter: hash weights, tag keywords and entities.
// All of it is fixed at compile time.

#include "ByteTables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace html {

// "!" weighs 123, "/" 122, a letter its place in the alphabet in either case,
// anything else 0. So a non-zero weight marks the characters of a tag name's
// leading run, and comparing weights compares letters blind to case.
inline constexpr ByteTable kHashWeight = makeByteTable([](int c) {
    if (c == '!')
        return 123;
    if (c == '/')
        return 122;
    if (isUpper(c))
        return c - 'A' + 1;
    if (isLower(c))
        return c - 'a' + 1;
    return 0;
});

inline constexpr int kKeywordSlotCount = 244;

struct TagWord {
    int length = 0;
    int hash = 0; // capped at kKeywordSlotCount: a hash that reaches it is no keyword's
};

// Measures the tag word at `p`: the run of "!", "/" and letters and then the
// run of digits after it. The hash adds the weights of the first run and the
// values of the digits. Stops at the NUL like at any other character.
template <class Char>
constexpr TagWord measureTagWord(const Char* p)
{
    TagWord word;
    for (; kHashWeight[static_cast<unsigned char>(p[word.length])] != 0; ++word.length)
        word.hash = std::min(word.hash + kHashWeight[static_cast<unsigned char>(p[word.length])], kKeywordSlotCount);
    for (; isDigit(static_cast<unsigned char>(p[word.length])); ++word.length)
        word.hash = std::min(word.hash + (p[word.length] - '0'), kKeywordSlotCount);
    return word;
}

// A tag name, upper case; `closes` when it is a keyword with a leading "/" too.
struct TagName {
    std::string_view name;
    bool closes;
};

inline constexpr bool kCloses = true;
inline constexpr bool kOpensOnly = false;

// clang-format off
inline constexpr std::array<TagName, 109> kTagNames{ {
    { "A", kCloses }, { "ABBR", kCloses }, { "ACRONYM", kCloses }, { "ADDRESS", kCloses }, { "APPLET", kCloses },
    { "B", kCloses }, { "BIG", kCloses }, { "BLINK", kCloses }, { "BLOCKQUOTE", kCloses }, { "BODY", kCloses },
    { "BUTTON", kCloses }, { "CAPTION", kCloses }, { "CENTER", kCloses }, { "CITE", kCloses }, { "CODE", kCloses },
    { "COLGROUP", kCloses }, { "COMMENT", kCloses }, { "DD", kCloses }, { "DEL", kCloses }, { "DFN", kCloses },
    { "DIR", kCloses }, { "DIV", kCloses }, { "DL", kCloses }, { "DT", kCloses }, { "EM", kCloses }, { "EMBED", kCloses },
    { "FIELDSET", kCloses }, { "FONT", kCloses }, { "FORM", kCloses }, { "FRAMESET", kCloses }, { "H1", kCloses },
    { "H2", kCloses }, { "H3", kCloses }, { "H4", kCloses }, { "H5", kCloses }, { "H6", kCloses }, { "HEAD", kCloses },
    { "HTML", kCloses }, { "I", kCloses }, { "IFRAME", kCloses }, { "ILAYER", kCloses }, { "INS", kCloses },
    { "KBD", kCloses }, { "LABEL", kCloses }, { "LAYER", kCloses }, { "LEGEND", kCloses }, { "LI", kCloses },
    { "LISTING", kCloses }, { "MAP", kCloses }, { "MARQUEE", kCloses }, { "MENU", kCloses }, { "MULTICOL", kCloses },
    { "NOBR", kCloses }, { "NOEMBED", kCloses }, { "NOFRAMES", kCloses }, { "NOLAYER", kCloses }, { "NOSCRIPT", kCloses },
    { "OBJECT", kCloses }, { "OL", kCloses }, { "OPTION", kCloses }, { "P", kCloses }, { "PRE", kCloses }, { "Q", kCloses },
    { "S", kCloses }, { "SAMP", kCloses }, { "SCRIPT", kCloses }, { "SELECT", kCloses }, { "SERVER", kCloses },
    { "SMALL", kCloses }, { "SPAN", kCloses }, { "STRIKE", kCloses }, { "STRONG", kCloses }, { "STYLE", kCloses },
    { "SUB", kCloses }, { "SUP", kCloses }, { "TABLE", kCloses }, { "TBODY", kCloses }, { "TD", kCloses },
    { "TEXTAREA", kCloses }, { "TFOOT", kCloses }, { "TH", kCloses }, { "THEAD", kCloses }, { "TITLE", kCloses },
    { "TR", kCloses }, { "TT", kCloses }, { "U", kCloses }, { "UL", kCloses }, { "VAR", kCloses }, { "XMP", kCloses },

    { "AREA", kOpensOnly }, { "BASE", kOpensOnly }, { "BASEFONT", kOpensOnly }, { "BGSOUND", kOpensOnly },
    { "BR", kOpensOnly }, { "COL", kOpensOnly }, { "FRAME", kOpensOnly }, { "HR", kOpensOnly }, { "IMG", kOpensOnly },
    { "INPUT", kOpensOnly }, { "ISINDEX", kOpensOnly }, { "KEYGEN", kOpensOnly }, { "LINK", kOpensOnly },
    { "META", kOpensOnly }, { "NEXTID", kOpensOnly }, { "PARAM", kOpensOnly }, { "PLAINTEXT", kOpensOnly },
    { "SPACER", kOpensOnly }, { "WBR", kOpensOnly },

    { "!DOCTYPE", kOpensOnly },
} };
// clang-format on

// One tag keyword: a name of kTagNames as it stands or in its closing form.
struct TagKeyword {
    std::uint8_t name;
    bool closing;

    constexpr std::string_view Name() const { return kTagNames[name].name; }
    constexpr int Length() const { return static_cast<int>(Name().size()) + (closing ? 1 : 0); }
    constexpr int Hash() const { return (closing ? kHashWeight['/'] : 0) + measureTagWord(Name().data()).hash; }
    std::string Text() const { return (closing ? "/" : "") + std::string(Name()); }
};

inline constexpr std::size_t kTagKeywordCount = [] {
    std::size_t count = 0;
    for (const TagName& t : kTagNames)
        count += t.closes ? 2 : 1;
    return count;
}();

// Each name followed by its closing form, where it has one.
inline constexpr std::array<TagKeyword, kTagKeywordCount> kTagKeywords = [] {
    std::array<TagKeyword, kTagKeywordCount> words {};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kTagNames.size(); ++i) {
        words[n++] = { static_cast<std::uint8_t>(i), false };
        if (kTagNames[i].closes)
            words[n++] = { static_cast<std::uint8_t>(i), true };
    }
    return words;
}();

inline constexpr KeywordSlots<kKeywordSlotCount, kTagKeywordCount> kTagKeywordSlots
    = placeKeywords<kKeywordSlotCount, kTagKeywordCount>([](std::size_t i) { return kTagKeywords[i].Hash(); });

// The scanner compares at most this many keywords per tag word.
inline constexpr std::size_t kMaxKeywordsPerSlot = [] {
    std::size_t most = 0;
    for (std::size_t s = 0; s < kKeywordSlotCount; ++s)
        most = std::max(most, kTagKeywordSlots.Slot(s).size());
    return most;
}();
static_assert(kMaxKeywordsPerSlot <= 3);

// Each keyword as the scanner compares it: its length and the weight of each
// of its characters.
struct KeywordWeights {
    std::uint8_t length = 0;
    std::array<std::uint8_t, 11> weights {};
};

inline constexpr std::array<KeywordWeights, kTagKeywordCount> kTagKeywordWeights = [] {
    std::array<KeywordWeights, kTagKeywordCount> all {};
    for (std::size_t i = 0; i < kTagKeywordCount; ++i) {
        const TagKeyword k = kTagKeywords[i];
        KeywordWeights& w = all[i];
        if (k.closing)
            w.weights[w.length++] = kHashWeight['/'];
        for (const char c : k.Name())
            w.weights[w.length++] = kHashWeight[static_cast<unsigned char>(c)];
    }
    return all;
}();

// Whether the tag word of `length` bytes at `word`, with the hash `hash`
// below kKeywordSlotCount, is a keyword: same length and equal weights
// position by position.
inline bool isTagKeyword(const unsigned char* word, int length, int hash)
{
    for (const std::uint16_t i : kTagKeywordSlots.Slot(static_cast<std::size_t>(hash))) {
        const KeywordWeights& keyword = kTagKeywordWeights[i];
        if (keyword.length != length)
            continue;
        int j = 0;
        while (j < length && kHashWeight[word[j]] == keyword.weights[static_cast<std::size_t>(j)])
            ++j;
        if (j == length)
            return true;
    }
    return false;
}

// Searched in this order; the first whose whole text stands at a "&" is taken.
// clang-format off
inline constexpr std::array<std::string_view, 151> kEntities{ {
    "&amp;", "&lt;", "&gt;", "&quot;", "&trade;", "&nbsp;", "&copy;", "&reg;", "&Agrave;", "&Aacute;", "&Acirc;",
    "&Atilde;", "&Auml;", "&Aring;", "&AElig;", "&Ccedil;", "&Egrave;", "&Eacute;", "&Ecirc;", "&Euml;", "&Igrave;",
    "&Iacute;", "&Icirc;", "&Iuml;", "&ETH;", "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;", "&Otilde;", "&Ouml;",
    "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;", "&Uuml;", "&Yacute;", "&THORN;", "&szlig;", "&agrave;", "&aacute;",
    "&acirc;", "&atilde;", "&auml;", "&aring;", "&aelig;", "&ccedil;", "&egrave;", "&eacute;", "&ecirc;", "&euml;",
    "&igrave;", "&iacute;", "&icirc;", "&iuml;", "&eth;", "&ntilde;", "&ograve;", "&oacute;", "&ocirc;", "&otilde;",
    "&ouml;", "&oslash;", "&ugrave;", "&uacute;", "&ucirc;", "&uuml;", "&yacute;", "&thorn;", "&yuml;", "&iexcl;",
    "&cent;", "&pound;", "&curren;", "&yen;", "&brvbar;", "&sect;", "&uml;", "&ordf;", "&laquo;", "&shy;", "&macr;",
    "&deg;", "&plusmn;", "&sup2;", "&sup3;", "&acute;", "&micro;", "&middot;", "&cedil;", "&sup1;", "&ordm;", "&raquo;",
    "&frac14;", "&frac12;", "&frac34;", "&iquest;", "&times;", "&divide;", "&euro;", "&#9;", "&#127;", "&#128;",
    "&#129;", "&#130;", "&#131;", "&#132;", "&ldots;", "&#134;", "&#135;", "&#136;", "&#137;", "&#138;", "&#139;",
    "&#140;", "&#141;", "&#142;", "&#143;", "&#144;", "&#152;", "&#153;", "&#154;", "&#155;", "&#156;", "&#157;",
    "&#158;", "&#159;", "&#161;", "&#162;", "&#163;", "&#164;", "&#165;", "&#166;", "&#167;", "&#168;", "&#170;",
    "&#175;", "&#176;", "&#177;", "&#178;", "&#180;", "&#181;", "&#183;", "&#184;", "&#185;", "&#186;", "&#188;",
    "&#189;", "&#190;", "&#191;", "&#215;",
} };
// clang-format on

inline constexpr int kNoEntity = -1;

// The index of the first entity whose text stands at `at` (a "&"), letters
// compared blind to case, or kNoEntity. Reads no further than the first
// character that differs, so never past the line's NUL.
int findEntity(const unsigned char* at);

} // namespace html
