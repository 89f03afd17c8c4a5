/*
 * Builds one page of the dialog at fixed pixel positions and hands back pointers to its controls.
 * buildColorPage() places the list, then the style boxes, radio buttons and colour patch, then a
 * strip, bar and number box for each channel, and last the sample editor. What differs between
 * languages comes in through PageFacts: its prefix and stem are joined with the short names in the
 * tables here to give the object names. Each control is a child of the tab, which owns it; the
 * ColorPage only points at them. No signals are connected here.
 */
#include "ColorPage.h"

#include "ColorPreview.h"
#include "CustomEditor.h"
#include "FlatButtons.h"
#include "Fonts.h"
#include "NumberEdit.h"
#include "SampleTexts.h"
#include "SmartListView.h"
#include "TrackBar.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kFontStyle = QStringLiteral("Font style");
const QString kBackground = QStringLiteral("Background");
const QString kForeground = QStringLiteral("Foreground");
const QString kEditSample = QStringLiteral("Edit sample");
// Names for a screen reader, of controls that show no caption.
const QString kValueName = QStringLiteral(" value");
const QString kListName = QStringLiteral("Token kinds");
const QString kShapeName = QStringLiteral("Colour of the token kind");

struct StyleBoxSpec {
    const char* name; // after the prefix
    const char* caption;
};

// In the order of sub-items 0 to 3, since the position here becomes the index in
// ColorPage::styleBoxes.
constexpr std::array<StyleBoxSpec, 4> kStyleBoxes = { {
    { "b", "Bold" },
    { "i", "Italic" },
    { "u", "Underline" },
    { "s", "Strikeout" },
} };

struct ChannelSpec {
    const char* letter; // h_r_img, h_r_t, h_r_l
    const char* name;   // as a screen reader tells the bar and the number box
    int top;            // of the strip and the number box; the bar sits 8 lower
    int pageStep;
};

// The position here is the index of a channel in strips, bars and numbers alike, so a new order
// would have to be followed wherever those arrays are read.
constexpr std::array<ChannelSpec, 3> kChannels = { {
    { "r", "Red", 8, 10 },
    { "g", "Green", 40, 2 },
    { "b", "Blue", 72, 2 },
} };

constexpr QRect kList(0, 0, 153, 129);
constexpr QRect kBevel(160, 8, 89, 81);
constexpr QPoint kFontStyleLabel(168, 0);
constexpr QRect kFirstStyleBox(168, 16, 73, 17);
// One less than a box's height of 17, so neighbours share a pixel row: the boxes start at 16, 32,
// 48 and 64, and the last ends at 81, within the frame's bottom at 89.
constexpr int kStyleBoxStep = 16;
constexpr QRect kBackgroundRadio(256, 96, 97, 17);
constexpr QRect kForegroundRadio(256, 112, 97, 17);
constexpr QRect kShape(160, 96, 89, 33);
constexpr QRect kPanel2(152, 136, 185, 17);
constexpr int kStripLeft = 256;
constexpr QSize kStripSize(201, 17);
// The bar reaches past the strip at both ends: it spans 249 to 465, the strip 256 to 457.
constexpr int kBarLeft = 249;
constexpr int kBarBelowStrip = 8;
constexpr QSize kBarSize(216, 17);
constexpr int kNumberLeft = 464;
constexpr QSize kNumberSize(25, 19);
// Border, padding and the edit's own margins on both sides, and the caret.
constexpr int kNumberChrome = 11;
const QString kWidestNumber = QStringLiteral("255");
constexpr int kSampleHeight = 167;
constexpr int kSampleFontPixels = 13; // "Courier New" at 10 points

// Gives back the widget with its own type, so that creating, naming, placing and storing it fit in
// one expression.
template <class Widget>
Widget* named(Widget* widget, const QString& name, const QRect& geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QSlider* addBar(QWidget& tab, const QString& name, const ChannelSpec& channel)
{
    auto* bar = named(new TrackBar(&tab), name,
        QRect(QPoint(kBarLeft, channel.top + kBarBelowStrip), kBarSize));
    // The range matches a colour channel's 0 to 255; addNumber() starts its box at the same 0, so
    // the two agree before a row is shown.
    bar->setRange(0, 255);
    bar->setValue(0);
    bar->setSingleStep(1);
    bar->setPageStep(channel.pageStep);
    bar->setTickPosition(QSlider::NoTicks);
    bar->setCursor(Qt::PointingHandCursor);
    return bar;
}

// As wide as the design has it, or as "255" needs in the desktop's font.
NumberEdit* addNumber(QWidget& tab, const QString& name, const ChannelSpec& channel)
{
    auto* number = named(new NumberEdit(&tab), name, QRect(QPoint(kNumberLeft, channel.top), kNumberSize));
    // If "255" measures 21 pixels, the box becomes 21 + 11 = 32 wide; up to 14 pixels of text the
    // design's 25 holds.
    const int width = number->fontMetrics().horizontalAdvance(kWidestNumber) + kNumberChrome;
    number->setFixedWidth(std::max(kNumberSize.width(), width));
    number->setText(QStringLiteral("0"));
    return number;
}

void addChannels(QWidget& tab, const QString& prefix, ColorPage& page)
{
    for (std::size_t i = 0; i < kChannels.size(); ++i) {
        const ChannelSpec& channel = kChannels[i];
        // With the prefix "h_" and the letter "r" the stem is "h_r", and the three controls become
        // h_r_img, h_r_t and h_r_l.
        const QString stem = prefix + QLatin1String(channel.letter);
        page.strips[i] = named(new QLabel(&tab), stem + QStringLiteral("_img"), QRect(QPoint(kStripLeft, channel.top), kStripSize));
        page.bars[i] = addBar(tab, stem + QStringLiteral("_t"), channel);
        page.bars[i]->setAccessibleName(QLatin1String(channel.name));
        page.numbers[i] = addNumber(tab, stem + QStringLiteral("_l"), channel);
        page.numbers[i]->setAccessibleName(QLatin1String(channel.name) + kValueName);
    }
}

void addStyleControls(QWidget& tab, const QString& prefix, ColorPage& page)
{
    page.Bevel1 = named(new QFrame(&tab), QStringLiteral("Bevel1"), kBevel);
    page.Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Over the frame's top line, which its background hides.
    page.l1 = named(new QLabel(kFontStyle, &tab), QStringLiteral("l1"), QRect(kFontStyleLabel, QSize()));
    // Supplies the size that the geometry above leaves out; the position stays.
    page.l1->adjustSize();
    page.l1->setAutoFillBackground(true);
    for (std::size_t i = 0; i < kStyleBoxes.size(); ++i) {
        const StyleBoxSpec& box = kStyleBoxes[i];
        page.styleBoxes[i] = named(new TFlatCheckBox(QLatin1String(box.caption), &tab), prefix + QLatin1String(box.name),
            kFirstStyleBox.translated(0, static_cast<int>(i) * kStyleBoxStep));
    }
    page.cb = named(new TFlatRadioButton(kBackground, &tab), prefix + QStringLiteral("cb"), kBackgroundRadio);
    page.cf = named(new TFlatRadioButton(kForeground, &tab), prefix + QStringLiteral("cf"), kForegroundRadio);
    page.cb->setChecked(true);
    page.Shape1 = named(new ColorPreview(&tab), QStringLiteral("Shape1"), kShape);
    page.Shape1->setAccessibleName(kShapeName);
}

TCustomEditor* addSampleEditor(QWidget& tab, const PageFacts& facts, TCustomHighlighter& sample)
{
    auto* editor = new TCustomEditor(&tab);
    // Named by hand and not through named(), because the layout below sets the editor's geometry.
    // It is the one control here that a layout places.
    editor->setObjectName(QLatin1String(facts.stem) + QStringLiteral("_color"));
    editor->setAccessibleName(kEditSample);
    editor->setFont(fixedPitchFont(kSampleFontPixels));
    editor->setFixedHeight(kSampleHeight);
    EditorModel& model = editor->Model();
    model.SetHighLighter(&sample);
    model.SetText(sampleText(facts.language));
    model.SetReadOnly(true);
    // Along the bottom of the page, whatever height the tabs leave it.
    auto* layout = new QVBoxLayout(&tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(editor);
    return editor;
}

} // namespace

// `sample` is kept by address in the page, so it must live as long as the page is used.
ColorPage buildColorPage(QWidget& tab, const PageFacts& facts, TCustomHighlighter& sample)
{
    const QString prefix = QLatin1String(facts.prefix);
    ColorPage page;
    page.language = facts.language;
    page.sample = &sample;
    // Targets and list rows are taken for the same language, so that row i of the list goes with
    // targets[i]; change one only together with the other.
    page.targets = rowTargets(facts.language, sample);
    page.list = named(new TSmartListView(&tab), QLatin1String(facts.stem) + QStringLiteral("_list"), kList);
    page.list->setAccessibleName(kListName);
    page.list->SetRows(defaultRows(facts.language));
    addStyleControls(tab, prefix, page);
    addChannels(tab, prefix, page);
    page.Panel2 = named(new QLabel(kEditSample, &tab), QStringLiteral("Panel2"), kPanel2);
    page.Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    page.Panel2->setAlignment(Qt::AlignCenter);
    page.editor = addSampleEditor(tab, facts, sample);
    return page;
}
