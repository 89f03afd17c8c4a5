/*
 * Widens each Windows-1252 byte to one UTF-16 unit, and writes a character in quotes beside its
 * hex code point.
 */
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

QString characterName(char32_t character)
{
    // Pads to at least four digits: 0x41 becomes 0041, 0x1F600 stays 1F600.
    const QString codePoint = QString::number(character, 16).toUpper().rightJustified(4, u'0');
    return QStringLiteral("\"%1\" (U+%2)").arg(QString::fromUcs4(&character, 1), codePoint);
}
