#pragma once
// Text to number and back, with the VCL's rules and its error.

#include <QString>

#include <stdexcept>

// A text that is not what a conversion needs; the message is shown as it stands.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message);
};

// Leading blanks, an optional sign, then decimal digits or hexadecimal ones
// after "$" or "0x". Decimal must fit an int; hexadecimal may use all 32 bits,
// so "$FFFFFFFF" is -1. Anything else throws EConvertError.
int StrToInt(const QString& text);

QString IntToStr(int value);
