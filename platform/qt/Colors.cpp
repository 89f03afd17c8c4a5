#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace {

struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// By Windows system colour number, 0 (scroll bar) to 30 (menu bar).
// clang-format off
constexpr std::array<SystemColor, 31> kSystemColors = { {
    { QPalette::Active, QPalette::Button },          // scroll bar
    { QPalette::Active, QPalette::Window },          // desktop
    { QPalette::Active, QPalette::Highlight },       // active caption
    { QPalette::Inactive, QPalette::Highlight },     // inactive caption
    { QPalette::Active, QPalette::Window },          // menu
    { QPalette::Active, QPalette::Base },            // window
    { QPalette::Active, QPalette::Shadow },          // window frame
    { QPalette::Active, QPalette::WindowText },      // menu text
    { QPalette::Active, QPalette::Text },            // window text
    { QPalette::Active, QPalette::HighlightedText }, // caption text
    { QPalette::Active, QPalette::Mid },             // active border
    { QPalette::Inactive, QPalette::Mid },           // inactive border
    { QPalette::Active, QPalette::Dark },            // application workspace
    { QPalette::Active, QPalette::Highlight },       // highlight
    { QPalette::Active, QPalette::HighlightedText }, // highlight text
    { QPalette::Active, QPalette::Button },          // button face
    { QPalette::Active, QPalette::Dark },            // button shadow
    { QPalette::Disabled, QPalette::Text },          // grey text
    { QPalette::Active, QPalette::ButtonText },      // button text
    { QPalette::Inactive, QPalette::HighlightedText }, // inactive caption text
    { QPalette::Active, QPalette::Light },           // button highlight
    { QPalette::Active, QPalette::Shadow },          // 3D dark shadow
    { QPalette::Active, QPalette::Midlight },        // 3D light
    { QPalette::Active, QPalette::ToolTipText },     // info text
    { QPalette::Active, QPalette::ToolTipBase },     // info background
    { QPalette::Active, QPalette::Button },          // (unused number 25)
    { QPalette::Active, QPalette::Link },            // hot light
    { QPalette::Active, QPalette::Highlight },       // gradient active caption
    { QPalette::Inactive, QPalette::Highlight },     // gradient inactive caption
    { QPalette::Active, QPalette::Highlight },       // menu highlight
    { QPalette::Active, QPalette::Window },          // menu bar
} };
// clang-format on

constexpr QRgb kLightFace = 0xEFEFEF;
constexpr QRgb kNavy = 0x000080;

} // namespace

QColor toQColor(std::int32_t color) { return toQColor(color, QGuiApplication::palette()); }

QColor toQColor(std::int32_t color, const QPalette& palette)
{
    const auto bits = static_cast<std::uint32_t>(color);
    if (bits & 0x80000000u) {
        const std::uint32_t index = bits & 0x00FFFFFFu;
        const SystemColor system = index < kSystemColors.size() ? kSystemColors[index] : SystemColor { QPalette::Active, QPalette::Base };
        return palette.color(system.group, system.role);
    }
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF), static_cast<int>((bits >> 16) & 0xFF));
}

bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
}

const QPalette& defaultStylesPalette()
{
    static const QPalette light = [] {
        QPalette palette { QColor(kLightFace) }; // derives the faces, shadows and the disabled colours
        const auto set = [&](QPalette::ColorRole role, const QColor& color) {
            for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
                palette.setColor(group, role, color);
        };
        set(QPalette::Base, Qt::white);
        set(QPalette::Text, Qt::black);
        set(QPalette::WindowText, Qt::black);
        set(QPalette::Highlight, QColor(kNavy));
        set(QPalette::HighlightedText, Qt::white);
        return palette;
    }();
    return light;
}
