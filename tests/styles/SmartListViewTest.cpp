// The style list as a widget: how it looks, what it shows, which selections
// run OnSelectItem, and the rows and sub-items it keeps.

#include "SmartListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// One row with all six sub-items, one with a single sub-item and one with none, for the reading
// and growing checks below.
const StyleRows kRows {
    { "Reserved words", 0, { "1", "0", "0", "0", "16777215", "16711680" } },
    { "Identifier", 0, { "0" } },
    { "Space", 1, {} },
};

// Reads the widget's items and not Rows(), so it tells what the user sees.
QStringList shownCaptions(const TSmartListView& list)
{
    QStringList captions;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        captions << list.topLevelItem(i)->text(0);
    return captions;
}

TEST(SmartListView, OneFixedColumnOfWholeRowsWithoutHeader)
{
    TSmartListView list;
    list.SetRows(kRows);
    // Wider than the column, so the width of 120 below shows that the column does not stretch to
    // fill the view.
    list.resize(300, 200);
    list.show();

    EXPECT_EQ(list.columnCount(), 1);
    EXPECT_TRUE(list.isHeaderHidden());
    EXPECT_EQ(list.columnWidth(0), 120);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        EXPECT_FALSE(list.topLevelItem(i)->flags() & Qt::ItemIsEditable) << i;
}

TEST(SmartListView, CaptionsOpenNoEditor)
{
    TSmartListView list;
    list.SetRows(kRows);
    list.show();
    QTreeWidgetItem* item = list.topLevelItem(0);
    // Three ways to start editing are tried: double click, F2 and a direct call. An open editor
    // would be a QLineEdit somewhere below the list.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    QTest::keyClick(&list, Qt::Key_F2);
    list.editItem(item);
    EXPECT_TRUE(list.findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(item->text(0), "Reserved words");
}

// Gives the application a palette whose inactive highlight differs, while it lives.
class InactiveHighlightDiffers {
public:
    // The member initialiser has already stored the old palette when this body replaces it, and
    // the destructor restores it for the tests that follow.
    InactiveHighlightDiffers()
    {
        QPalette look = saved_;
        look.setColor(QPalette::Active, QPalette::Highlight, Qt::darkBlue);
        look.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
        QApplication::setPalette(look);
    }
    ~InactiveHighlightDiffers() { QApplication::setPalette(saved_); }

private:
    const QPalette saved_ = QApplication::palette();
};

// Pixels, not palette entries: the row keeps the active highlight while another window is active.
TEST(SmartListView, SelectedRowStaysHighlightedWithoutFocus)
{
    // Declared before the widgets, so the old palette returns only after they are gone.
    const InactiveHighlightDiffers palette;
    TSmartListView list;
    list.setGeometry(0, 0, 200, 100);
    list.SetRows(kRows);
    list.show();
    QWidget other;
    other.show();
    // Makes the list's window inactive; the assertion below stops the test if that did not take
    // effect, since the pixel would then prove nothing.
    QApplication::setActiveWindow(&other);
    list.SelectRow(1);
    ASSERT_FALSE(list.isActiveWindow());

    const QRect row = list.visualItemRect(list.topLevelItem(1));
    const QImage picture = list.viewport()->grab().toImage();
    // Taken 2 pixels in from the right end of the row, away from the caption at the left, so it is
    // highlight and not text.
    EXPECT_EQ(picture.pixelColor(row.right() - 2, row.center().y()).name(), QColor(Qt::darkBlue).name());
}

TEST(SmartListView, ShowsCaptionBytesAsWindows1252)
{
    TSmartListView list;
    // In Windows-1252 0x80 is the euro sign and 0xE9 is e acute. 0x9D has no character there and
    // comes through as the control code U+009D instead of a replacement mark.
    list.SetRows({ { "\x80 \x9D \xE9", 0, {} }, { "", 0, {} } });
    EXPECT_EQ(shownCaptions(list), (QStringList { QString::fromUtf8("\u20AC \u009D \u00E9"), "" }));
}

TEST(SmartListView, SetRowsReplacesRowsAndCaptions)
{
    TSmartListView list;
    list.SetRows(kRows);
    EXPECT_EQ(list.Rows(), kRows);
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(shownCaptions(list), (QStringList { "Reserved words", "Identifier", "Space" }));

    // One row in place of three: leftovers would show if the new rows were merely added.
    list.SetRows({ { "Text", 0, {} } });
    EXPECT_EQ(shownCaptions(list), QStringList { "Text" });
    list.Clear();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.topLevelItemCount(), 0);
}

TEST(SmartListView, SubItemsReadEmptyOutsideAndGrowWhenSet)
{
    TSmartListView list;
    list.SetRows(kRows);
    EXPECT_EQ(list.SubItem(0, 5), "16711680");
    // In turn: past the last sub-item, a row without any, a row past the end, and a negative row
    // and index. Reading outside gives an empty text and does not throw.
    for (const auto& [row, k] : { std::pair { 0, 6 }, { 2, 0 }, { 3, 0 }, { -1, 0 }, { 0, -1 } })
        EXPECT_EQ(list.SubItem(row, k), "") << row << ", " << k;

    // The row has one sub-item, so setting index 4 grows it to five with empty texts at 1 to 3.
    // Setting index 0 afterwards only replaces the "0".
    list.SetSubItem(1, 4, "255");
    list.SetSubItem(1, 0, "1");
    EXPECT_EQ(list.Rows()[1].subItems, (std::vector<std::string> { "1", "", "", "", "255" }));
    EXPECT_EQ(list.Rows()[0], kRows[0]);
    // Writing is stricter than reading: the sub-items grow, but rows are not created and negative
    // indexes throw.
    EXPECT_THROW(list.SetSubItem(3, 0, "x"), std::out_of_range);
    EXPECT_THROW(list.SetSubItem(0, -1, "x"), std::out_of_range);
}

class SmartListViewSelection : public testing::Test {
protected:
    SmartListViewSelection()
    {
        list.SetRows(kRows);
        list.show();
        list.setFocus();
        // Stores what SelectedRow() says while the handler runs, so the tests also prove that the
        // selection is already up to date by then. It is attached after SetRows, and `fired`
        // starts empty.
        list.OnSelectItem = [this] { fired.push_back(list.SelectedRow()); };
    }

    void clickRow(int row)
    {
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(row)).center());
    }

    TSmartListView list;
    std::vector<std::optional<int>> fired; // the selected row each time OnSelectItem ran
};

// Each step, what OnSelectItem saw during it, and the selection after it.
TEST_F(SmartListViewSelection, FiresOnceForEachRowThatBecomesSelected)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::optional<int>> fires;
        std::optional<int> selected;
    };
    // The steps share one list and each starts from the selection the step before it left, so
    // their order matters: Down reaches row 1 because row 0 was just clicked. Selecting 2 fires
    // again after a clear, while clearing and replacing the rows empty the selection without
    // firing.
    const Step steps[] = {
        { "program selects 1", [&] { list.SelectRow(1); }, { 1 }, 1 },
        { "program selects 1 again", [&] { list.SelectRow(1); }, {}, 1 },
        { "program selects 2", [&] { list.SelectRow(2); }, { 2 }, 2 },
        { "selection cleared", [&] { list.clearSelection(); }, {}, std::nullopt },
        { "program selects 2 once more", [&] { list.SelectRow(2); }, { 2 }, 2 },
        { "user clicks 0", [&] { clickRow(0); }, { 0 }, 0 },
        { "user clicks 0 again", [&] { clickRow(0); }, {}, 0 },
        { "user presses Down", [&] { QTest::keyClick(&list, Qt::Key_Down); }, { 1 }, 1 },
        { "rows replaced", [&] { list.SetRows(kRows); }, {}, std::nullopt },
    };
    for (const Step& step : steps) {
        // Drops what earlier steps recorded, so each step is judged by its own calls.
        fired.clear();
        step.act();
        EXPECT_EQ(fired, step.fires) << step.what;
        EXPECT_EQ(list.SelectedRow(), step.selected) << step.what;
    }
}

TEST_F(SmartListViewSelection, SelectingNoSuchRowThrowsAndKeepsTheSelection)
{
    list.SelectRow(0);
    fired.clear();
    // The nearest indexes outside the three rows on either side.
    for (const int row : { -1, 3 })
        EXPECT_THROW(list.SelectRow(row), std::out_of_range) << row;
    EXPECT_EQ(list.SelectedRow(), 0);
    EXPECT_TRUE(fired.empty());
}

} // namespace
