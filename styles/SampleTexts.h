#pragma once
// The texts the colour dialog shows in each language's colours: 8-bit bytes,
// lines split by "\n".

#include "Languages.h"

#include <string_view>

std::string_view sampleText(Language language);
