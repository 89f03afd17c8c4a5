#include "QtClipboard.h"

#include "Windows1252.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString kColumnBlockType = QStringLiteral("application/x-tintpad-column-block");

} // namespace

std::string QtClipboard::Text()
{
    return qstringToBytes(QGuiApplication::clipboard()->text());
}

bool QtClipboard::IsColumnBlock()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(kColumnBlockType);
}

void QtClipboard::SetText(std::string_view text, bool columnBlock)
{
    auto* data = new QMimeData;
    data->setText(bytesToQString(text));
    if (columnBlock)
        data->setData(kColumnBlockType, QByteArray());
    QGuiApplication::clipboard()->setMimeData(data);
}
