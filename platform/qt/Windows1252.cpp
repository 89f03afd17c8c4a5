#include "Windows1252.h"

#include "TextCodec.h"

QString bytesToQString(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes)
        *out++ = QChar(static_cast<char16_t>(windows1252Character(static_cast<unsigned char>(c))));
    return text;
}

std::optional<char> byteOf(char32_t character) { return windows1252Byte(character); }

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
