/*
 * Checks the tag names at compile time and finds the entity at a "&" by a linear search in table
 * order.
 */
#include "HtmlTables.h"

#include <algorithm>

namespace html {

namespace {

constexpr bool namesFollowTheHashRule()
{
    // "H1" measures 2 and passes; a name like "H1A" would also measure 2 and stop the build.
    return std::ranges::all_of(kTagNames, [](const TagName& t) { return measureTagWord(t.name.data()).length == static_cast<int>(t.name.size()); });
}
static_assert(namesFollowTheHashRule(), "every tag name must be one tag word");
static_assert(kTagKeywordCount == 198);

constexpr bool sameEntityChar(unsigned char c, char entityChar)
{
    const auto e = static_cast<unsigned char>(entityChar);
    // Setting bit 0x20 folds case: "A" (65) and "a" (97) both give 97. Digits, "#" and ";" must
    // match exactly.
    return isLetter(e) ? (c | 0x20) == (e | 0x20) : c == e;
}

} // namespace

int findEntity(const unsigned char* at)
{
    for (std::size_t i = 0; i < kEntities.size(); ++i) {
        const std::string_view entity = kEntities[i];
        std::size_t j = 1; // the "&" is already known
        while (j < entity.size() && sameEntityChar(at[j], entity[j]))
            ++j;
        if (j == entity.size())
            return static_cast<int>(i);
    }
    return kNoEntity;
}

} // namespace html
