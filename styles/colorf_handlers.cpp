// The colour dialog's handlers: what the selected row shows in the controls,
// and what a change of the controls writes back to the row and the sample.

#include "colorf.h"

#include "ColorPreview.h"
#include "Conversions.h"
#include "CustomEditor.h"
#include "FlatButtons.h"
#include "NumberEdit.h"
#include "SmartListView.h"
#include "StoredStyles.h"

#include <QLabel>
#include <QSlider>

#include <string>

namespace {

constexpr std::array<TFontStyle, 4> kBoxStyles = { fsBold, fsItalic, fsUnderline, fsStrikeOut };
constexpr int kBackgroundItem = 4;
constexpr int kForegroundItem = 5;
constexpr int kChannelBits = 8;

// A row past the style's rows is shown as a style row and drives nothing.
RowTarget targetOf(const ColorPage& page, int row)
{
    const auto index = static_cast<std::size_t>(row);
    return index < page.targets.size() ? page.targets[index] : RowTarget { RowRole::Attribute, nullptr };
}

// Of a style row: the sub-item the bars show, by the radio buttons.
int colourItem(const ColorPage& page)
{
    return page.cb->isChecked() ? kBackgroundItem : kForegroundItem;
}

// None when the row stops before the sub-item; throws EConvertError when the
// text is no integer.
std::optional<TColor> colourAt(const ColorPage& page, int row, int item)
{
    return rowColour(page.list->Rows()[static_cast<std::size_t>(row)], static_cast<std::size_t>(item));
}

TColor barColour(const ColorPage& page)
{
    TColor colour = 0;
    for (std::size_t i = 0; i < page.bars.size(); ++i)
        colour |= page.bars[i]->value() << (kChannelBits * i);
    return colour;
}

// Red, green, blue in turn; each bar that moves runs its change handler. A
// colour the row does not hold leaves the bars as they are.
void showBars(ColorPage& page, std::optional<TColor> colour)
{
    if (!colour)
        return;
    for (std::size_t i = 0; i < page.bars.size(); ++i)
        page.bars[i]->setValue((*colour >> (kChannelBits * i)) & 0xFF);
}

void EnableStyleControls(ColorPage& page, bool enabled)
{
    page.l1->setEnabled(enabled);
    for (TFlatCheckBox* box : page.styleBoxes)
        box->setEnabled(enabled);
    page.cb->setEnabled(enabled);
    page.cf->setEnabled(enabled);
}

void ShowRowBackground(ColorPage& page, int row)
{
    showBars(page, colourAt(page, row, kBackgroundItem));
}

// "0" clears a box and "1" checks it; other texts leave it as it is.
void ShowRow(ColorPage& page, int row)
{
    for (std::size_t box = 0; box < page.styleBoxes.size(); ++box) {
        const std::string flag = page.list->SubItem(row, static_cast<int>(box));
        if (flag == "0" || flag == "1")
            page.styleBoxes[box]->setChecked(flag == "1");
    }
    showBars(page, colourAt(page, row, colourItem(page)));
}

void PutStyleFlag(ColorPage& page, int row, std::size_t box)
{
    page.list->SetSubItem(row, static_cast<int>(box), page.styleBoxes[box]->isChecked() ? "1" : "0");
}

void PutRowColour(ColorPage& page, int row, TColor colour)
{
    page.list->SetSubItem(row, colourItem(page), std::to_string(colour));
}

void commitNumber(ColorPage& page, std::size_t channel)
{
    const QString text = page.numbers[channel]->text();
    if (!text.isEmpty())
        page.bars[channel]->setValue(StrToInt(text)); // the bar keeps to its range
}

// A text out of the bar's range becomes the nearest end of it.
void correctNumber(NumberEdit& number, const QSlider& bar)
{
    if (number.text().isEmpty())
        return;
    const int value = StrToInt(number.text());
    if (value < bar.minimum())
        number.setText(IntToStr(bar.minimum()));
    else if (value > bar.maximum())
        number.setText(IntToStr(bar.maximum()));
}

} // namespace

void TColorForm::ListSelectItem(ColorPage& page)
{
    const std::optional<int> row = page.list->SelectedRow();
    if (!row)
        return;
    const bool styleRow = targetOf(page, *row).role == RowRole::Attribute;
    EnableStyleControls(page, styleRow);
    if (styleRow)
        ShowRow(page, *row);
    else
        ShowRowBackground(page, *row);
}

void TColorForm::RadioClick(ColorPage& page)
{
    if (const std::optional<int> row = page.list->SelectedRow())
        ShowRow(page, *row);
}

void TColorForm::StyleBoxClick(ColorPage& page, std::size_t box)
{
    const std::optional<int> row = page.list->SelectedRow();
    if (!row)
        return;
    const RowTarget target = targetOf(page, *row);
    if (target.role != RowRole::Attribute)
        return;
    if (THighlightAttributes* attribute = target.attribute) {
        TFontStyles style = attribute->Style();
        if (page.styleBoxes[box]->isChecked())
            style.Include(kBoxStyles[box]);
        else
            style.Exclude(kBoxStyles[box]);
        attribute->SetStyle(style);
    }
    PutStyleFlag(page, *row, box);
}

void TColorForm::TrackChange(ColorPage& page)
{
    const TColor colour = barColour(page);
    page.Shape1->SetColor(colour);
    for (std::size_t i = 0; i < page.bars.size(); ++i)
        page.numbers[i]->setText(IntToStr(page.bars[i]->value()));
    const std::optional<int> row = page.list->SelectedRow();
    if (!row)
        return;
    const RowTarget target = targetOf(page, *row);
    switch (target.role) {
    case RowRole::DocumentBackground:
        page.editor->SetColor(colour, page.editor->Source()); // an edit is stored by Save settings only
        page.list->SetSubItem(*row, kBackgroundItem, std::to_string(colour));
        break;
    case RowRole::SpaceBackground:
        target.attribute->SetBackground(colour);
        page.list->SetSubItem(*row, kBackgroundItem, std::to_string(colour));
        break;
    case RowRole::Attribute:
        if (THighlightAttributes* attribute = target.attribute) {
            if (page.cb->isChecked())
                attribute->SetBackground(colour);
            else
                attribute->SetForeground(colour);
        }
        PutRowColour(page, *row, colour);
        break;
    }
}

void TColorForm::NumberExit(ColorPage& page, std::size_t channel)
{
    commitNumber(page, channel);
}

void TColorForm::NumberKeyDown(ColorPage& page, std::size_t channel, int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        commitNumber(page, channel);
}

// Only digits and Backspace go in. Whatever the key, a text out of range is
// first brought back into it, so a digit typed after "300" follows "255".
bool TColorForm::NumberKeyPress(ColorPage& page, std::size_t channel, QChar typed)
{
    const bool keep = typed == u'\b' || (typed >= u'0' && typed <= u'9');
    correctNumber(*page.numbers[channel], *page.bars[channel]);
    return keep;
}
