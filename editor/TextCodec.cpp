#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

constexpr DecodedChar kInvalidByte = { kReplacementCharacter, 1 };

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// What a byte allows as the first of a UTF-8 sequence, RFC 3629 strict: the
// sequence's length (0 for a byte that starts none) and the range of the
// second byte, which rules out overlong forms, the surrogates and everything
// above U+10FFFF.
struct Lead {
    unsigned char length;
    unsigned char low;
    unsigned char high;
};

constexpr std::array<Lead, 256> kLeads = [] {
    std::array<Lead, 256> leads {};
    for (int b = 0xC2; b <= 0xF4; ++b)
        leads[static_cast<std::size_t>(b)] = { static_cast<unsigned char>(b < 0xE0 ? 2 : b < 0xF0 ? 3
                                                                                                  : 4),
            0x80, 0xBF };
    leads[0xE0].low = 0xA0;  // else overlong
    leads[0xED].high = 0x9F; // else a surrogate
    leads[0xF0].low = 0x90;  // else overlong
    leads[0xF4].high = 0x8F; // else above U+10FFFF
    return leads;
}();

// The length of the UTF-8 sequence that starts at `at`, or 0 when none does
// (an ASCII byte included).
inline int sequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const Lead lead = kLeads[byte(0)];
    const std::size_t length = lead.length;
    if (length == 0 || text.size() - at < length || byte(1) < lead.low || byte(1) > lead.high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(byte(i)))
            return 0;
    }
    return static_cast<int>(length);
}

DecodedChar decodeUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return { lead, 1 };
    const int length = sequenceLength(text, at);
    if (length == 0)
        return kInvalidByte;
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3F);
    return { code, length };
}

class Utf8Codec final : public TextCodec {
public:
    Encoding Kind() const override { return Encoding::Utf8; }
    std::string_view Name() const override { return "UTF-8"; }
    DecodedChar Decode(std::string_view text, std::size_t at) const override { return decodeUtf8(text, at); }

    // A valid sequence cannot start inside another one (its lead byte is no
    // continuation byte), so the one that ends exactly at `at` is the
    // character there; with none, the byte before is one of its own.
    std::size_t PreviousStart(std::string_view text, std::size_t at) const override
    {
        if (!isContinuation(static_cast<unsigned char>(text[at - 1])))
            return at - 1;
        for (std::size_t length = 2; length <= 4 && length <= at; ++length) {
            const std::size_t start = at - length;
            if (!isContinuation(static_cast<unsigned char>(text[start])))
                return static_cast<std::size_t>(sequenceLength(text, start)) == length ? start : at - 1;
        }
        return at - 1;
    }

    std::optional<std::string> Encode(char32_t code) const override
    {
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return std::nullopt;
        if (code < 0x80)
            return std::string(1, static_cast<char>(code));
        const int length = code < 0x800 ? 2 : code < 0x10000 ? 3
                                                             : 4;
        std::string bytes(static_cast<std::size_t>(length), '\0');
        for (int i = length - 1; i > 0; --i, code >>= 6)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>(0x80 | (code & 0x3F));
        bytes[0] = static_cast<char>(((0xFF00 >> length) & 0xFF) | code);
        return bytes;
    }

    bool OneCellPerByte() const override { return false; }
};

// Code points of bytes 0x80 to 0x9F; the rest map to themselves.
// clang-format off
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

class Windows1252Codec final : public TextCodec {
public:
    Encoding Kind() const override { return Encoding::Windows1252; }
    std::string_view Name() const override { return "Windows-1252"; }
    DecodedChar Decode(std::string_view text, std::size_t at) const override
    {
        return { windows1252Character(static_cast<unsigned char>(text[at])), 1 };
    }
    std::size_t PreviousStart(std::string_view, std::size_t at) const override { return at - 1; }
    std::optional<std::string> Encode(char32_t code) const override
    {
        const std::optional<char> byte = windows1252Byte(code);
        return byte ? std::optional<std::string>(std::string(1, *byte)) : std::nullopt;
    }
    bool OneCellPerByte() const override { return true; }
};

} // namespace

const TextCodec& codecOf(Encoding encoding)
{
    static const Utf8Codec utf8;
    static const Windows1252Codec windows1252;
    return encoding == Encoding::Utf8 ? static_cast<const TextCodec&>(utf8) : windows1252;
}

char32_t windows1252Character(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::optional<char> windows1252Byte(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    const auto* const found = std::find(kHighControls.begin(), kHighControls.end(), code);
    if (found == kHighControls.end())
        return std::nullopt;
    return static_cast<char>(0x80 + (found - kHighControls.begin()));
}

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080;

std::uint64_t highBitsAt(const unsigned char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word & kHighBits;
}

// Eight bytes with the first in the lowest bits, so that shifting a mask left
// by 8 moves it to the next byte.
std::uint64_t littleEndianWord(const unsigned char* bytes)
{
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, sizeof word);
    } else {
        for (int i = 7; i >= 0; --i)
            word = word << 8 | bytes[i];
    }
    return word;
}

// The lead bytes of a word, as the high bit of each: those that want at least
// one, two or three continuation bytes after them.
struct LeadMasks {
    std::uint64_t one = 0;
    std::uint64_t two = 0;
    std::uint64_t three = 0;
};

// The high bit of each byte of `word` that is `byte`.
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
    const std::uint64_t zeroWhereEqual = word ^ (std::uint64_t { byte } * 0x0101010101010101);
    return ~(((zeroWhereEqual & kLow7) + kLow7) | zeroWhereEqual | kLow7);
}

// Whether eight bytes (followed by `after`) keep to UTF-8, given the leads of
// the word before. Every continuation byte (10xxxxxx) must stand exactly where
// a lead before it wants one, which the masks check for all eight bytes at
// once. Most leads allow any continuation byte after them; the others (the
// overlong C0 and C1, the narrower ranges after E0, ED, F0 and F4, and F5 to
// FF, which start nothing) are looked up one by one.
inline bool validWord(const unsigned char* bytes, unsigned char after, LeadMasks& leads)
{
    const std::uint64_t word = littleEndianWord(bytes);
    const LeadMasks before = leads;
    leads.one = word & (word << 1) & kHighBits; // 11xxxxxx
    leads.two = leads.one & (word << 2);        // 111xxxxx
    leads.three = leads.two & (word << 3);      // 1111xxxx
    const std::uint64_t continuations = word & ~(word << 1) & kHighBits;
    const std::uint64_t wanted = (leads.one << 8 | before.one >> 56) | (leads.two << 16 | before.two >> 48)
        | (leads.three << 24 | before.three >> 40);
    if (wanted != continuations)
        return false;
    const std::uint64_t special = bytesEqual(word & 0xFEFEFEFEFEFEFEFE, 0xC0) | bytesEqual(word, 0xE0) | bytesEqual(word, 0xED) | leads.three;
    for (std::uint64_t rest = special; rest != 0; rest &= rest - 1) {
        const int at = std::countr_zero(rest) / 8;
        const Lead lead = kLeads[bytes[at]];
        const unsigned char next = at < 7 ? bytes[at + 1] : after;
        if (lead.length == 0 || next < lead.low || next > lead.high)
            return false;
    }
    return true;
}

} // namespace

// Eight bytes at a time, and ASCII sixteen at a time while no lead waits for
// its continuation bytes.
Encoding detectEncoding(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8ByteOrderMark))
        return Encoding::Utf8;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    LeadMasks leads;
    std::size_t at = 0;
    while (at + 8 <= size) {
        if (leads.one == 0 && at + 16 <= size && (highBitsAt(data + at) | highBitsAt(data + at + 8)) == 0) {
            at += 16;
            continue;
        }
        if (!validWord(data + at, at + 8 < size ? data[at + 8] : 0, leads))
            return Encoding::Windows1252;
        at += 8;
    }
    // The rest and a word after it, padded with ASCII NULs: a sequence cut at
    // the end wants continuation bytes there.
    unsigned char rest[16] = {};
    if (at < size)
        std::memcpy(rest, data + at, size - at);
    const bool valid = validWord(rest, rest[8], leads) && validWord(rest + 8, 0, leads);
    return valid ? Encoding::Utf8 : Encoding::Windows1252;
}

namespace {

bool joinsTheCellBefore(const DecodedChar& c) { return c.length > 1 && cellWidth(c.code) == 0; }

// The length of the character at `at` and the column after it, which starts
// at `column`; ASCII needs no decoding.
struct Step {
    std::size_t length;
    Column after;
};

Step stepAt(std::string_view line, std::size_t at, Column column, int tabWidth, const TextCodec& codec)
{
    if (static_cast<unsigned char>(line[at]) < 0x80)
        return { 1, nextColumn(line[at], column, tabWidth) };
    const DecodedChar c = codec.Decode(line, at);
    return { static_cast<std::size_t>(c.length), column + cellWidth(c.code) };
}

} // namespace

Column columnOf(std::string_view line, int byte, int tabWidth, const TextCodec& codec)
{
    if (codec.OneCellPerByte())
        return columnOf(line, byte, tabWidth);
    const auto end = static_cast<std::size_t>(std::max(byte, 0));
    Column column = 0;
    for (std::size_t at = 0; at < end && at < line.size();) {
        const Step step = stepAt(line, at, column, tabWidth, codec);
        if (at + step.length > end)
            break; // `byte` is inside this character: its column is where the character starts
        column = step.after;
        at += step.length;
    }
    return column + static_cast<Column>(end > line.size() ? end - line.size() : 0);
}

int byteAtColumn(std::string_view line, Column column, int tabWidth, const TextCodec& codec)
{
    if (codec.OneCellPerByte())
        return byteAtColumn(line, column, tabWidth);
    Column at = 0;
    std::size_t byte = 0;
    while (byte < line.size()) {
        const Step step = stepAt(line, byte, at, tabWidth, codec);
        if (step.after > column)
            return static_cast<int>(byte);
        at = step.after;
        byte += step.length;
    }
    const Column beyond = static_cast<Column>(byte) + (column > at ? column - at : 0);
    return static_cast<int>(std::min<Column>(beyond, INT_MAX));
}

int nextCaretStop(std::string_view line, int byte, const TextCodec& codec)
{
    auto at = static_cast<std::size_t>(byte);
    if (codec.OneCellPerByte() || at >= line.size())
        return byte + 1;
    at += static_cast<std::size_t>(codec.Decode(line, at).length);
    while (at < line.size()) {
        const DecodedChar c = codec.Decode(line, at);
        if (!joinsTheCellBefore(c))
            break;
        at += static_cast<std::size_t>(c.length);
    }
    return static_cast<int>(at);
}

int previousCaretStop(std::string_view line, int byte, const TextCodec& codec)
{
    if (byte <= 0)
        return 0;
    auto at = static_cast<std::size_t>(byte);
    if (codec.OneCellPerByte() || at > line.size())
        return byte - 1;
    do
        at = codec.PreviousStart(line, at);
    while (at > 0 && joinsTheCellBefore(codec.Decode(line, at)));
    return static_cast<int>(at);
}
