#include "CustomEditor.h"

#include "Colors.h"
#include "Commands.h"
#include "Dialogs.h"
#include "EditorAccessible.h"
#include "EditorPrinter.h"
#include "Fonts.h"
#include "QtClipboard.h"
#include "TextConversion.h"
#include "Windows1252.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace {

const QString kCannotPaste = QStringLiteral("Cannot paste: the character %1 has no form in this document's encoding.");

// The longest the event loop gives the range states at a turn: input that
// comes during a slice waits for it.
constexpr std::chrono::milliseconds kStatesSlice { 1 };
// Repaints are posted at Qt::LowEventPriority; a slice is posted below them,
// so that a repaint already asked for goes first.
constexpr int kStatesSlicePriority = Qt::LowEventPriority - 1;
const QEvent::Type kStatesSliceEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

TCustomEditor::TCustomEditor(QWidget* parent)
    : QAbstractScrollArea(parent)
    , clipboard_(std::make_unique<QtClipboard>())
    , keystrokes_(defaultKeystrokes())
    , color_(clWindow)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setFont(defaultEditorFont());
    model_.SetClipboard(clipboard_.get());
    if (QGuiApplication::clipboard()->supportsSelection()) {
        desktopSelection_ = std::make_unique<QtClipboard>(QClipboard::Selection);
        selectionClipboard_ = desktopSelection_.get();
    }
    installEditorAccessible();
    model_.OnUpdate = [this] { modelUpdated(); };
    model_.OnChange = [this] {
        screenTokens_.Clear();
        if (OnChange)
            OnChange();
    };
    model_.OnStatusChange = [this] {
        if (OnStatusChange)
            OnStatusChange();
    };
    model_.OnHighlighterChanged = [this] { highlighterChanged(); };
    model_.OnPasteRefused = [this](char32_t character) { refusePaste(character); };
    RunUnderProgress = [this](const QString& what, const std::function<void(Progress&)>& work) { runUnderStatusProgress(what, work); };
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, &TCustomEditor::scrollFar, Qt::QueuedConnection);
    remeasure();
}

TCustomEditor::~TCustomEditor() = default;

void TCustomEditor::SetColor(std::int32_t color, ColorSource source)
{
    color_ = color;
    colorSource_ = source;
    viewport()->update();
}

const QPalette& TCustomEditor::ShownPalette() const
{
    return colorSource_ == ColorSource::DefaultStyles && isDarkPalette(palette()) ? defaultStylesPalette() : palette();
}

void TCustomEditor::SetBookmarkImages(std::vector<QPixmap> images)
{
    bookmarkImages_ = std::move(images);
    viewport()->update();
}

void TCustomEditor::PrintLines(const TPrintOptions& options, QPagedPaintDevice& device) const
{
    printLines(model_, font(), options, device);
}

void TCustomEditor::SetLineNumbers(bool shown)
{
    lineNumbers_ = shown;
    fitView();
    syncScrollBars();
    viewport()->update();
}

int TCustomEditor::shownLines() const
{
    const int lines = model_.Lines().Count();
    return model_.TextRevision() == expectedRevision_ ? std::max(lines, expectedLines_) : lines;
}

int TCustomEditor::numberDigits() const
{
    int digits = 1;
    for (int last = shownLines(); last >= 10; last /= 10)
        ++digits;
    return digits;
}

int TCustomEditor::gutterWidth() const
{
    const int pictures = kPictureSize + 2 * kGutterPadding;
    return lineNumbers_ ? pictures + kGutterPadding + numberDigits() * cells_->Width() : pictures;
}

// Whole points from the size shown, so that a font set in pixels steps evenly.
void TCustomEditor::Zoom(int steps)
{
    const qreal shown = ShownPointSize();
    const qreal stepped = steps > 0 ? std::floor(shown) + steps : std::ceil(shown) + steps;
    zoomPoints_ = std::clamp(stepped, kMinZoomPoints, kMaxZoomPoints);
    remeasure();
}

void TCustomEditor::ResetZoom()
{
    zoomPoints_.reset();
    remeasure();
}

// A font set in pixels has no point size of its own.
qreal TCustomEditor::ShownPointSize() const
{
    if (zoomPoints_)
        return *zoomPoints_;
    return font().pointSizeF() > 0 ? font().pointSizeF() : font().pixelSize() * 72.0 / logicalDpiY();
}

QFont TCustomEditor::shownFont() const
{
    QFont shown = font();
    if (zoomPoints_)
        shown.setPointSizeF(*zoomPoints_);
    return shown;
}

void TCustomEditor::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A touchpad turns in small deltas: a step for each notch's worth.
    constexpr int kNotch = 120;
    wheelZoom_ += event->angleDelta().y();
    if (const int steps = wheelZoom_ / kNotch) {
        wheelZoom_ -= steps * kNotch;
        Zoom(steps);
    }
    event->accept();
}

int TCustomEditor::visibleLines() const { return std::max(viewport()->height() / cells_->Height(), 1); }

int TCustomEditor::visibleColumns() const
{
    return std::max((viewport()->width() - gutterWidth()) / cells_->Width(), 1);
}

QPoint TCustomEditor::CellOrigin(TextPos pos) const
{
    // Far off the view either way is all the same to Qt, and fits an int.
    constexpr Column kFar = 1 << 20;
    const Column x = gutterWidth() + std::clamp(model_.ColumnAt(pos) - model_.LeftColumn(), -kFar, kFar) * cells_->Width();
    return { static_cast<int>(x), (pos.line - model_.TopLine()) * cells_->Height() };
}

TextPos TCustomEditor::PosAt(QPoint point) const
{
    const int row = point.y() >= 0 ? point.y() / cells_->Height() : -1 - (-point.y() - 1) / cells_->Height();
    const int line = std::clamp(model_.TopLine() + row, 0, model_.Lines().Count() - 1);
    const int x = std::max(point.x() - gutterWidth(), 0);
    const Column column = model_.LeftColumn() + (x + cells_->Width() / 2) / cells_->Width();
    return { line, model_.ByteAtColumn(line, column) };
}

// The cells change only when bold comes or goes; every attribute change repaints.
void TCustomEditor::highlighterChanged()
{
    screenTokens_.Clear();
    if (model_.HighlighterHasBold() != cells_->ForBold())
        remeasure();
    else
        viewport()->update();
}

void TCustomEditor::remeasure()
{
    cells_ = std::make_unique<CellMetrics>(shownFont(), model_.HighlighterHasBold());
    fitView();
    syncScrollBars();
    viewport()->update();
}

// The model's view spans the whole cells that fit.
void TCustomEditor::fitView()
{
    fittedGutter_ = gutterWidth();
    model_.SetLinesInWindow(visibleLines());
    model_.SetColumnsInWindow(visibleColumns());
}

void TCustomEditor::modelUpdated()
{
    if (model_.Caret() != lastCaret_) {
        lastCaret_ = model_.Caret();
        restartCaretBlink();
        tellCaretMoved(*this);
    }
    const Selection selection { model_.Anchor(), model_.Caret(), model_.SelectionModeNow() };
    // An offer made before the text changed can no longer give its text.
    if (selection != lastSelection_ || model_.TextRevision() != offeredRevision_) {
        if (selection != lastSelection_)
            tellSelectionChanged(*this);
        lastSelection_ = selection;
        if (drag_ != Drag::Selecting) // a mouse selection is offered once the button is up
            offerSelection();
    }
    if (gutterWidth() != fittedGutter_) // the last line gained or lost a digit
        fitView();
    syncScrollBars();
    viewport()->update();
}

// The horizontal extent covers the widest line on screen and the caret; with
// scrolling past the end of a line, a screen more.
void TCustomEditor::syncScrollBars()
{
    const int lines = visibleLines();
    const int top = model_.TopLine();
    const int last = std::min(top + lines, model_.Lines().Count()) - 1;
    Column widest = model_.ColumnAt(model_.Caret()) + 1;
    for (int line = top; line <= last; ++line)
        widest = std::max(widest, model_.LineEndColumn(line) + 1);
    const int columns = visibleColumns();
    if (model_.Options() & eoScrollPastEol)
        widest += columns;
    syncing_ = true;
    verticalScrollBar()->setRange(0, std::max(shownLines() - lines, top));
    verticalScrollBar()->setPageStep(lines);
    verticalScrollBar()->setValue(top);
    // QScrollBar counts in int: a wider extent is counted in steps of several columns.
    const Column left = model_.LeftColumn();
    const Column maximum = std::max(widest - columns, left);
    scrollUnit_ = maximum / INT_MAX + 1;
    horizontalScrollBar()->setRange(0, static_cast<int>(maximum / scrollUnit_));
    horizontalScrollBar()->setPageStep(static_cast<int>(std::max<Column>(columns / scrollUnit_, 1)));
    horizontalScrollBar()->setValue(static_cast<int>(left / scrollUnit_));
    syncing_ = false;
}

void TCustomEditor::ExpectLines(int lines)
{
    expectedLines_ = lines;
    expectedRevision_ = model_.TextRevision();
    if (gutterWidth() != fittedGutter_)
        fitView();
    syncScrollBars();
    viewport()->update();
}

// A scroll far past the known states waits for the event loop (or for the
// thumb to be let go): its progress must not run inside the scroll bar's own
// handling of a press.
void TCustomEditor::scrollContentsBy(int, int)
{
    if (syncing_)
        return;
    const int top = verticalScrollBar()->value();
    if (!farPastStates(top))
        model_.ScrollTo(top, shownLeftColumn());
    else if (!verticalScrollBar()->isSliderDown())
        QMetaObject::invokeMethod(this, &TCustomEditor::scrollFar, Qt::QueuedConnection);
}

// A step of the bar that stands for several columns keeps the column it shows.
Column TCustomEditor::shownLeftColumn() const
{
    const int value = horizontalScrollBar()->value();
    const Column left = model_.LeftColumn();
    return value == left / scrollUnit_ ? left : value * scrollUnit_;
}

// As X11 programs do, what the user selects becomes the selection; it stays
// there when the selection goes, until the text changes. Its text is made
// only when it is pasted, so that selecting a large text costs nothing.
void TCustomEditor::offerSelection()
{
    offeredRevision_ = model_.TextRevision();
    if (!selectionClipboard_ || !model_.SelectionPresent())
        return;
    const Selection offered { model_.Anchor(), model_.Caret(), model_.SelectionModeNow() };
    selectionClipboard_->Offer(
        [editor = QPointer(this), offered, revision = offeredRevision_, tabWidth = model_.TabWidth()]() -> std::optional<std::string> {
            if (!editor || editor->model_.TextRevision() != revision)
                return std::nullopt;
            return toUtf8(selectedText(editor->model_.Lines(), offered, tabWidth, editor->model_.Codec()), editor->model_.Codec());
        },
        offered.mode == SelectionMode::Column);
}

void TCustomEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    fitView();
    syncScrollBars();
}

void TCustomEditor::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange && cells_)
        remeasure();
    else if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}

bool TCustomEditor::event(QEvent* event)
{
    if (event->type() == kStatesSliceEvent) {
        statesSlicePosted_ = false;
        model_.AdvanceStates(std::chrono::steady_clock::now() + kStatesSlice);
        continueStates();
        return true;
    }
    // Tab and Shift+Tab move the focus on unless the editor wants tabs.
    if (event->type() == QEvent::KeyPress && model_.WantTabs()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TCustomEditor::keyPressEvent(QKeyEvent* event)
{
    if (const auto command = commandFor(keystrokes_, event->keyCombination())) {
        runGuarded([&] { MoveWithStates([&] { model_.ExecuteCommand(*command); }); });
        event->accept();
        return;
    }
    const QString text = event->key() == Qt::Key_Tab ? QStringLiteral("\t") : event->text();
    if (!typesText(event->modifiers(), text)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    typeText(text);
    event->accept();
}

// Ctrl and Meta make a key a command, except Ctrl+Alt, which is AltGr on Windows.
bool TCustomEditor::typesText(Qt::KeyboardModifiers modifiers, const QString& text)
{
    const bool altGr = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    if (text.isEmpty() || ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !altGr))
        return false;
    const QChar first = text.front();
    return first == u'\t' || (first.category() != QChar::Other_Control && !first.isNonCharacter());
}

QVariant TCustomEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle)
        return QRect(CellOrigin(model_.Caret()), QSize(2, cells_->Height()));
    if (query == Qt::ImFont)
        return shownFont();
    return QAbstractScrollArea::inputMethodQuery(query);
}

void TCustomEditor::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        typeText(event->commitString());
    event->accept();
}

// Characters the document's encoding has no bytes for are refused, never written as something else.
void TCustomEditor::typeText(const QString& text)
{
    runGuarded([&] {
        for (const char32_t character : text.toUcs4()) {
            if (model_.Codec().Encode(character))
                model_.ExecuteCommand(TEditorCommand::ecChar, character);
            else
                dialogService().Beep();
        }
    });
}

void TCustomEditor::refusePaste(char32_t character)
{
    dialogService().Beep();
    const QString message = kCannotPaste.arg(characterName(character));
    if (OnNotice)
        OnNotice(message);
    else
        dialogService().ShowError(message);
}

void TCustomEditor::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartCaretBlink();
}

void TCustomEditor::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    caretTimer_.stop();
    viewport()->update();
}

// The caret shows at once after it moves, then blinks at the desktop's rate.
void TCustomEditor::restartCaretBlink()
{
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        caretTimer_.start(flash / 2, this);
    else
        caretTimer_.stop();
}

// The shared highlighter objects serve the painting too, so the states are
// worked out on this thread, a slice at a time, each ending at a line's end.
// A zero-time timer asks for each slice, which keeps the pass out of the
// event loops of long work (they leave timers waiting); the slice itself
// comes as an event behind the repaints and the input already waiting.
void TCustomEditor::continueStates()
{
    if (!model_.StatesKnown() && !statesTimer_.isActive() && !statesSlicePosted_)
        statesTimer_.start(0, this);
}

void TCustomEditor::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == caretTimer_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update(QRect(CellOrigin(model_.Caret()), QSize(cells_->Width(), cells_->Height())));
    } else if (event->timerId() == autoScroll_.timerId()) {
        autoScrollStep();
    } else if (event->timerId() == statesTimer_.timerId()) {
        statesTimer_.stop();
        statesSlicePosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(kStatesSliceEvent), kStatesSlicePriority);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}
