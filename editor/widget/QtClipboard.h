#pragma once
// The system clipboard, or X11's selection, for the editor model: text as UTF-8,
// and a mark of our own that the text is a column block, so
// that a rectangle copied here pastes back as a rectangle.

#include "Clipboard.h"

#include <QClipboard>

class QtClipboard final : public Clipboard {
public:
    explicit QtClipboard(QClipboard::Mode mode = QClipboard::Clipboard)
        : mode_(mode)
    {
    }

    ClipboardText Read() override;
    void SetText(std::string_view text, bool columnBlock) override;
    void Offer(LazyText text, bool columnBlock) override;

private:
    QClipboard::Mode mode_;
};
