#pragma once
// Colours and font styles as the token attributes store them.

#include <cstdint>
#include <initializer_list>

// 0x00BBGGRR for fixed colours (red in the lowest byte); system colours are the
// negative values 0x80000000 + index, resolved by the display layer.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clMaroon = 0x00000080;
inline constexpr TColor clGreen = 0x00008000;
inline constexpr TColor clOlive = 0x00008080;
inline constexpr TColor clNavy = 0x00800000;
inline constexpr TColor clPurple = 0x00800080;
inline constexpr TColor clTeal = 0x00808000;
inline constexpr TColor clGray = 0x00808080;
inline constexpr TColor clSilver = 0x00C0C0C0;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clLime = 0x0000FF00;
inline constexpr TColor clYellow = 0x0000FFFF;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clAqua = 0x00FFFF00;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
inline constexpr TColor clHighlight = static_cast<TColor>(0x8000000Du);

enum TFontStyle : std::uint8_t {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8
};

// A set of font styles, stored as the bit values above.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles)
    {
        for (TFontStyle s : styles)
            bits_ |= s;
    }
    static constexpr TFontStyles FromBits(std::uint8_t bits)
    {
        TFontStyles s;
        s.bits_ = bits & 0x0F;
        return s;
    }

    constexpr std::uint8_t Bits() const { return bits_; }
    constexpr bool Contains(TFontStyle s) const { return (bits_ & s) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr void Include(TFontStyle s) { bits_ |= s; }
    constexpr void Exclude(TFontStyle s) { bits_ &= static_cast<std::uint8_t>(~s); }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    std::uint8_t bits_ = 0;
};
