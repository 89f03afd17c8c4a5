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
// The file, the row counted from 1 (as a user counts the rows the dialog lists), its
// caption, and the conversion's message.
constexpr const char* kInRow = "%1, row %2 (\"%3\"): %4";

// A row of a style file, with where it is, so that a bad text can be found.
struct StoredRow {
    const StyleRow& row;
    std::size_t index;
    const QString& source;

    std::optional<TColor> colour(std::size_t k) const
    {
        try {
            return rowColour(row, k);
        } catch (const EConvertError& error) {
            throw EConvertError(QString::fromUtf8(kInRow).arg(source, QString::number(index + 1),
                bytesToQString(row.caption), QString::fromUtf8(error.what())));
        }
    }
};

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

void applyColor(const StoredRow& row, std::size_t k, THighlightAttributes& attribute, void (THighlightAttributes::*set)(TColor))
{
    if (const auto colour = row.colour(k))
        (attribute.*set)(*colour);
}

} // namespace

void applyStyle(const StyleRows& rows, Language language, TCustomHighlighter& highlighter, const QString& source)
{
    const std::vector<RowTarget> targets = rowTargets(language, highlighter);
    for (std::size_t i = 0; i < targets.size() && i < rows.size(); ++i) {
        THighlightAttributes* attribute = targets[i].attribute;
        const StoredRow row { rows[i], i, source };
        switch (targets[i].role) {
        case RowRole::DocumentBackground:
            break;
        case RowRole::SpaceBackground:
            applyColor(row, kBackground, *attribute, &THighlightAttributes::SetBackground);
            break;
        case RowRole::Attribute:
            applyFlags(rows[i], *attribute);
            applyColor(row, kBackground, *attribute, &THighlightAttributes::SetBackground);
            applyColor(row, kForeground, *attribute, &THighlightAttributes::SetForeground);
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

std::optional<TColor> storedBackground(const TSmartListView& list, const QString& source)
{
    if (list.RowCount() == 0)
        return std::nullopt;
    return StoredRow { list.Rows()[0], 0, source }.colour(kBackground);
}

QString styleFileName(Language language) { return QString::fromLatin1(kStyleFiles[static_cast<std::size_t>(language)]); }
