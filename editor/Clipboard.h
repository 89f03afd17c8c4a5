#pragma once
// The clipboard as the editor model sees it: bytes, lines separated by "\n"
// (a CR LF or a lone CR from elsewhere is read as a line break too), and whether
// the text is a column block, so that a rectangle pastes back as a rectangle.
// The widget maps this to the system clipboard; MemoryClipboard serves without one.

#include <optional>
#include <string>
#include <string_view>

// What a clipboard holds, read once.
struct ClipboardText {
    std::string bytes;
    bool columnBlock = false;
    // A character of the clipboard's text that has no byte in the document:
    // such a text cannot be pasted, and `bytes` is empty.
    std::optional<char32_t> unwritable;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual ClipboardText Read() = 0;
    virtual void SetText(std::string_view text, bool columnBlock) = 0;
};

class MemoryClipboard final : public Clipboard {
public:
    ClipboardText Read() override { return { text_, columnBlock_, std::nullopt }; }
    void SetText(std::string_view text, bool columnBlock) override
    {
        text_ = text;
        columnBlock_ = columnBlock;
    }

    const std::string& Text() const { return text_; }
    bool IsColumnBlock() const { return columnBlock_; }

private:
    std::string text_;
    bool columnBlock_ = false;
};
