#pragma once
// The display attribute of one token category: colours and font style.

#include "Color.h"

#include <functional>
#include <string>

class THighlightAttributes {
public:
    using ChangeCallback = std::function<void(THighlightAttributes& sender)>;

    explicit THighlightAttributes(std::string displayName);
    THighlightAttributes(const THighlightAttributes&) = delete;
    THighlightAttributes& operator=(const THighlightAttributes&) = delete;

    const std::string& DisplayName() const { return displayName_; }

    // Each setter stores a different value and then calls the change callback;
    // setting the value already held does nothing.
    TColor Background() const { return background_; }
    void SetBackground(TColor value);
    TColor Foreground() const { return foreground_; }
    void SetForeground(TColor value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);

    // Installed by the owning highlighter; empty until then.
    void SetChangeCallback(ChangeCallback callback) { changed_ = std::move(callback); }

private:
    template <class T>
    void assign(T& field, T value);

    const std::string displayName_;
    TColor background_ = clWindow;
    TColor foreground_ = clWindowText;
    TFontStyles style_;
    ChangeCallback changed_;
};
