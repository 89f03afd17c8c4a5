/*
 * Funnels all three setters through one helper that compares, stores and then notifies.
 */
#include "HighlightAttributes.h"

THighlightAttributes::THighlightAttributes(std::string displayName)
    : displayName_(std::move(displayName))
{
}

template <class T>
void THighlightAttributes::assign(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    // The callback already reads the new value from the sender; calling an empty std::function
    // would throw.
    if (changed_)
        changed_(*this);
}

void THighlightAttributes::SetBackground(TColor value) { assign(background_, value); }
void THighlightAttributes::SetForeground(TColor value) { assign(foreground_, value); }
void THighlightAttributes::SetStyle(TFontStyles value) { assign(style_, value); }
