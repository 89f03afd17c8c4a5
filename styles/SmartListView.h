#pragma once
// A list of style rows that writes all its items to a small binary file and
// reads them back (StyleListCodec.h has the layout). Shows the captions only.

#include "StyleRows.h"

#include <QTreeWidget>

#include <functional>
#include <optional>

class TSmartListView : public QTreeWidget {
public:
    explicit TSmartListView(QWidget* parent = nullptr);

    // %s is the file's name without its folder.
    QString Msg1 = QStringLiteral("File \"%s\" does not exist!");
    QString Msg2 = QStringLiteral("\"%s\" is not a ListView file!");

    // Replaces the file safely; throws FileError ("Cannot create file ...")
    // and leaves the old file as it was when anything fails.
    void SaveItems(const QString& fileName) const;
    // Replaces every row by the file's. A missing file, or one that is not a
    // style list, is reported in an "I/O Error" box and changes nothing; a file
    // that exists but cannot be read throws FileError ("Cannot open file ...").
    void LoadItems(const QString& fileName);

    const StyleRows& Rows() const { return rows_; }
    void SetRows(StyleRows rows);
    void Clear() { SetRows({}); }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Sub-item k of row `row`; empty when either does not exist.
    std::string SubItem(int row, int k) const;
    // Sets sub-item k of row `row`, adding empty sub-items before it as needed;
    // throws std::out_of_range when there is no such row or k is negative.
    void SetSubItem(int row, int k, const std::string& text);

    std::optional<int> SelectedRow() const;
    // Runs OnSelectItem when the selection changes; throws std::out_of_range
    // when there is no such row.
    void SelectRow(int row);
    std::function<void()> OnSelectItem; // a row became selected

private:
    StyleRows rows_;
};
