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

} // namespace

QColor toQColor(std::int32_t color)
{
    const auto bits = static_cast<std::uint32_t>(color);
    if (bits & 0x80000000u) {
        const std::uint32_t index = bits & 0x00FFFFFFu;
        const SystemColor system = index < kSystemColors.size() ? kSystemColors[index] : SystemColor { QPalette::Active, QPalette::Base };
        return QGuiApplication::palette().color(system.group, system.role);
    }
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF), static_cast<int>((bits >> 16) & 0xFF));
}
