/*
 * Exchanges text with the clipboard or selection chosen by the mode, as UTF-8 on the editor's side
 * and as Qt strings on the system's. A column block carries a second, empty format beside the
 * plain text; its presence alone is the mark. SetText stores the text at once, while Offer stores
 * a callback that makes it on request.
 */
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

const QString kColumnBlockType = QStringLiteral("application/x-tintpad-column-block");
const QString kTextType = QStringLiteral("text/plain");

// Text that is made when another program (or this one) asks for it.
class LazyMimeData final : public QMimeData {
public:
    LazyMimeData(Clipboard::LazyText text, bool columnBlock)
        : text_(std::move(text))
        , columnBlock_(columnBlock)
    {
    }

    QStringList formats() const override { return columnBlock_ ? QStringList { kTextType, kColumnBlockType } : QStringList { kTextType }; }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type == kColumnBlockType && columnBlock_)
            return QByteArray();
        if (type != kTextType)
            return {};
        // Runs on each request for the text; without a result, the requester gets an invalid
        // value.
        const std::optional<std::string> text = text_();
        return text ? QVariant(fromUtf8(*text)) : QVariant();
    }

private:
    Clipboard::LazyText text_;
    bool columnBlock_;
};

} // namespace

ClipboardText QtClipboard::Read()
{
    const QClipboard& system = *QGuiApplication::clipboard();
    const QMimeData* data = system.mimeData(mode_);
    // There may be no data object at all, which reads as no column block.
    return { system.text(mode_).toUtf8().toStdString(), data && data->hasFormat(kColumnBlockType) };
}

void QtClipboard::SetText(std::string_view text, bool columnBlock)
{
    auto* data = new QMimeData;
    data->setText(fromUtf8(text));
    if (columnBlock)
        data->setData(kColumnBlockType, QByteArray());
    QGuiApplication::clipboard()->setMimeData(data, mode_);
}

void QtClipboard::Offer(LazyText text, bool columnBlock)
{
    // The clipboard takes ownership of the object, and with it the callback.
    QGuiApplication::clipboard()->setMimeData(new LazyMimeData(std::move(text), columnBlock), mode_);
}
