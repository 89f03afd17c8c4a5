#pragma once
// Scanner state and token accessors shared by the language highlighters.

#include "CustomHighlighter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

// Kind is the language's token-kind enumeration; it has LineEnd and Space.
// Positions are byte indexes into the current line.
template <class Kind, std::size_t KindCount>
class LineScanner : public TCustomHighlighter {
public:
    bool AtLineEnd() const final { return kind_ == Kind::LineEnd; }
    std::uintptr_t GetRangeState() const final { return range_; }
    void SetRangeState(std::uintptr_t value) final { range_ = static_cast<std::uint8_t>(value); }
    std::string TokenText() const final
    {
        return std::string(reinterpret_cast<const char*>(line_) + tokenStart_, static_cast<std::size_t>(pos_ - tokenStart_));
    }
    THighlightAttributes* TokenAttributes() const final { return attributeOf_[static_cast<std::size_t>(kind_)]; }
    int TokenKind() const final { return static_cast<int>(kind_); }
    int TokenStart() const final { return tokenStart_; }
    int TokenLength() const final { return pos_ - tokenStart_; }
    std::string_view TokenKindName(int kind) const final
    {
        return kind >= 0 && static_cast<std::size_t>(kind) < KindCount ? kindNames_[static_cast<std::size_t>(kind)] : std::string_view();
    }

    Kind CurrentKind() const { return kind_; }

protected:
    explicit LineScanner(const std::array<std::string_view, KindCount>& kindNames)
        : kindNames_(kindNames)
    {
    }

    // Creates an attribute with the given values, registers it and returns it.
    // Used before InstallChangeHandler, so the values reach no listener.
    THighlightAttributes* addAttribute(std::string displayName, TFontStyles style = {}, TColor foreground = clWindowText,
        TColor background = clWindow)
    {
        auto attribute = std::make_unique<THighlightAttributes>(std::move(displayName));
        attribute->SetStyle(style);
        attribute->SetForeground(foreground);
        attribute->SetBackground(background);
        return RegisterAttribute(std::move(attribute));
    }

    // Which attribute draws each kind named; a kind not named (LineEnd) has none.
    void bindKinds(std::initializer_list<std::pair<Kind, THighlightAttributes*>> bindings)
    {
        for (const auto& [kind, attribute] : bindings)
            attributeOf_[static_cast<std::size_t>(kind)] = attribute;
    }

    void startLine(const char* text)
    {
        line_ = reinterpret_cast<const unsigned char*>(text);
        pos_ = 0;
    }

    // The routines every language has.
    void scanLineEnd() { kind_ = Kind::LineEnd; }
    void scanLineFeed()
    {
        ++pos_;
        kind_ = Kind::Space;
    }
    void scanCarriageReturn()
    {
        ++pos_;
        if (line_[pos_] == '\n')
            ++pos_;
        kind_ = Kind::Space;
    }

    const unsigned char* line_ = reinterpret_cast<const unsigned char*>("");
    std::int32_t pos_ = 0;
    std::int32_t tokenStart_ = 0;
    Kind kind_ = Kind::LineEnd;
    std::uint8_t range_ = 0;
    std::array<THighlightAttributes*, KindCount> attributeOf_ {};

private:
    const std::array<std::string_view, KindCount>& kindNames_;
};
