#include "QtClipboard.h"

#include "Windows1252.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString kColumnBlockType = QStringLiteral("application/x-tintpad-column-block");

} // namespace

ClipboardText QtClipboard::Read()
{
    const QClipboard& system = *QGuiApplication::clipboard();
    const QMimeData* data = system.mimeData(mode_);
    ExactBytes encoded = encodeExactly(system.text(mode_));
    return { std::move(encoded.bytes), data && data->hasFormat(kColumnBlockType), encoded.unwritable };
}

void QtClipboard::SetText(std::string_view text, bool columnBlock)
{
    auto* data = new QMimeData;
    data->setText(bytesToQString(text));
    if (columnBlock)
        data->setData(kColumnBlockType, QByteArray());
    QGuiApplication::clipboard()->setMimeData(data, mode_);
}
