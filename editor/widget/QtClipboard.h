#pragma once
// The system clipboard for the editor model: text through the 8-bit mapping,
// and a mark of our own that the text is a column block, so that a rectangle
// copied here pastes back as a rectangle.

#include "Clipboard.h"

class QtClipboard final : public Clipboard {
public:
    ClipboardText Read() override;
    void SetText(std::string_view text, bool columnBlock) override;
};
