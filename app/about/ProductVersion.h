#pragma once
// The version the About box shows and `tintpad --version` prints.

inline constexpr const char* kProductVersion = "1.00";
