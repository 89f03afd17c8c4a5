// Printing to PDF files, read back with poppler's pdftotext, pdfinfo, pdffonts
// and pdftoppm.

#include "EditorPrinter.h"
#include "Fonts.h"
#include "Languages.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs a program to its end and gives back its standard output, read as UTF-8. A program that
// cannot start, takes longer than 30 seconds or exits with another code than 0 gives an empty
// string, the same as one that prints nothing, so the callers see a failed tool as no text, no
// words or 0 pages.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page (0: every page), laid out as printed.
QString pdfText(const QString& path, int page = 0)
{
    QStringList arguments { "-layout" };
    // -f and -l are the first and last page to convert, so the same number for both picks a single
    // page.
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    // The last "-" stands for the output file and sends the text to standard output, where run()
    // collects it.
    return run("pdftotext", arguments << path << "-");
}

// The rows of text on one page, blank ones left out.
QStringList pdfRows(const QString& path, int page)
{
    // Rows are trimmed, so they tell what was printed in which order but not where; tests of
    // positions use pdfWords() instead.
    QStringList rows;
    for (const QString& row : pdfText(path, page).split('\n'))
        if (!row.trimmed().isEmpty() && row != "\f")
            rows << row.trimmed();
    return rows;
}

QString pdfInfo(const QString& path, const QString& field)
{
    // With MultilineOption ^ and $ match at every line of the output, so "Pages:   3" yields "3".
    // The field goes into the pattern as it is and must hold no regular expression characters. A
    // field that is not there gives an empty string.
    const QRegularExpression line("^" + field + ":\\s*(.*)$", QRegularExpression::MultilineOption);
    return line.match(run("pdfinfo", { path })).captured(1).trimmed();
}

// 0 when the file could not be read, since toInt() turns an empty string into 0.
int pdfPages(const QString& path) { return pdfInfo(path, "Pages").toInt(); }

// A word as pdftotext reports it: pages count from 1, and y grows downwards, so yMin is the upper
// edge.
struct Word {
    int page;
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The page size is that of the last page read, which serves for all pages as one document has one
// paper size here. The words stand in the order pdftotext writes them.
struct Layout {
    double pageWidth = 0;
    double pageHeight = 0;
    std::vector<Word> words;

    // The first word with exactly this text, or null. The pointer goes into `words`, so it must
    // not outlive the Layout.
    const Word* Find(const QString& text) const
    {
        for (const Word& word : words)
            if (word.text == text)
                return &word;
        return nullptr;
    }
};

// Every word with its box in points, from the page's top left corner.
Layout pdfWords(const QString& path)
{
    Layout layout;
    // -bbox writes XHTML with each page and each word element on a line of its own, which is why
    // matching line by line is enough.
    const QString html = run("pdftotext", { "-bbox", path, "-" });
    const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
    // The text is taken as it stands in the XHTML, without decoding entities, so a searched word
    // should hold no &, < or >.
    const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int pageNumber = 0;
    for (const QString& line : html.split('\n')) {
        if (const auto m = page.match(line); m.hasMatch()) {
            // A page's element comes before those of its words, so the count so far is the page of
            // each word that follows.
            ++pageNumber;
            layout.pageWidth = m.captured(1).toDouble();
            layout.pageHeight = m.captured(2).toDouble();
        } else if (const auto w = word.match(line); w.hasMatch()) {
            layout.words.push_back({ pageNumber, w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(),
                w.captured(3).toDouble(), w.captured(4).toDouble() });
        }
    }
    return layout;
}

// The lines "line1" to "line<count>", each with its own number so that a row on a page tells which
// line it came from. There is no line break after the last one, as that would add an empty line to
// the text and upset the page counts.
std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line" + std::to_string(i) + (i < count ? "\n" : "");
    return text;
}

// Each test gets a fresh model, options and folder. It changes those members and then calls
// Print(), which reads them at that moment, so one test can print several times with different
// settings.
class PrintTest : public testing::Test {
protected:
    // Prints the model to <name>.pdf on A4 paper and returns the path for the pdf helpers. The
    // same name again replaces the earlier file, so a result has to be read before the next print
    // under that name.
    QString Print(const QString& name, int resolution = 1200)
    {
        QString path = dir.filePath(name + ".pdf");
        QPdfWriter writer(path);
        writer.setResolution(resolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(deviceMargins, QPageLayout::Millimeter);
        printLines(model, font, options, writer);
        return path;
    }

    // Removed with its files when the test is over.
    QTemporaryDir dir;
    EditorModel model;
    QFont font = fixedPitchFont(13);
    // A margin of 1000 thousandths of an inch on each side is 72 points, the 72.0 that the
    // position checks below count with.
    TPrintOptions options = [] {
        TPrintOptions o;
        o.Margins = { 1000, 1000, 1000, 1000 };
        return o;
    }();
    // Zero unless a test sets it, so that by default only the margins in the options place the
    // text.
    QMarginsF deviceMargins;
};

TEST_F(PrintTest, HeaderShowsTheTitleCentredAndFooterThePageNumbers)
{
    model.SetText(numberedLines(300));
    options.Title = "Report";
    options.Header = { { "$title$", TPrintAlignment::Center } };
    options.Footer = { { "Page $page$ of $pages$", TPrintAlignment::Right } };
    // The date is taken before and after the printing: if midnight falls in between, the page may
    // carry either one.
    const QString before = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString path = Print("numbered");
    const QString after = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    const int pages = pdfPages(path);
    ASSERT_GT(pages, 1);

    for (int page = 1; page <= pages; ++page) {
        const QStringList rows = pdfRows(path, page);
        // The header, at least one line of text and the footer; the checks below index into the
        // rows.
        ASSERT_GE(rows.size(), 3);
        EXPECT_EQ(rows.front(), "Report") << "page " << page;
        EXPECT_EQ(rows.back(), QString("Page %1 of %2").arg(page).arg(pages));
        EXPECT_TRUE(rows[1].startsWith("line")) << "the text follows the header";
    }

    // Find() returns the first match, so all three words are from page 1. There the footer reads
    // "Page 1 of N" with N above 1, so the first word equal to N is the total and not a page
    // number.
    const Layout layout = pdfWords(path);
    const Word* title = layout.Find("Report");
    const Word* line1 = layout.Find("line1");
    const Word* total = layout.Find(QString::number(pages));
    ASSERT_TRUE(title && line1 && total);
    // The left and right margins are equal, so the middle of the text area is also the middle of
    // the page.
    EXPECT_NEAR((title->xMin + title->xMax) / 2, layout.pageWidth / 2, 3.0);
    EXPECT_NEAR(title->yMin, 72.0, 3.0) << "the header sits inside the top margin";
    EXPECT_LT(title->yMax, line1->yMin);
    EXPECT_NEAR(total->xMax, layout.pageWidth - 72.0, 6.0) << "right aligned at the right margin";
    EXPECT_NEAR(total->yMax, layout.pageHeight - 72.0, 4.0) << "the footer sits inside the bottom margin";

    options.Header = { { "$date$", TPrintAlignment::Left } };
    const QString dated = pdfText(Print("dated"), 1);
    EXPECT_TRUE(dated.contains(before) || dated.contains(after)) << dated.toStdString();
}

TEST_F(PrintTest, MacrosAreReplacedOnceAndTheRestStays)
{
    struct Case {
        const char* header;
        const char* title;
        const char* printed;
    };
    // In order: a macro inside the title is not replaced in its turn; names match in any case; a $
    // that starts no complete macro stays; and of "$$page$$" only the inner $page$ is replaced,
    // which leaves the outer signs around the 1.
    const Case cases[] = {
        { "$title$", "costs $page$", "costs $page$" },
        { "$PAGE$/$pages$ $title$", "T", "1/1 T" },
        { "$5 and $page", "T", "$5 and $page" },
        { "$$page$$", "T", "$1$" },
    };
    model.SetText("text");
    for (const Case& c : cases) {
        options.Title = c.title;
        options.Header = { { c.header, TPrintAlignment::Left } };
        const QStringList rows = pdfRows(Print("macros"), 1);
        ASSERT_FALSE(rows.isEmpty());
        // The header is printed above the text, so it is the first row of the page.
        EXPECT_EQ(rows.front(), c.printed) << c.header;
    }
}

TEST_F(PrintTest, PrintsTheSelectionOnlyWhenAsked)
{
    // `printed` lists every word on the paper in order. `atMargin` tells that a row which starts
    // in the middle of a line is moved to the left margin and does not keep its indent.
    struct Case {
        const char* name;
        bool selectedOnly;
        SelectionMode mode;
        TextPos anchor;
        TextPos caret;
        QStringList printed;
        QStringList atMargin; // words that start a printed row
    };
    const QStringList all { "alpha1", "bravo1", "charlie1", "alpha2", "bravo2", "charlie2", "alpha3", "bravo3", "charlie3", "alpha4" };
    const Case cases[] = {
        { "whole text", false, SelectionMode::Normal, { 0, 7 }, { 2, 13 }, all, { "alpha1", "alpha4" } },
        { "stream", true, SelectionMode::Normal, { 2, 13 }, { 0, 7 },
            { "bravo1", "charlie1", "alpha2", "bravo2", "charlie2", "alpha3", "bravo3" }, { "bravo1", "alpha2", "alpha3" } },
        { "stream to a line start", true, SelectionMode::Normal, { 0, 7 }, { 2, 0 },
            { "bravo1", "charlie1", "alpha2", "bravo2", "charlie2" }, { "bravo1" } },
        { "lines", true, SelectionMode::Line, { 0, 7 }, { 1, 3 }, { "alpha1", "bravo1", "charlie1", "alpha2", "bravo2", "charlie2" }, { "alpha1" } },
        { "column", true, SelectionMode::Column, { 0, 7 }, { 2, 13 }, { "bravo1", "bravo2", "bravo3" }, { "bravo1", "bravo2", "bravo3" } },
        { "no selection", true, SelectionMode::Normal, { 1, 4 }, { 1, 4 }, all, { "alpha1" } },
    };
    model.SetText("alpha1 bravo1 charlie1\nalpha2 bravo2 charlie2\nalpha3\tbravo3 charlie3\nalpha4");
    model.SetTabWidth(7); // the tab takes one column, like the spaces
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.SetSelectionMode(c.mode);
        model.Select(c.anchor, c.caret);
        options.SelectedOnly = c.selectedOnly;
        // All cases print to the same file, each read back before the next one replaces it.
        const Layout layout = pdfWords(Print("selection"));
        QStringList printed;
        for (const Word& word : layout.words)
            printed << word.text;
        EXPECT_EQ(printed, c.printed);
        for (const QString& text : c.atMargin) {
            const Word* word = layout.Find(text);
            ASSERT_TRUE(word) << text.toStdString();
            EXPECT_NEAR(word->xMin, 72.0, 1.0) << text.toStdString();
        }
    }
}

// Looks for parts of names, since the font list shows full ones such as a family with "-Bold"
// behind it. Slanted faces are called Italic in some families and Oblique in others, so callers
// pass both.
bool hasFontLike(const QString& fonts, const QStringList& names)
{
    return std::ranges::any_of(names, [&](const QString& name) { return fonts.contains(name, Qt::CaseInsensitive); });
}

// A selection inside a comment still prints as a comment: the line is scanned
// from its own range state, not from the selection's start.
TEST_F(PrintTest, TokenStylesFollowTheHighlighterInTheSelectionToo)
{
    struct Case {
        const char* name;
        bool highlighted;
        bool selectedOnly;
        bool bold;
        bool italic;
    };
    // Bold comes from the reserved word "class" and italic from the comment. The selection holds
    // no reserved word, so it must print without a bold font but still with an italic one.
    const Case cases[] = {
        { "whole text", true, false, true, true },
        { "selection inside the comment", true, true, false, true },
        { "plain", false, false, false, false },
    };
    const auto java = makeHighlighter("java");
    model.SetHighLighter(java.get());
    model.SetText("/* a comment\n   still comment */\nclass Foo { }");
    model.Select({ 1, 3 }, { 1, 16 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.Highlighted = c.highlighted;
        options.SelectedOnly = c.selectedOnly;
        const QString path = Print("styles");
        const QString fonts = run("pdffonts", { path });
        EXPECT_EQ(hasFontLike(fonts, { "Bold" }), c.bold) << fonts.toStdString();
        EXPECT_EQ(hasFontLike(fonts, { "Italic", "Oblique" }), c.italic) << fonts.toStdString();
        EXPECT_EQ(pdfText(path).contains("class"), !c.selectedOnly);
    }
}

// Draws page 1 at 60 dpi and counts its clearly red pixels. With -singlefile the picture is named
// <prefix>.png, without a page number. If no picture can be loaded, the image is empty and the
// count is 0.
int reddishPixels(const QString& pdf, const QString& prefix)
{
    run("pdftoppm", { "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, prefix });
    const QImage image(prefix + ".png");
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Leaves room for the smoothed edges of letters: a mostly covered pixel such as (255,
            // 60, 60) counts, a half covered one such as (255, 128, 128) does not. Black, grey and
            // white never count, as their three channels are equal.
            count += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    return count;
}

TEST_F(PrintTest, AttributeColoursOnlyWithColorsAndHighlighting)
{
    struct Case {
        bool highlighted;
        bool colors;
        bool red;
    };
    // Red needs both options: highlighting alone prints without the attribute's colour, and
    // colours alone have no attribute to take one from.
    const Case cases[] = { { true, true, true }, { true, false, false }, { false, true, false } };
    const auto java = makeHighlighter("java");
    // The attribute is found by its display name. If none had that name, nothing would turn red
    // and the first case would fail.
    for (int i = 0; i < java->AttributeCount(); ++i)
        if (java->AttributeAt(i)->DisplayName() == "Reserved word")
            java->AttributeAt(i)->SetForeground(clRed);
    model.SetHighLighter(java.get());
    model.SetText("class Foo extends Bar implements Baz { }");
    for (const Case& c : cases) {
        options.Highlighted = c.highlighted;
        options.Colors = c.colors;
        const int red = reddishPixels(Print("colours"), dir.filePath("colours"));
        EXPECT_EQ(red > 0, c.red) << "highlighted " << c.highlighted << ", colors " << c.colors << ": " << red;
    }
}

TEST_F(PrintTest, PagesBreakAfterAsManyLinesAsFitAndNoneGetsLost)
{
    model.SetText(numberedLines(300));
    const QString path = Print("300");
    const int pages = pdfPages(path);
    ASSERT_GT(pages, 1);
    // The page's capacity is measured, not assumed, because it depends on the font found on the
    // machine. Page 1 is full as there is more than one page, and without header and footer each
    // row is a line of text.
    const int perPage = static_cast<int>(pdfRows(path, 1).size());
    ASSERT_GT(perPage, 10);
    // The division rounds up: with 70 lines to a page, (300 + 69) / 70 gives 5 pages, the last one
    // holding 20 lines.
    EXPECT_EQ(pages, (300 + perPage - 1) / perPage);
    EXPECT_EQ(pdfRows(path, 2).front(), QString("line%1").arg(perPage + 1));
    EXPECT_EQ(pdfRows(path, pages).back(), "line300");

    model.SetText(numberedLines(600));
    EXPECT_EQ(pdfPages(Print("600")), (600 + perPage - 1) / perPage);

    // A page holds the same number of lines whatever its resolution.
    model.SetText(numberedLines(300));
    EXPECT_EQ(pdfPages(Print("300 at 300 dpi", 300)), pages);

    // The range counts lines from 1 and includes both ends. This one has perPage + 1 lines, one
    // more than fits: with 70 to a page it is 101 to 170 on the first page and 171 alone on the
    // second.
    options.PrintRange = { 101, 100 + perPage + 1 };
    const QString range = Print("range");
    EXPECT_EQ(pdfPages(range), 2);
    EXPECT_EQ(pdfRows(range, 1).front(), "line101");
    EXPECT_EQ(pdfRows(range, 2), QStringList { QString("line%1").arg(101 + perPage) });

    // A default range means the whole text again.
    options.PrintRange = {};
    options.Header = { { "head", TPrintAlignment::Left } };
    options.Footer = { { "foot", TPrintAlignment::Left } };
    const QString framed = Print("framed");
    // The 2 rows taken off are the header and the footer, which leaves the lines of text.
    EXPECT_LT(pdfRows(framed, 1).size() - 2, perPage) << "header and footer take room from the text";
    EXPECT_GE(pdfPages(framed), pages);
}

TEST_F(PrintTest, EmptyTextAndEmptyRangesPrintOnePageWithHeaderAndFooter)
{
    options.Header = { { "head $page$/$pages$", TPrintAlignment::Left } };
    options.Footer = { { "foot", TPrintAlignment::Right } };
    // The page count is 1 even where there is no line to print, so $pages$ must not come out as 0.
    const QStringList expected { "head 1/1", "foot" };

    const QString empty = Print("empty");
    EXPECT_EQ(pdfPages(empty), 1);
    EXPECT_EQ(pdfRows(empty, 1), expected);

    model.SetText("one\ntwo");
    // Both ends lie past the last line, 2, so the range selects nothing.
    options.PrintRange = { 5, 9 };
    const QString past = Print("past the end");
    EXPECT_EQ(pdfPages(past), 1);
    EXPECT_EQ(pdfRows(past, 1), expected);
}

TEST_F(PrintTest, BiggerMarginsMoveTheTextInEveryUnit)
{
    struct Case {
        TMarginUnits units;
        int small;
        int big;
        double points; // between the two
    };
    // The expected shift is the difference of the margins in points: 1000 thousandths of an inch
    // are 72, 25 mm are about 70.9, and 1200 pixels at the 1200 dpi that Print() uses by default
    // are 72 again.
    const Case cases[] = {
        { TMarginUnits::muThousandthsOfInches, 500, 1500, 72.0 },
        { TMarginUnits::muMillimeters, 10, 35, 25 * 72.0 / 25.4 },
        { TMarginUnits::muPixels, 600, 1800, 72.0 }, // at 1200 dpi
    };
    model.SetText("first word");
    for (const Case& c : cases) {
        options.MarginUnits = c.units;
        options.Margins = { c.small, c.small, c.small, c.small };
        const Layout small = pdfWords(Print("small"));
        options.Margins = { c.big, c.big, c.big, c.big };
        const Layout big = pdfWords(Print("big"));
        ASSERT_FALSE(small.words.empty() || big.words.empty());
        // Comparing two prints cancels the distance between a margin and the box of the first
        // word, which is the same in both.
        EXPECT_NEAR(big.words[0].xMin - small.words[0].xMin, c.points, 0.5);
        EXPECT_NEAR(big.words[0].yMin - small.words[0].yMin, c.points, 0.5);
    }
}

// The device's own margins only keep the text inside its printable area.
TEST_F(PrintTest, MarginsCountFromThePaperEdge)
{
    struct Case {
        double deviceMillimeters;
        int left; // thousandths of an inch
        double x; // points
    };
    // The larger of the two margins wins and they are not added: an inch stays at 72 points on a
    // device with 10 mm of its own, and does not become about 100. With a margin of 0 the device's
    // 10 mm, about 28.3 points, hold the text back.
    const Case cases[] = {
        { 0, 1000, 72.0 },
        { 10, 1000, 72.0 },
        { 10, 0, 10 * 72.0 / 25.4 },
    };
    model.SetText("word");
    for (const Case& c : cases) {
        deviceMargins = QMarginsF(c.deviceMillimeters, c.deviceMillimeters, c.deviceMillimeters, c.deviceMillimeters);
        options.Margins = { c.left, c.left, c.left, c.left };
        const Layout layout = pdfWords(Print("edge"));
        ASSERT_EQ(layout.words.size(), 1u);
        EXPECT_NEAR(layout.words[0].xMin, c.x, 0.5) << c.deviceMillimeters << " mm, " << c.left;
    }
}

TEST_F(PrintTest, FontKeepsItsScreenSizeWhateverTheResolution)
{
    // Two rows without blanks give exactly two words: the width of one yields the cell, averaged
    // over 40 characters, and the distance between them the line height.
    model.SetText(std::string(40, 'M') + "\n" + std::string(40, 'M'));
    for (const int resolution : { 300, 1200 }) {
        const Layout layout = pdfWords(Print("size", resolution));
        ASSERT_EQ(layout.words.size(), 2u);
        // 13 pixels at 96 dpi are 9.75 points; a fixed-pitch cell is about 0.6 of that wide.
        const double cell = (layout.words[0].xMax - layout.words[0].xMin) / 40;
        // 0.6 * 9.75 is 5.85 points. The tolerance allows for families of slightly different
        // width, but not for a size that changes with the resolution.
        EXPECT_NEAR(cell, 0.6 * 9.75, 0.35) << resolution << " dpi";
        const double pitch = layout.words[1].yMin - layout.words[0].yMin;
        // Lines lie further apart than the font size but by less than 1.4 times, 13.65 points.
        EXPECT_GT(pitch, 9.75);
        EXPECT_LT(pitch, 9.75 * 1.4);
    }
}

TEST_F(PrintTest, LongLinesWrapAtTheRightMargin)
{
    model.SetText(std::string(1000, 'x'));
    const QString calibration = Print("calibration");
    const QStringList wrapped = pdfRows(calibration, 1);
    ASSERT_GT(wrapped.size(), 1);
    // The first row is full, so its length is the number of columns that fit, and the texts below
    // are built from it.
    const int columns = static_cast<int>(wrapped.front().size());
    const int rows = static_cast<int>(wrapped.size());
    // Rounded up for the last, partly filled row: with 80 columns, (1000 + 79) / 80 is 13 rows.
    EXPECT_EQ(rows, (1000 + columns - 1) / columns);
    EXPECT_EQ(wrapped.join("").count('x'), 1000) << "nothing lost at a wrap";
    const Layout layout = pdfWords(calibration);
    const double cell = (layout.words[0].xMax - layout.words[0].xMin) / columns;
    EXPECT_LE(layout.words[0].xMax, layout.pageWidth - 72.0 + 0.5);
    // Less than one cell is left before the margin, so one more character would not have fitted.
    EXPECT_GT(layout.words[0].xMax, layout.pageWidth - 72.0 - cell) << "the row is as long as fits";

    model.SetTabWidth(4); // the wrap counts the columns a tab takes
    model.SetText("\thead" + std::string(static_cast<std::size_t>(columns), 'x') + "TAIL\nnext");
    const QStringList tail = pdfRows(Print("tail"), 1);
    ASSERT_EQ(tail.size(), 3);
    EXPECT_TRUE(tail[0].startsWith("head"));
    // The tab takes 4 columns and "head" 4 more, so the first row has room for all but 8 of the
    // x's. Those 8 go to the next row with TAIL. A tab counted as one column would leave only 5.
    EXPECT_EQ(tail[1], "xxxxxxxxTAIL");
    EXPECT_EQ(tail[2], "next");

    // A wrapped line that would straddle a page break goes to the next page.
    model.SetText(numberedLines(300));
    const int perPage = static_cast<int>(pdfRows(Print("short lines"), 1).size());
    model.SetText(numberedLines(perPage - 1) + "\nhead" + std::string(static_cast<std::size_t>(columns), 'x'));
    const QString together = Print("together");
    // One row is still free on page 1 but the last line needs two, so it moves as a whole and the
    // row stays empty.
    EXPECT_EQ(pdfRows(together, 1).size(), perPage - 1);
    EXPECT_TRUE(pdfRows(together, 2).front().startsWith("head"));

    // One longer than a page runs on over the next.
    model.SetText("x\n" + std::string(static_cast<std::size_t>(columns * perPage + 5), 'y'));
    const QString overlong = Print("overlong");
    // The y's need perPage + 1 rows, more than any page has, so moving the line would not keep it
    // together. It fills the perPage - 1 rows below the x and goes on with its last columns + 5
    // characters on page 2.
    EXPECT_EQ(pdfPages(overlong), 2);
    EXPECT_EQ(pdfRows(overlong, 1).size(), perPage) << "it starts right after the line before it";
    EXPECT_EQ(pdfText(overlong).count('y'), columns * perPage + 5);
}

// The document's bytes print as the characters its encoding reads them as;
// a byte that is no UTF-8 character prints as U+FFFD. (Blanks are left out:
// pdftotext sees one beside a wide glyph narrower than its two cells.)
TEST_F(PrintTest, PrintsTheCharactersOfTheDocumentsEncoding)
{
    // clang-format off
    const struct {
        Encoding encoding;
        // Where "ber" follows an escape, the literal is split: b and e are hexadecimal digits and
        // would otherwise be read as part of the escape.
        const char* bytes;
        const char* printed; // UTF-8
    } cases[] = {
        { Encoding::Utf8, "caf\xC3\xA9 \xE2\x80\x94 \xC3\xBC""ber \xE4\xB8\xAD\xE6\x96\x87", "caf\xC3\xA9 \xE2\x80\x94 \xC3\xBC""ber \xE4\xB8\xAD\xE6\x96\x87" },
        { Encoding::Utf8, "a\xFFz", "a\xEF\xBF\xBDz" },
        { Encoding::Windows1252, "caf\xE9 \x97 \xFC""ber", "caf\xC3\xA9 \xE2\x80\x94 \xC3\xBC""ber" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        model.SetEncoding(c.encoding);
        model.SetText(c.bytes);
        const QStringList rows = pdfRows(Print("encoded"), 1);
        // A single row also shows that no character was taken for a line break.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(QString(rows.front()).remove(' '), QString::fromUtf8(c.printed).remove(' '));
    }
}

TEST_F(PrintTest, CopiesAndTitleOnAPdfWriter)
{
    model.SetText("text");
    options.Title = "My Title";
    options.Footer = { { "Page $page$ of $pages$", TPrintAlignment::Left } };
    options.Copies = 2;
    const QString path = Print("copies");
    // One page of text printed twice: the copies are written into the file one after the other.
    EXPECT_EQ(pdfPages(path), 2);
    EXPECT_EQ(pdfRows(path, 2).back(), "Page 1 of 1") << "every copy counts its own pages";
    // The title goes into the document's properties as well, even though no header prints it here.
    EXPECT_EQ(pdfInfo(path, "Title"), "My Title");
}

TEST_F(PrintTest, CopiesAndTitleOnAPrinter)
{
    model.SetText("text");
    options.Title = "Printed";
    options.Copies = 3;
    const QString path = dir.filePath("printer.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printLines(model, font, options, printer);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_EQ(printer.docName(), "Printed");
    // A printer that makes copies itself is given one set of pages and the number; for any other
    // the pages are repeated, as on the PDF writer.
    EXPECT_EQ(pdfPages(path), printer.supportsMultipleCopies() ? 1 : 3);
    EXPECT_EQ(pdfInfo(path, "Title"), "Printed");
}

TEST_F(PrintTest, ADeviceThatCannotBeginIsLeftAlone)
{
    model.SetText("text");
    // The folders do not exist, so the writer cannot open its file and painting cannot begin.
    // printLines() has to return from that without a crash and without leaving a file.
    const QString path = dir.filePath("missing/folder/out.pdf");
    QPdfWriter writer(path);
    printLines(model, font, options, writer);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
