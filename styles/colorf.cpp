/*
 * Builds the dialog's three colour pages and connects their controls to the handlers. The
 * constructor gives each highlighter its default attributes, builds and connects the page around
 * it, then adds the button panel and the channel strips. A showing selects the first row of each
 * filled list, and the selection handler loads a selected row into the controls. The array of
 * pages is shared state: the public list and editor pointers are copied from it.
 */
#include "colorf.h"

#include "ChannelStrip.h"
#include "Commands.h"
#include "FlatButtons.h"
#include "Fonts.h"
#include "HtmlSyn.h"
#include "Icons.h"
#include "JavaSyn.h"
#include "NumberEdit.h"
#include "PerlSyn.h"
#include "SmartListView.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Color");
const QString kSaveSettings = QStringLiteral("Save settings");
const QString kCancel = QStringLiteral("Cancel");
const QString kPagesName = QStringLiteral("Languages"); // for a screen reader

// In tab order, which is that of the Language values.
constexpr std::array<PageFacts, 3> kPages = { {
    { Language::Html, "HTML color", "html", "h_" },
    { Language::Java, "Java color", "java", "j_" },
    { Language::Perl, "Perl color", "perl", "p_" },
} };

// Page() uses a Language value as index into the pages, which the constructor fills in table
// order. Swapping two entries therefore stops the build instead of giving callers the wrong page.
constexpr bool inLanguageOrder()
{
    for (std::size_t i = 0; i < kPages.size(); ++i)
        if (static_cast<std::size_t>(kPages[i].language) != i)
            return false;
    return true;
}
static_assert(inLanguageOrder(), "page i shows Language i");

constexpr QSize kClientSize(507, 410);
constexpr int kPanelHeight = 36;
// Places for a panel 507 pixels wide, as the layout has no margins: the first button spans 306 to
// 411, the second 419 to 499, leaving 8 between them and 8 at the edge.
constexpr QRect kSaveButton(306, 5, 105, 25);
constexpr QRect kCancelButton(419, 5, 80, 25);
constexpr int kFontPixels = 11; // "MS Sans Serif" at 8 points
constexpr int kGlyphSize = 16;

TFlatSpeedButton* addButton(QWidget& panel, const QRect& geometry, const QString& caption, const QPixmap& glyph)
{
    auto* button = new TFlatSpeedButton(&panel, geometry.size());
    button->move(geometry.topLeft());
    button->SetGlyph(glyph);
    button->SetCaption(caption);
    return button;
}

std::function<void()> guarded(std::function<void()> handler)
{
    return [handler = std::move(handler)] { runGuarded(handler); };
}

} // namespace

TColorForm::TColorForm(QWidget* owner)
    : QDialog(owner)
    , htmlSyn_(std::make_unique<THtmlSyn>())
    , javaSyn_(std::make_unique<TJavaSyn>())
    , perlSyn_(std::make_unique<TPerlSyn>())
{
    setWindowTitle(kCaption);
    setFixedSize(kClientSize);
    setFont(uiFont(kFontPixels));
    h_c = htmlSyn_.get();
    j_c = javaSyn_.get();
    p_c = perlSyn_.get();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pc1 = new QTabWidget(this);
    pc1->setAccessibleName(kPagesName);
    layout->addWidget(pc1);
    const std::array<TCustomHighlighter*, 3> samples = { h_c, j_c, p_c };
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        setDefaultAttributes(kPages[i].language, *samples[i]);
        auto* tab = new QWidget(pc1);
        pages_[i] = buildColorPage(*tab, kPages[i], *samples[i]);
        pc1->addTab(tab, QLatin1String(kPages[i].caption));
        // The handlers keep a reference to this array element, so the page is stored before it is
        // connected and must stay in place afterwards.
        connectPage(pages_[i]);
    }
    html_list = pages_[0].list;
    java_list = pages_[1].list;
    perl_list = pages_[2].list;
    html_color = pages_[0].editor;
    java_color = pages_[1].editor;
    perl_color = pages_[2].editor;

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(kPanelHeight);
    layout->addWidget(Panel1);
    save_but = addButton(*Panel1, kSaveButton, kSaveSettings, iconFor(IconId::Ok).pixmap(kGlyphSize));
    cancel_but = addButton(*Panel1, kCancelButton, kCancel, iconFor(IconId::Cancel).pixmap(kGlyphSize));
    save_but->OnClick = [this] { accept(); };
    cancel_but->OnClick = [this] { reject(); };
    FormCreate();
}

// Defined here because the class header only declares the highlighter types, and unique_ptr needs
// them complete to delete them.
TColorForm::~TColorForm() = default;

ColorPage& TColorForm::Page(Language language)
{
    return pages_[static_cast<std::size_t>(language)];
}

void TColorForm::connectPage(ColorPage& page)
{
    page.list->OnSelectItem = guarded([this, &page] { ListSelectItem(page); });
    for (std::size_t box = 0; box < page.styleBoxes.size(); ++box)
        connect(page.styleBoxes[box], &QCheckBox::toggled, this, guarded([this, &page, box] { StyleBoxClick(page, box); }));
    // Only the button that becomes checked reports the click.
    for (TFlatRadioButton* radio : { page.cb, page.cf })
        connect(radio, &QRadioButton::toggled, this, [this, &page](bool checked) {
            if (checked)
                runGuarded([&] { RadioClick(page); });
        });
    for (std::size_t channel = 0; channel < page.bars.size(); ++channel) {
        // Loading a colour moves the bars one by one, and each move writes the mixed colour to the
        // selected row. With all bars at 0, loading 16744512 (64, 128, 255) writes 64, then 32832,
        // then 16744512, so the last write restores the row.
        connect(page.bars[channel], &QSlider::valueChanged, this, guarded([this, &page] { TrackChange(page); }));
        NumberEdit& number = *page.numbers[channel];
        number.OnExit = [this, &page, channel] { NumberExit(page, channel); };
        number.OnKeyDown = [this, &page, channel](int key) { NumberKeyDown(page, channel, key); };
        number.OnKeyPress = [this, &page, channel](QChar typed) { return NumberKeyPress(page, channel, typed); };
    }
}

// Must run after the pages are built: each picture is drawn at its strip's size, and the strip's
// index gives the Channel.
void TColorForm::FormCreate()
{
    for (ColorPage& page : pages_)
        for (std::size_t i = 0; i < page.strips.size(); ++i) {
            QLabel& strip = *page.strips[i];
            strip.setPixmap(QPixmap::fromImage(channelStrip(strip.size(), static_cast<Channel>(i))));
        }
}

// A list that holds no rows has none to select.
void TColorForm::FormShow()
{
    for (ColorPage& page : pages_)
        if (page.list->RowCount() > 0)
            page.list->SelectRow(0);
    pc1->setCurrentIndex(0);
}

void TColorForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore after minimising, and
    // must not reset the user's selection and page.
    if (!event->spontaneous())
        FormShow();
}

// No key stands for a button: Escape and Enter do not close the dialog.
void TColorForm::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event); // NOLINT(bugprone-parent-virtual-call): QDialog's is the one left out
}
