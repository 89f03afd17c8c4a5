// Arbitrary bytes as a run of lines, each scanned from an arbitrary start state
// and again from the state the line before it ended in; any broken property aborts.
// Input: lines separated by LF; the first byte of each line is its start state.

#include "Languages.h"
#include "ScanProperties.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto h = makeHighlighter(FUZZ_LANGUAGE);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::uintptr_t carried = 0;
    while (!input.empty()) {
        const std::size_t lf = input.find('\n');
        const std::string_view piece = input.substr(0, lf);
        input.remove_prefix(lf == std::string_view::npos ? input.size() : lf + 1);
        if (piece.empty())
            continue;
        const auto given = static_cast<std::uint8_t>(piece[0]);
        const std::string_view line = piece.substr(1);
        for (const std::uintptr_t start : { static_cast<std::uintptr_t>(given), carried }) {
            const std::string fault = checkLineProperties(*h, line, start);
            if (!fault.empty()) {
                std::fprintf(stderr, "%s, line of %zu bytes from state %zu: %s\n", FUZZ_LANGUAGE, line.size(), static_cast<std::size_t>(start), fault.c_str());
                std::abort();
            }
        }
        const std::string copy(line);
        h->SetRangeState(carried);
        h->BeginLine(copy.c_str(), 0);
        h->ScanToLineEnd();
        carried = h->GetRangeState();
    }
    return 0;
}
