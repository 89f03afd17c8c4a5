#include "Windows1252.h"

#include <algorithm>
#include <array>

namespace {

// Code points of bytes 0x80 to 0x9F; the rest map to themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t codePointOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

} // namespace

QString bytesToQString(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes)
        *out++ = QChar(codePointOf(static_cast<unsigned char>(c)));
    return text;
}

std::optional<char> byteOf(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<char>(character);
    const auto found = std::find(kHighControls.begin(), kHighControls.end(), character);
    if (found == kHighControls.end())
        return std::nullopt;
    return static_cast<char>(0x80 + (found - kHighControls.begin()));
}

ExactBytes encodeExactly(const QString& text)
{
    ExactBytes encoded;
    encoded.bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t character : text.toUcs4()) {
        const std::optional<char> byte = byteOf(character);
        if (!byte)
            return { {}, character };
        encoded.bytes.push_back(*byte);
    }
    return encoded;
}

QString characterName(char32_t character)
{
    const QString codePoint = QString::number(character, 16).toUpper().rightJustified(4, u'0');
    return QStringLiteral("\"%1\" (U+%2)").arg(QString::fromUcs4(&character, 1), codePoint);
}

std::optional<std::string> exactBytesOf(const QString& text)
{
    ExactBytes encoded = encodeExactly(text);
    if (encoded.unwritable)
        return std::nullopt;
    return std::move(encoded.bytes);
}
