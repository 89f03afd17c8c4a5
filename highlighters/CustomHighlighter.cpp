/*
 * Keeps an attribute list sorted by display name and the listeners to be told of changes.
 * InstallChangeHandler reaches only attributes already registered, so registration must come
 * first. From then on an attribute's change callback leads through AttributeChanged to
 * notifyListeners.
 */
#include "CustomHighlighter.h"

#include <algorithm>
#include <cctype>

namespace {

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    // The unsigned parameters keep bytes from 0x80 up non-negative, as std::tolower requires.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

} // namespace

TCustomHighlighter::~TCustomHighlighter()
{
    // The derived part is already gone here, but listeners_ still exists, since members are
    // destroyed after this body.
    notifyListeners(&HighlighterListener::HighlighterDestroyed);
}

TCharSet TCustomHighlighter::IdentChars() const
{
    TCharSet chars;
    for (std::size_t c = 33; c <= 255; ++c)
        chars.set(c);
    return chars;
}

int TCustomHighlighter::AttributeCount() const { return static_cast<int>(attributes_.size()); }

THighlightAttributes* TCustomHighlighter::AttributeAt(int index) const
{
    if (index < 0 || index >= AttributeCount())
        return nullptr;
    return attributes_[static_cast<std::size_t>(index)].get();
}

void TCustomHighlighter::SetDefaultFilter(const std::string& value)
{
    if (value != defaultFilter_)
        defaultFilter_ = value;
}

void TCustomHighlighter::ScanToLineEnd()
{
    while (!AtLineEnd())
        NextToken();
}

void TCustomHighlighter::AddChangeListener(HighlighterListener* listener)
{
    // Skipping duplicates means one event tells a listener once.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TCustomHighlighter::RemoveChangeListener(HighlighterListener* listener)
{
    std::erase(listeners_, listener);
}

THighlightAttributes* TCustomHighlighter::RegisterAttribute(std::unique_ptr<THighlightAttributes> attribute)
{
    // Equal names keep their registration order: "comment" added to "Comment", "String" lands at
    // index 1. Later insertions shift indexes, but the returned pointer stays valid because only
    // the unique_ptrs move.
    auto at = std::upper_bound(attributes_.begin(), attributes_.end(), attribute,
        [](const auto& a, const auto& b) { return lessIgnoringCase(a->DisplayName(), b->DisplayName()); });
    return attributes_.insert(at, std::move(attribute))->get();
}

void TCustomHighlighter::InstallChangeHandler()
{
    for (auto& attribute : attributes_)
        attribute->SetChangeCallback([this](THighlightAttributes&) { AttributeChanged(); });
}

void TCustomHighlighter::AttributeChanged()
{
    notifyListeners(&HighlighterListener::HighlighterChanged);
}

void TCustomHighlighter::notifyListeners(void (HighlighterListener::*event)(TCustomHighlighter&))
{
    // A listener may add or remove listeners while being told; one removed
    // meanwhile is not told.
    const auto listeners = listeners_;
    // The search compares pointers without dereferencing them, so a listener removed and destroyed
    // meanwhile is not touched. One added meanwhile is missing from the copy and first hears the
    // next event.
    for (HighlighterListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            (listener->*event)(*this);
}
