/*
 * Prints a document in stages: the options and the selection become pieces, which are column spans
 * of lines in document order; layOut cuts the pieces into rows no wider than the page area and
 * groups the rows into pages; printLines then paints each page's header, footer and rows. All
 * sizes from the page area onwards are in the device's pixels. The layout is complete before the
 * first page is painted, because a header may show the total number of pages.
 */
#include "EditorPrinter.h"

#include "CellMetrics.h"
#include "LinePainter.h"
#include "LineTokens.h"
#include "Selection.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

constexpr double kFallbackScreenDpi = 96.0;
// An open right edge. layOut cuts it down to the line's real end column before it does any
// arithmetic with it.
constexpr Column kToLineEnd = std::numeric_limits<Column>::max();

// Display columns [from, to) of a line to print; `to` may lie past the text.
struct Piece {
    int line;
    Column from;
    Column to;
};

// One printed row: a whole short line, or one part of a wrapped one.
struct Row {
    int line;
    Column column;
    // Zero for an empty line, which still takes up a row on the page.
    int columns;
};

// The screen font's physical size, so that the page shows what the screen
// shows whatever the device's resolution.
QFont deviceFont(const QFont& screenFont)
{
    if (screenFont.pixelSize() <= 0)
        return screenFont; // a point size is physical already
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen && screen->logicalDotsPerInch() > 0 ? screen->logicalDotsPerInch() : kFallbackScreenDpi;
    QFont font = screenFont;
    // There are 72 points to an inch, so 16 pixels on a 96 dpi screen become 12 points.
    font.setPointSizeF(screenFont.pixelSize() * 72.0 / dpi);
    return font;
}

// Negative margins count as zero. At 600 dpi, 500 thousandths of an inch give 300 pixels and 127
// mm give 3000.
double marginPixels(int value, TMarginUnits units, double dpi)
{
    const double v = std::max(value, 0);
    switch (units) {
    case TMarginUnits::muPixels:
        return v;
    case TMarginUnits::muThousandthsOfInches:
        return v * dpi / 1000.0;
    case TMarginUnits::muMillimeters:
        return v * dpi / 25.4;
    }
    return v;
}

// The area inside the margins, in painter coordinates. The margins count from
// the paper's edge; the painter's origin is the corner of the device's
// printable area, and nothing goes outside that area.
QRect pageArea(const TPrintOptions& options, const QPagedPaintDevice& device)
{
    const QPageLayout layout = device.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    const TPrintMargins& m = options.Margins;
    // The first term is the way back from the painter's origin to the paper's edge, so it is zero
    // or negative. If the printable area starts 18 points in, it is -150 pixels at 600 dpi, and a
    // margin of one inch begins at 600 - 150 = 450.
    const double left = (full.left() - printable.left()) * dpiX / 72.0 + marginPixels(m.Left, options.MarginUnits, dpiX);
    const double top = (full.top() - printable.top()) * dpiY / 72.0 + marginPixels(m.Top, options.MarginUnits, dpiY);
    // The right and bottom edges are measured from the same origin as the left and top ones, hence
    // printable.left() here as well.
    const double right = (full.right() - printable.left()) * dpiX / 72.0 - marginPixels(m.Right, options.MarginUnits, dpiX);
    const double bottom = (full.bottom() - printable.top()) * dpiY / 72.0 - marginPixels(m.Bottom, options.MarginUnits, dpiY);
    const QRectF inside(QPointF(left, top), QPointF(right, bottom));
    const QRectF allowed(0, 0, printable.width() * dpiX / 72.0, printable.height() * dpiY / 72.0);
    // A margin narrower than the device's unprintable border is widened to that border here.
    return inside.intersected(allowed).toAlignedRect();
}

// What to print, line by line, in the document's order.
std::vector<Piece> piecesToPrint(const EditorModel& model, const TPrintOptions& options)
{
    const LineBuffer& lines = model.Lines();
    const int tabWidth = model.TabWidth();
    std::vector<Piece> pieces;
    // Clamps to the lines that exist, so a range wholly past the end adds no pieces.
    auto wholeLines = [&](int first, int last) {
        last = std::min(last, lines.Count() - 1);
        for (int line = std::max(first, 0); line <= last; ++line)
            pieces.push_back({ line, 0, kToLineEnd });
    };
    // Without a selection, SelectedOnly has no effect and the print range below decides.
    if (options.SelectedOnly && model.SelectionPresent()) {
        const Selection selection { model.Anchor(), model.Caret(), model.SelectionModeNow() };
        switch (selection.mode) {
        case SelectionMode::Normal: {
            const auto [from, to] = streamRange(lines, selection);
            for (int line = from.line; line <= to.line; ++line) {
                // A selection that ends at a line's start takes nothing of that line.
                if (line == to.line && line > from.line && to.byte == 0)
                    break;
                const Column start = line == from.line ? model.ColumnAt(from) : 0;
                const Column end = line == to.line ? model.ColumnAt(to) : kToLineEnd;
                pieces.push_back({ line, start, end });
            }
            return pieces;
        }
        case SelectionMode::Column: {
            // Each line gets the same columns, even one that ends left of the block; layOut gives
            // such a line an empty row, so the block keeps its height on paper.
            const auto [left, right] = blockColumns(lines, selection, tabWidth, model.Codec());
            const auto [first, last] = lineRange(selection);
            for (int line = first; line <= last; ++line)
                pieces.push_back({ line, left, right });
            return pieces;
        }
        case SelectionMode::Line: {
            const auto [first, last] = lineRange(selection);
            wholeLines(first, last);
            return pieces;
        }
        }
    }
    const TPrintRange& range = options.PrintRange;
    // From 1-based to 0-based line numbers. An EndLine before StartLine yields no pieces.
    if (range.StartLine > 0)
        wholeLines(range.StartLine - 1, range.EndLine > 0 ? range.EndLine - 1 : lines.Count() - 1);
    else
        wholeLines(0, lines.Count() - 1);
    return pieces;
}

// Rows, and the first row of every page: a page breaks between lines, unless a
// line needs more rows than a page holds.
struct Pages {
    std::vector<Row> rows;
    // Page 0 exists from the outset, so a print without rows still has one page with its header
    // and footer.
    std::vector<std::size_t> starts { 0 };

    int Count() const { return static_cast<int>(starts.size()); }
    // One past the page's last row: the next page's first row, or the end of all rows for the last
    // page.
    std::size_t End(int page) const { return static_cast<std::size_t>(page) + 1 < starts.size() ? starts[static_cast<std::size_t>(page) + 1] : rows.size(); }
};

// Needs columnsPerRow and rowsPerPage of at least 1, which printLines makes sure of.
Pages layOut(const EditorModel& model, const std::vector<Piece>& pieces, int columnsPerRow, int rowsPerPage)
{
    Pages pages;
    int used = 0;
    auto breakPage = [&] {
        pages.starts.push_back(pages.rows.size());
        used = 0;
    };
    for (const Piece& piece : pieces) {
        const Column length = model.LineEndColumn(piece.line);
        const Column to = std::min(piece.to, length);
        const Column width = std::max<Column>(to - piece.from, 0);
        // Rounded up: a width of 200 at 80 columns per row takes (200 + 79) / 80 = 3 rows, and an
        // empty piece still takes one.
        const Column count = std::max<Column>(1, (width + columnsPerRow - 1) / columnsPerRow);
        // With 50 rows to a page and 48 used, a line of 3 rows moves to the next page as a whole.
        // One that no page could hold starts right here and is split in the loop below. The test
        // for used > 0 keeps an untouched page from being left blank.
        if (used > 0 && count <= rowsPerPage && used + count > rowsPerPage)
            breakPage();
        for (Column k = 0; k < count; ++k) {
            if (used == rowsPerPage)
                breakPage();
            const Column column = piece.from + k * columnsPerRow;
            // The last row gets what remains, 40 columns for a width of 200 at 80 per row.
            pages.rows.push_back({ piece.line, column, static_cast<int>(std::clamp<Column>(to - column, 0, columnsPerRow)) });
            ++used;
        }
    }
    return pages;
}

struct Macros {
    QString title;
    QString page;
    QString pages;
    QString date;
    QString time;
};

// In one pass, so that a title holding "$page$" prints as it is.
QString expandMacros(const QString& text, const Macros& macros)
{
    // The closing dollar sign keeps $page$ from matching the start of $pages$, so the order of the
    // names doesn't matter.
    const std::pair<QLatin1String, const QString*> names[] = {
        { QLatin1String("$title$"), &macros.title },
        { QLatin1String("$pages$"), &macros.pages },
        { QLatin1String("$page$"), &macros.page },
        { QLatin1String("$date$"), &macros.date },
        { QLatin1String("$time$"), &macros.time },
    };
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == QLatin1Char('$')) {
            const QStringView rest = QStringView(text).mid(i);
            for (const auto& [name, value] : names) {
                if (rest.startsWith(name, Qt::CaseInsensitive)) {
                    result += *value;
                    i += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        // A dollar sign that starts no known macro is copied like any other character.
        if (!replaced)
            result += text[i++];
    }
    return result;
}

Qt::Alignment alignmentOf(TPrintAlignment alignment)
{
    switch (alignment) {
    case TPrintAlignment::Left:
        return Qt::AlignLeft;
    case TPrintAlignment::Center:
        return Qt::AlignHCenter;
    case TPrintAlignment::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

void paintPrintLines(QPainter& painter, const CellMetrics& cells, const QRect& area, int top,
    const std::vector<TPrintLine>& lines, const Macros& macros)
{
    // Set on every call, because painting the rows of the page before may have left another font
    // or pen in the painter.
    painter.setFont(cells.Font({}));
    painter.setPen(Qt::black);
    for (const TPrintLine& line : lines) {
        const QRect rect(area.left(), top, area.width(), cells.Height());
        const int flags = static_cast<int>(alignmentOf(line.Alignment) | Qt::AlignVCenter | Qt::TextSingleLine);
        painter.drawText(rect, flags, expandMacros(line.Text, macros));
        top += cells.Height();
    }
}

} // namespace

void printLines(const EditorModel& model, const QFont& font, const TPrintOptions& options, QPagedPaintDevice& device)
{
    // Taken once, so that all pages show the same date and time however long printing takes.
    const QDateTime started = QDateTime::currentDateTime();
    const int copies = std::max(options.Copies, 1);
    // How often the pages are painted. It drops to 1 when the printer makes the copies itself; a
    // PDF holds the pages once for each copy.
    int repeats = copies;
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
        printer->setDocName(options.Title);
        printer->setCopyCount(copies);
        if (printer->supportsMultipleCopies())
            repeats = 1;
    } else if (auto* writer = dynamic_cast<QPdfWriter*>(&device)) {
        writer->setTitle(options.Title);
    }

    QPainter painter;
    if (!painter.begin(&device))
        return;

    const CellMetrics cells(deviceFont(font), options.Highlighted && model.HighlighterHasBold(), &device);
    const QRect area = pageArea(options, device);
    // Half a row apart from the text, so that header and footer stand out.
    const int gap = cells.Height() / 2;
    // The gap is added only when there are header lines: two lines in cells 100 pixels high take
    // 250 pixels, and no header takes none.
    const int headerHeight = options.Header.empty() ? 0 : static_cast<int>(options.Header.size()) * cells.Height() + gap;
    const int footerHeight = options.Footer.empty() ? 0 : static_cast<int>(options.Footer.size()) * cells.Height() + gap;
    // At least 1, even when the margins leave less than a cell, since layOut divides by it.
    const int columnsPerRow = std::max(area.width() / cells.Width(), 1);
    const int rowsPerPage = std::max((area.height() - headerHeight - footerHeight) / cells.Height(), 1);
    const Pages pages = layOut(model, piecesToPrint(model, options), columnsPerRow, rowsPerPage);

    LinePaintStyle style;
    style.text = Qt::black;
    // Stands for the bare paper: paintLine fills only the runs whose background differs from this
    // one.
    style.background = Qt::white;
    style.attributeStyles = options.Highlighted;
    // Colours count only together with Highlighted. With Colors off, tokens keep their font styles
    // but print black on white.
    style.attributeColors = options.Highlighted && options.Colors;

    Macros macros;
    macros.title = options.Title;
    macros.pages = QString::number(pages.Count());
    macros.date = QLocale().toString(started.date(), QLocale::ShortFormat);
    macros.time = QLocale().toString(started.time(), QLocale::ShortFormat);

    LineTokens tokens;
    // The line that tokens holds now, or -1 for none. The rows of a wrapped line follow one
    // another, so the line is scanned once for all of them.
    int scanned = -1;
    bool firstPage = true;
    for (int copy = 0; copy < repeats; ++copy) {
        for (int page = 0; page < pages.Count(); ++page) {
            // begin() has opened the first page already, so a new one is due before every later
            // page, the first page of a further copy included. If the device can't give one,
            // printing ends here.
            if (!firstPage && !device.newPage())
                return;
            firstPage = false;
            macros.page = QString::number(page + 1);
            paintPrintLines(painter, cells, area, area.top(), options.Header, macros);
            // QRect::bottom() is the last pixel row inside the area, hence the + 1. With an area
            // from 0 to 999 and two footer lines of 40 pixels, the footer starts at 1000 - 80 =
            // 920.
            paintPrintLines(painter, cells, area, area.bottom() + 1 - static_cast<int>(options.Footer.size()) * cells.Height(), options.Footer, macros);
            int y = area.top() + headerHeight;
            for (std::size_t i = pages.starts[static_cast<std::size_t>(page)]; i < pages.End(page); ++i) {
                const Row& row = pages.rows[i];
                if (row.line != scanned) {
                    tokens.Scan(model.Lines(), row.line, model.TabWidth(), model.Codec());
                    scanned = row.line;
                }
                // The row's first column lands on the left edge, so the later parts of a wrapped
                // line start there too.
                paintLine(painter, cells, QPoint(area.left(), y), tokens, row.column, row.columns, style);
                y += cells.Height();
            }
        }
    }
}
