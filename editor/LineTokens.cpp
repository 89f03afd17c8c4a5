#include "LineTokens.h"

#include <cstring>

void LineTokens::Scan(const LineBuffer& lines, int index, int tabWidth)
{
    expanded_.clear();
    for (const char c : lines.Line(index)) {
        if (c == '\t')
            expanded_.append(static_cast<std::size_t>(tabWidth) - expanded_.size() % static_cast<std::size_t>(tabWidth), ' ');
        else
            expanded_.push_back(c);
    }
    tokens_.clear();
    int scanned = 0;
    if (TCustomHighlighter* h = lines.Highlighter()) {
        h->SetRangeState(lines.StartState(index));
        h->BeginLine(expanded_.c_str(), index);
        for (; !h->AtLineEnd(); h->NextToken())
            tokens_.push_back({ h->TokenStart(), h->TokenLength(), h->TokenAttributes() });
        scanned = h->TokenStart();
    }
    const int length = static_cast<int>(expanded_.size());
    if (scanned < length)
        tokens_.push_back({ scanned, length - scanned, nullptr });
}
