#pragma once
// The clipboard as the editor model sees it: UTF-8 text, lines separated by "\n"
// (a CR LF or a lone CR from elsewhere is read as a line break too), and whether
// the text is a column block, so that a rectangle pastes back as a rectangle.
// The widget maps this to the system clipboard; MemoryClipboard serves without one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What a clipboard holds, read once.
struct ClipboardText {
    std::string text; // UTF-8
    bool columnBlock = false;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual ClipboardText Read() = 0;
    virtual void SetText(std::string_view text, bool columnBlock) = 0;
    // A text made only when it is read, so that offering a large selection
    // costs nothing until someone pastes it: `text` gives it, or nothing once
    // it cannot any more. A clipboard that cannot wait takes the text at once.
    using LazyText = std::function<std::optional<std::string>()>;
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the clipboards that wait keep it
    virtual void Offer(LazyText text, bool columnBlock) { SetText(text().value_or(std::string()), columnBlock); }
};

class MemoryClipboard final : public Clipboard {
public:
    ClipboardText Read() override { return { Text(), columnBlock_ }; }
    void SetText(std::string_view text, bool columnBlock) override
    {
        text_ = text;
        lazy_ = nullptr;
        columnBlock_ = columnBlock;
    }
    void Offer(LazyText text, bool columnBlock) override
    {
        lazy_ = std::move(text);
        columnBlock_ = columnBlock;
    }

    std::string Text() const { return lazy_ ? lazy_().value_or(std::string()) : text_; }
    bool IsColumnBlock() const { return columnBlock_; }

private:
    std::string text_;
    LazyText lazy_;
    bool columnBlock_ = false;
};
