#pragma once
// The editor widget: shows an EditorModel in character cells of a fixed-pitch
// font, with a gutter for line numbers and bookmark pictures, and turns keys and mouse into the
// model's commands. The model holds the text, everything that changes it and
// the view of it; the widget holds how it is seen: font, colours, scroll bars,
// the caret's blink.

#include "BracketMatch.h"
#include "CellMetrics.h"
#include "EditorAccessible.h"
#include "EditorModel.h"
#include "Keystrokes.h"
#include "LinePainter.h"
#include "PrintOptions.h"
#include "ScreenTokens.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPixmap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Progress;
class QPagedPaintDevice;
class QtClipboard;

class TCustomEditor : public QAbstractScrollArea {
public:
    explicit TCustomEditor(QWidget* parent = nullptr);
    ~TCustomEditor() override;

    EditorModel& Model() { return model_; }
    const EditorModel& Model() const { return model_; }
    EditorTextTeller& AccessibleText() { return accessibleText_; }
    // Runs `move`; where it shows lines far past the known range states, they
    // are worked out first with the view where it was, under a progress that
    // Escape cancels, the view then staying put (EditorJumps.cpp). A scroll
    // bar's scroll that far takes the same way.
    void MoveWithStates(const std::function<void()>& move);
    // Runs the editor's own long work, which reports to the Progress it is
    // given: by default in the main window's status bar, where Escape cancels it.
    std::function<void(const QString& what, const std::function<void(Progress&)>& work)> RunUnderProgress;
    // The first lines of a text still being read: until the text changes, the
    // vertical scroll bar and the line numbers' width stand for `lines`
    // lines, so that neither moves much when the whole comes.
    void ExpectLines(int lines);

    // Where the editor's colours come from. The default styles were made for a
    // white window: an editor that shows them keeps that light look on a dark
    // desktop, so that navy and blue tokens stay readable. A stored style is the
    // user's own and follows the desktop's palette.
    enum class ColorSource {
        DefaultStyles,
        StoredStyle
    };

    // The editor's own colours: its background (a colour value, clWindow by
    // default) and the text of tokens that have no attribute. A background
    // given is a stored style's unless `source` says otherwise.
    std::int32_t Color() const { return color_; }
    void SetColor(std::int32_t color, ColorSource source = ColorSource::StoredStyle);
    ColorSource Source() const { return colorSource_; }
    // What the system colours resolve through, and where the editor's text,
    // caret, gutter and selection take their colours: the desktop's palette, or
    // the light one the default styles were made for when the desktop's is dark.
    const QPalette& ShownPalette() const;

    const TKeystrokes& Keystrokes() const { return keystrokes_; }
    void SetKeystrokes(TKeystrokes keystrokes) { keystrokes_ = std::move(keystrokes); }

    // Bookmark pictures: entry i is drawn in the gutter beside bookmark i.
    void SetBookmarkImages(std::vector<QPixmap> images);

    // Line numbers in the gutter, left of the bookmark pictures; the gutter
    // grows with the digits of the last line.
    bool LineNumbers() const { return lineNumbers_; }
    void SetLineNumbers(bool shown);

    // Zoom shows the text larger or smaller than the widget's font, a point
    // at a step; printing keeps the font. ResetZoom goes back to the font.
    static constexpr qreal kMinZoomPoints = 6;
    static constexpr qreal kMaxZoomPoints = 72;
    void Zoom(int steps);
    void ResetZoom();
    qreal ShownPointSize() const; // of the text on screen

    // X11's selection: the user's selections are offered there, and a middle
    // click pastes it. The desktop's own where it has one; nullptr for none.
    void SetSelectionClipboard(Clipboard* selection) { selectionClipboard_ = selection; }

    // Prints on `device` (a QPrinter or a QPdfWriter) in the editor's font.
    void PrintLines(const TPrintOptions& options, QPagedPaintDevice& device) const;

    Column LeftColumn() const { return model_.LeftColumn(); }
    const CellMetrics& Cells() const { return *cells_; }
    QPoint CellOrigin(TextPos pos) const; // viewport coordinates of the cell at pos
    TextPos PosAt(QPoint point) const;    // the place nearest a viewport point

    std::function<void()> OnChange;
    std::function<void()> OnStatusChange; // also when the view scrolls
    // A short message for the window's status bar (a paste refused); without
    // it the message comes in a box.
    std::function<void(const QString&)> OnNotice;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    static constexpr int kPictureSize = 16; // bookmark pictures
    static constexpr int kGutterPadding = 2;

    // Far jumps (EditorJumps.cpp).
    void runUnderStatusProgress(const QString& what, const std::function<void(Progress&)>& work);
    int statesToShow(int topLine) const;
    bool farPastStates(int topLine) const;
    void scrollFar();

    void highlighterChanged();
    void continueStates(); // after a paint: the states not yet known, between events
    void remeasure();
    void fitView();
    void modelUpdated();
    void syncScrollBars();
    int shownLines() const;         // those of the text, or as many as a text still read is expected to have
    Column shownLeftColumn() const; // of the horizontal scroll bar
    int visibleLines() const;
    int visibleColumns() const;
    int gutterWidth() const;
    int numberDigits() const;
    QFont shownFont() const;
    static bool typesText(Qt::KeyboardModifiers modifiers, const QString& text);
    void typeText(const QString& text);
    void refusePaste(char32_t character);
    void restartCaretBlink();
    void offerSelection();

    // Painting (EditorPaint.cpp).
    LinePaintStyle paintStyle() const;
    void paintGutter(QPainter& painter, int firstLine, int lastLine);
    void paintLineNumbers(QPainter& painter, int firstLine, int lastLine);
    void paintCaret(QPainter& painter);
    void paintBrackets(QPainter& painter);
    ColumnSpan selectedColumns(int line) const;

    // Mouse (EditorMouse.cpp).
    bool insideSelection(TextPos pos) const;
    void autoScrollStep();

    EditorModel model_;
    EditorTextTeller accessibleText_ { *this }; // after the model: leaves it first
    std::unique_ptr<QtClipboard> clipboard_;
    std::unique_ptr<QtClipboard> desktopSelection_;
    Clipboard* selectionClipboard_ = nullptr;
    std::unique_ptr<CellMetrics> cells_;
    ScreenTokens screenTokens_;
    // The brackets marked, kept while the text, the caret and the language stay:
    // finding a far partner costs a scan that the caret's blink need not repeat.
    struct BracketMarks {
        std::uint64_t revision;
        TextPos caret;
        const TCustomHighlighter* highlighter;
        std::optional<BracketPair> pair;
    };
    std::optional<BracketMarks> bracketMarks_;
    TKeystrokes keystrokes_;
    std::vector<QPixmap> bookmarkImages_;
    std::int32_t color_;
    ColorSource colorSource_ = ColorSource::DefaultStyles;
    bool lineNumbers_ = false;
    int fittedGutter_ = 0;  // the gutter width the model's view was fitted to
    int expectedLines_ = 0; // what the scroll bar stands for while the text has the revision below
    std::uint64_t expectedRevision_ = 0;
    std::optional<qreal> zoomPoints_; // the shown size while zoomed
    int wheelZoom_ = 0;               // Ctrl+wheel turned short of a step
    Column scrollUnit_ = 1;           // columns per step of the horizontal scroll bar
    TextPos lastCaret_;
    Selection lastSelection_;
    std::uint64_t offeredRevision_ = 0; // the text's revision when the selection was last offered
    bool syncing_ = false;

    QBasicTimer caretTimer_;
    bool caretShown_ = true;
    QBasicTimer statesTimer_;        // asks for the next slice of the states
    bool statesSlicePosted_ = false; // and is idle while it waits

    // Mouse: a press inside the selection may start dragging it.
    enum class Drag {
        None,
        Selecting,
        Pending,
        Moving
    };
    Drag drag_ = Drag::None;
    QPoint pressPoint_;
    std::optional<TextPos> dropPos_;
    QBasicTimer autoScroll_;
    QPoint lastMouse_;
};
