#include "SmartListView.h"

#include "AtomicFile.h"
#include "Dialogs.h"
#include "StyleListCodec.h"
#include "Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>

#include <filesystem>
#include <stdexcept>

namespace {

const QString kIoErrorCaption = QStringLiteral("I/O Error");
constexpr int kColumnWidth = 120;

std::string pathOf(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

// Only a name that is surely absent counts as missing; any other failure is
// left to the read, which reports its cause.
bool missing(const std::string& path)
{
    std::error_code error;
    return std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
}

void complain(const QString& message, const QString& fileName)
{
    dialogService().ShowErrorBox(kIoErrorCaption, QString(message).replace(QStringLiteral("%s"), QFileInfo(fileName).fileName()));
}

// The highlight stays as it is when the list loses focus, so the row being edited stays marked.
void keepHighlightWithoutFocus(QWidget& widget)
{
    QPalette look = widget.palette();
    for (const QPalette::ColorRole role : { QPalette::Highlight, QPalette::HighlightedText })
        look.setColor(QPalette::Inactive, role, look.color(QPalette::Active, role));
    widget.setPalette(look);
}

void checkRow(int row, int count)
{
    if (row < 0 || row >= count)
        throw std::out_of_range("style list: no row " + std::to_string(row) + " of " + std::to_string(count));
}

} // namespace

TSmartListView::TSmartListView(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    setColumnWidth(0, kColumnWidth);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    keepHighlightWithoutFocus(*this);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (OnSelectItem && !selectedItems().isEmpty())
            OnSelectItem();
    });
}

void TSmartListView::SaveItems(const QString& fileName) const
{
    // Encoded first, so that rows no file can hold leave the old file untouched.
    const std::string bytes = encodeStyleList(rows_);
    AtomicFileWriter file(pathOf(fileName));
    file.Write(bytes);
    file.Commit();
}

void TSmartListView::LoadItems(const QString& fileName)
{
    const std::string path = pathOf(fileName);
    if (missing(path)) {
        complain(Msg1, fileName);
        return;
    }
    std::optional<StyleRows> rows = decodeStyleList(readWholeFile(path));
    if (!rows) {
        complain(Msg2, fileName);
        return;
    }
    SetRows(std::move(*rows));
}

void TSmartListView::SetRows(StyleRows rows)
{
    clear();
    rows_ = std::move(rows);
    for (const StyleRow& row : rows_) {
        auto* item = new QTreeWidgetItem(this, QStringList { bytesToQString(row.caption) });
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
}

std::string TSmartListView::SubItem(int row, int k) const
{
    if (row < 0 || row >= RowCount() || k < 0)
        return {};
    const std::vector<std::string>& texts = rows_[static_cast<std::size_t>(row)].subItems;
    return static_cast<std::size_t>(k) < texts.size() ? texts[static_cast<std::size_t>(k)] : std::string();
}

void TSmartListView::SetSubItem(int row, int k, const std::string& text)
{
    checkRow(row, RowCount());
    if (k < 0)
        throw std::out_of_range("style list: no sub-item " + std::to_string(k));
    std::vector<std::string>& texts = rows_[static_cast<std::size_t>(row)].subItems;
    if (static_cast<std::size_t>(k) >= texts.size())
        texts.resize(static_cast<std::size_t>(k) + 1);
    texts[static_cast<std::size_t>(k)] = text;
}

std::optional<int> TSmartListView::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return indexOfTopLevelItem(selected.first());
}

void TSmartListView::SelectRow(int row)
{
    checkRow(row, RowCount());
    QTreeWidgetItem* item = topLevelItem(row);
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item);
}
