// Arbitrary bytes as a style-list file. Whatever the decoder accepts must encode
// back to the bytes it began with (those after the last item are ignored), unless
// a text was cut at a zero byte; then the cut rows must survive another round unchanged.

#include "StyleListCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool holds, const char* property, std::size_t size)
{
    if (!holds) {
        std::fprintf(stderr, "style list of %zu bytes: %s\n", size, property);
        std::abort();
    }
}

bool holdsZeroByte(const StyleRows& rows)
{
    for (const StyleRow& row : rows) {
        if (row.caption.find('\0') != std::string::npos)
            return true;
        for (const std::string& text : row.subItems)
            if (text.find('\0') != std::string::npos)
                return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto rows = decodeStyleList(input);
    if (!rows)
        return 0;
    check(!holdsZeroByte(*rows), "a decoded text holds a zero byte", size);
    const std::string again = encodeStyleList(*rows);
    // Only a cut text or ignored bytes make the file shorter; the layout around the texts is fixed.
    if (input.starts_with(again))
        return 0;
    check(again.size() < input.size(), "re-encoded file differs from the input but is not shorter", size);
    check(decodeStyleList(again) == rows, "cut rows change on another round", size);
    return 0;
}
