/*
 * Supplies the row height and colours of the statistics grids. Device and theme are asked on every
 * call that depends on them and nothing is cached, so colours fetched before a theme change must
 * be fetched again.
 */
#include "stats/BifenGridStyle.h"

#include "platform/ui/app/Device.h"
#include "platform/ui/theme/ThemeManager.h"

namespace bifen_grid_style {

namespace {

bool isNight() { return ui::ThemeManager::sharedManager().isNight(); }

}  // namespace

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

std::int64_t rowHeight() { return isPad() ? 40 : 25; }

RowColors plainRow() {
    if (!isNight()) return {};
    return {gfx::Color::fromHexString("#999999"), gfx::Color::fromHexString("#18202E")};
}

RowColors highlightedRow() { return {gfx::Color::darkText(), gfx::Color::rgb255(225, 237, 247)}; }

// Positions count from 0: the first line is plain, the second highlighted, the third plain again.
RowColors alternatingRow(std::size_t position) { return position % 2 == 1 ? highlightedRow() : plainRow(); }

std::vector<gfx::Color> headBackgrounds(std::size_t cells) {
    std::vector<gfx::Color> colors(cells, gfx::Color::rgb255(103, 178, 250));
    // Calling front() on an empty vector is undefined, hence the check; three cells give orange,
    // blue, blue.
    if (!colors.empty()) colors.front() = gfx::Color::rgb255(255, 87, 24);
    return colors;
}

gfx::Color headText() { return gfx::Color::white(); }

gfx::Color playerText() { return isNight() ? gfx::Color::fromHexString("#999999") : gfx::Color::darkText(); }

gfx::Color playerBackground() {
    return isNight() ? gfx::Color::fromHexString("#18202E") : gfx::Color::rgb255(249, 249, 249);
}

// Unlike playerBackground, this does not change with the theme.
gfx::Color starterBackground() { return gfx::Color::rgb255(214, 235, 253); }

gfx::Color onCourtText() { return gfx::Color::rgb255(255, 87, 24); }

}  // namespace bifen_grid_style
