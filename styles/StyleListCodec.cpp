#include "StyleListCodec.h"

#include <cstdint>
#include <stdexcept>

namespace {

constexpr std::string_view kSignature = "Zelko";

class Writer {
public:
    void bytes(std::string_view text) { out_.append(text); }
    void u16(std::size_t value, const char* what)
    {
        if (value > kStyleListLimit)
            throw std::length_error(std::string("style list: too many ") + what + " (" + std::to_string(value) + ")");
        little(static_cast<std::uint32_t>(value), 2);
    }
    void i32(std::int32_t value) { little(static_cast<std::uint32_t>(value), 4); }
    void text(const std::string& text)
    {
        u16(text.size(), "bytes in a text");
        bytes(text);
    }
    std::string take() { return std::move(out_); }

private:
    void little(std::uint32_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            out_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }

    std::string out_;
};

// Reads from the front of the bytes; every read fails once fewer bytes are left than it needs.
class Reader {
public:
    explicit Reader(std::string_view bytes)
        : rest_(bytes)
    {
    }

    std::optional<std::string_view> take(std::size_t size)
    {
        if (rest_.size() < size)
            return std::nullopt;
        const std::string_view taken = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return taken;
    }
    std::optional<std::uint32_t> little(std::size_t width)
    {
        const auto raw = take(width);
        if (!raw)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = width; i-- > 0;)
            value = (value << 8) | static_cast<unsigned char>((*raw)[i]);
        return value;
    }
    // A text ends at its first zero byte, as a C string would.
    std::optional<std::string> text()
    {
        const auto length = little(2);
        const auto raw = length ? take(*length) : std::nullopt;
        if (!raw)
            return std::nullopt;
        return std::string(raw->substr(0, raw->find('\0')));
    }

private:
    std::string_view rest_;
};

std::optional<StyleRow> readRow(Reader& in)
{
    const auto subItems = in.little(2);
    const auto image = in.little(4);
    auto caption = in.text();
    if (!subItems || !image || !caption)
        return std::nullopt;
    StyleRow row { std::move(*caption), static_cast<std::int32_t>(*image), {} };
    for (std::uint32_t k = 0; k < *subItems; ++k) {
        auto text = in.text();
        if (!text)
            return std::nullopt;
        row.subItems.push_back(std::move(*text));
    }
    return row;
}

} // namespace

std::string encodeStyleList(const StyleRows& rows)
{
    Writer out;
    out.bytes(kSignature);
    out.u16(rows.size(), "items");
    for (const StyleRow& row : rows) {
        out.u16(row.subItems.size(), "sub-items");
        out.i32(row.imageIndex);
        out.text(row.caption);
        for (const std::string& text : row.subItems)
            out.text(text);
    }
    return out.take();
}

std::optional<StyleRows> decodeStyleList(std::string_view bytes)
{
    Reader in(bytes);
    const auto signature = in.take(kSignature.size());
    const auto count = in.little(2);
    if (signature != kSignature || !count)
        return std::nullopt;
    StyleRows rows;
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto row = readRow(in);
        if (!row)
            return std::nullopt;
        rows.push_back(std::move(*row));
    }
    // Whatever follows the announced items is not read; other writers' files may carry some.
    return rows;
}
