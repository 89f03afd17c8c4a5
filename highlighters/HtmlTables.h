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
inline constexpr ByteTable HashWeight = makeByteTable([](int c) {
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

inline constexpr int KeywordSlotCount = 244;

struct TagWord {
    int length = 0;
    int hash = 0; // capped at KeywordSlotCount: a hash that reaches it is no keyword's
};

// Measures the tag word at `p`: the run of "!", "/" and letters and then the
// run of digits after it. The hash adds the weights of the first run and the
// values of the digits. Stops at the NUL like at any other character.
template <class Char>
constexpr TagWord measureTagWord(const Char* p)
{
    TagWord word;
    for (; HashWeight[static_cast<unsigned char>(p[word.length])] != 0; ++word.length)
        word.hash = std::min(word.hash + HashWeight[static_cast<unsigned char>(p[word.length])], KeywordSlotCount);
    for (; isDigit(static_cast<unsigned char>(p[word.length])); ++word.length)
        word.hash = std::min(word.hash + (p[word.length] - '0'), KeywordSlotCount);
    return word;
}

// A tag name, upper case; `closes` when it is a keyword with a leading "/" too.
struct TagName {
    std::string_view name;
    bool closes;
};

inline constexpr bool Closes = true;
inline constexpr bool OpensOnly = false;

inline constexpr std::array<TagName, 109> TagNames{ {
    { "A", Closes }, { "ABBR", Closes }, { "ACRONYM", Closes }, { "ADDRESS", Closes }, { "APPLET", Closes },
    { "B", Closes }, { "BIG", Closes }, { "BLINK", Closes }, { "BLOCKQUOTE", Closes }, { "BODY", Closes },
    { "BUTTON", Closes }, { "CAPTION", Closes }, { "CENTER", Closes }, { "CITE", Closes }, { "CODE", Closes },
    { "COLGROUP", Closes }, { "COMMENT", Closes }, { "DD", Closes }, { "DEL", Closes }, { "DFN", Closes },
    { "DIR", Closes }, { "DIV", Closes }, { "DL", Closes }, { "DT", Closes }, { "EM", Closes }, { "EMBED", Closes },
    { "FIELDSET", Closes }, { "FONT", Closes }, { "FORM", Closes }, { "FRAMESET", Closes }, { "H1", Closes },
    { "H2", Closes }, { "H3", Closes }, { "H4", Closes }, { "H5", Closes }, { "H6", Closes }, { "HEAD", Closes },
    { "HTML", Closes }, { "I", Closes }, { "IFRAME", Closes }, { "ILAYER", Closes }, { "INS", Closes },
    { "KBD", Closes }, { "LABEL", Closes }, { "LAYER", Closes }, { "LEGEND", Closes }, { "LI", Closes },
    { "LISTING", Closes }, { "MAP", Closes }, { "MARQUEE", Closes }, { "MENU", Closes }, { "MULTICOL", Closes },
    { "NOBR", Closes }, { "NOEMBED", Closes }, { "NOFRAMES", Closes }, { "NOLAYER", Closes }, { "NOSCRIPT", Closes },
    { "OBJECT", Closes }, { "OL", Closes }, { "OPTION", Closes }, { "P", Closes }, { "PRE", Closes }, { "Q", Closes },
    { "S", Closes }, { "SAMP", Closes }, { "SCRIPT", Closes }, { "SELECT", Closes }, { "SERVER", Closes },
    { "SMALL", Closes }, { "SPAN", Closes }, { "STRIKE", Closes }, { "STRONG", Closes }, { "STYLE", Closes },
    { "SUB", Closes }, { "SUP", Closes }, { "TABLE", Closes }, { "TBODY", Closes }, { "TD", Closes },
    { "TEXTAREA", Closes }, { "TFOOT", Closes }, { "TH", Closes }, { "THEAD", Closes }, { "TITLE", Closes },
    { "TR", Closes }, { "TT", Closes }, { "U", Closes }, { "UL", Closes }, { "VAR", Closes }, { "XMP", Closes },

    { "AREA", OpensOnly }, { "BASE", OpensOnly }, { "BASEFONT", OpensOnly }, { "BGSOUND", OpensOnly },
    { "BR", OpensOnly }, { "COL", OpensOnly }, { "FRAME", OpensOnly }, { "HR", OpensOnly }, { "IMG", OpensOnly },
    { "INPUT", OpensOnly }, { "ISINDEX", OpensOnly }, { "KEYGEN", OpensOnly }, { "LINK", OpensOnly },
    { "META", OpensOnly }, { "NEXTID", OpensOnly }, { "PARAM", OpensOnly }, { "PLAINTEXT", OpensOnly },
    { "SPACER", OpensOnly }, { "WBR", OpensOnly },

    { "!DOCTYPE", OpensOnly },
} };

// One tag keyword: a name of TagNames as it stands or in its closing form.
struct TagKeyword {
    std::uint8_t name;
    bool closing;

    constexpr std::string_view Name() const { return TagNames[name].name; }
    constexpr int Length() const { return static_cast<int>(Name().size()) + (closing ? 1 : 0); }
    constexpr int Hash() const { return (closing ? HashWeight['/'] : 0) + measureTagWord(Name().data()).hash; }
    std::string Text() const { return (closing ? "/" : "") + std::string(Name()); }
};

inline constexpr std::size_t TagKeywordCount = [] {
    std::size_t count = 0;
    for (const TagName& t : TagNames)
        count += t.closes ? 2 : 1;
    return count;
}();

// Each name followed by its closing form, where it has one.
inline constexpr std::array<TagKeyword, TagKeywordCount> TagKeywords = [] {
    std::array<TagKeyword, TagKeywordCount> words{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < TagNames.size(); ++i) {
        words[n++] = { static_cast<std::uint8_t>(i), false };
        if (TagNames[i].closes)
            words[n++] = { static_cast<std::uint8_t>(i), true };
    }
    return words;
}();

inline constexpr KeywordSlots<KeywordSlotCount, TagKeywordCount> TagKeywordSlots
    = placeKeywords<KeywordSlotCount, TagKeywordCount>([](std::size_t i) { return TagKeywords[i].Hash(); });

// The scanner compares at most this many keywords per tag word.
inline constexpr std::size_t MaxKeywordsPerSlot = [] {
    std::size_t most = 0;
    for (std::size_t s = 0; s < KeywordSlotCount; ++s)
        most = std::max(most, TagKeywordSlots.Slot(s).size());
    return most;
}();
static_assert(MaxKeywordsPerSlot <= 3);

// Each keyword as the scanner compares it: its length and the weight of each
// of its characters.
struct KeywordWeights {
    std::uint8_t length = 0;
    std::array<std::uint8_t, 11> weights{};
};

inline constexpr std::array<KeywordWeights, TagKeywordCount> TagKeywordWeights = [] {
    std::array<KeywordWeights, TagKeywordCount> all{};
    for (std::size_t i = 0; i < TagKeywordCount; ++i) {
        const TagKeyword k = TagKeywords[i];
        KeywordWeights& w = all[i];
        if (k.closing)
            w.weights[w.length++] = HashWeight['/'];
        for (const char c : k.Name())
            w.weights[w.length++] = HashWeight[static_cast<unsigned char>(c)];
    }
    return all;
}();

// Whether the tag word of `length` bytes at `word`, with the hash `hash`
// below KeywordSlotCount, is a keyword: same length and equal weights
// position by position.
inline bool isTagKeyword(const unsigned char* word, int length, int hash)
{
    for (const std::uint16_t i : TagKeywordSlots.Slot(static_cast<std::size_t>(hash))) {
        const KeywordWeights& keyword = TagKeywordWeights[i];
        if (keyword.length != length)
            continue;
        int j = 0;
        while (j < length && HashWeight[word[j]] == keyword.weights[static_cast<std::size_t>(j)])
            ++j;
        if (j == length)
            return true;
    }
    return false;
}

// Searched in this order; the first whose whole text stands at a "&" is taken.
inline constexpr std::array<std::string_view, 151> Entities{ {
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

inline constexpr int NoEntity = -1;

// The index of the first entity whose text stands at `at` (a "&"), letters
// compared blind to case, or NoEntity. Reads no further than the first
// character that differs, so never past the line's NUL.
int findEntity(const unsigned char* at);

} // namespace html
