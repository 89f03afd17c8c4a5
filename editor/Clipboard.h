#pragma once
// The clipboard as the editor model sees it: bytes, lines separated by "\n"
// (a CR LF or a lone CR from elsewhere is read as a line break too), and whether
// the text is a column block, so that a rectangle pastes back as a rectangle.
// The widget maps this to the system clipboard; MemoryClipboard serves without one.

#include <string>
#include <string_view>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string Text() = 0;
    virtual bool IsColumnBlock() = 0;
    virtual void SetText(std::string_view text, bool columnBlock) = 0;
};

class MemoryClipboard final : public Clipboard {
public:
    std::string Text() override { return text_; }
    bool IsColumnBlock() override { return columnBlock_; }
    void SetText(std::string_view text, bool columnBlock) override
    {
        text_ = text;
        columnBlock_ = columnBlock;
    }

private:
    std::string text_;
    bool columnBlock_ = false;
};
