#include "StoredStyles.h"

#include "Conversions.h"
#include "SmartListView.h"
#include "StyleMap.h"
#include "Windows1252.h"

#include <array>

namespace {

constexpr std::array<TFontStyle, 4> kFlags = { fsBold, fsItalic, fsUnderline, fsStrikeOut };
constexpr std::size_t kBackground = 4;
constexpr std::size_t kForeground = 5;
constexpr const char* kFlagSet = "1";
constexpr std::array<const char*, 3> kStyleFiles = { "htmlcr.cfg", "javacr.cfg", "perlcr.cfg" };

// Each flag is its own style change, so that listeners see every step.
void applyFlags(const StyleRow& row, THighlightAttributes& attribute)
{
    for (std::size_t k = 0; k < kFlags.size(); ++k) {
        TFontStyles style = attribute.Style();
        if (k < row.subItems.size() && row.subItems[k] == kFlagSet)
            style.Include(kFlags[k]);
        else
            style.Exclude(kFlags[k]);
        attribute.SetStyle(style);
    }
}

void applyColor(const StyleRow& row, std::size_t k, THighlightAttributes& attribute, void (THighlightAttributes::*set)(TColor))
{
    if (const auto colour = rowColour(row, k))
        (attribute.*set)(*colour);
}

} // namespace

void applyStyle(const StyleRows& rows, Language language, TCustomHighlighter& highlighter)
{
    const std::vector<RowTarget> targets = rowTargets(language, highlighter);
    for (std::size_t i = 0; i < targets.size() && i < rows.size(); ++i) {
        THighlightAttributes* attribute = targets[i].attribute;
        switch (targets[i].role) {
        case RowRole::DocumentBackground:
            break;
        case RowRole::SpaceBackground:
            applyColor(rows[i], kBackground, *attribute, &THighlightAttributes::SetBackground);
            break;
        case RowRole::Attribute:
            applyFlags(rows[i], *attribute);
            applyColor(rows[i], kBackground, *attribute, &THighlightAttributes::SetBackground);
            applyColor(rows[i], kForeground, *attribute, &THighlightAttributes::SetForeground);
            break;
        }
    }
}

std::optional<TColor> rowColour(const StyleRow& row, std::size_t k)
{
    if (k >= row.subItems.size())
        return std::nullopt;
    return StrToInt(bytesToQString(row.subItems[k]));
}

std::optional<TColor> storedBackground(const TSmartListView& list)
{
    if (list.RowCount() == 0)
        return std::nullopt;
    return rowColour(list.Rows()[0], kBackground);
}

QString styleFileName(Language language) { return QString::fromLatin1(kStyleFiles[static_cast<std::size_t>(language)]); }
