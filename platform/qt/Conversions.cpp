/*
 * Parses integers by stripping blanks, sign and base prefix in that order, then gathering digits
 * under a limit. The parser reports failure as an empty optional, which the public function turns
 * into an exception carrying the text.
 */
#include "Conversions.h"

#include <cstdint>
#include <optional>

namespace {

constexpr const char* kNotAnInteger = "'%1' is not a valid integer value";

// The digit's value, or -1 when `c` is no digit in `base` (10 or 16).
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<int> parseInteger(QStringView text)
{
    while (text.startsWith(u' '))
        text = text.sliced(1);
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.sliced(1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.sliced(2);
    }
    // Catches a sign or prefix with no digits after it, such as "-" or "$", as well as empty text.
    if (text.isEmpty())
        return std::nullopt;
    // Negative decimals reach one further than positive ones, to allow -2147483648.
    const std::uint64_t limit = base == 16 ? 0xFFFF'FFFFu : negative ? 0x8000'0000u
                                                                     : 0x7FFF'FFFFu;
    std::uint64_t magnitude = 0;
    for (const QChar c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checked at every digit, so the 64-bit product cannot wrap however long the text is.
        if (magnitude > limit)
            return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // Negating unsigned avoids signed overflow: 0x80000000 stays itself and converts to
    // -2147483648, while "-$FFFFFFFF" gives 1.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

} // namespace

EConvertError::EConvertError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

int StrToInt(const QString& text)
{
    if (const std::optional<int> value = parseInteger(text))
        return *value;
    throw EConvertError(QString::fromUtf8(kNotAnInteger).arg(text));
}

QString IntToStr(int value)
{
    return QString::number(value);
}
