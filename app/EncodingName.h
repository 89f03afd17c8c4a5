#pragma once
// An encoding as the menu and the status bar name it: as its codec names itself.

#include "TextCodec.h"

#include <QString>

#include <string_view>

inline QString encodingName(Encoding encoding)
{
    const std::string_view name = codecOf(encoding).Name();
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
