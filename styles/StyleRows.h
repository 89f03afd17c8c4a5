#pragma once
// A colour style as rows: what a style list holds and its file stores. Texts
// are bytes, as the file keeps them.

#include <cstdint>
#include <string>
#include <vector>

struct StyleRow {
    std::string caption;
    std::int32_t imageIndex = 0;
    std::vector<std::string> subItems;
    friend bool operator==(const StyleRow&, const StyleRow&) = default;
};

using StyleRows = std::vector<StyleRow>;
