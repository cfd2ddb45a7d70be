// Rendering a full phone screen (375 x 667 points at scale 2) with 20 text labels and 10
// pictures, as a list screen looks: rows with a thumbnail, a title and a subtitle, some
// rounded and bordered views, a navigation bar and a tab bar.
#include "platform/foundation/Clock.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/View.h"
#include "platform/ui/render/Render.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A 120 x 90 pixel picture with a colour gradient (not a flat fill, so drawing scales it).
gfx::Image thumbnail(int seed) {
    // The seed shifts each channel by a different step, so the ten rows get different pictures.
    // Channels wrap at 256: with seed 1 and x = 119, red is 238 + 40 = 278, which the mask turns
    // into 22.
    const int w = 120, h = 90;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto r = static_cast<std::uint32_t>((x * 2 + seed * 40) & 0xff);
            const auto g = static_cast<std::uint32_t>((y * 2 + seed * 20) & 0xff);
            const auto b = static_cast<std::uint32_t>((x + y + seed * 60) & 0xff);
            // Pixels are stored row by row, with opaque alpha in the top byte, then red, green and
            // blue.
            pixels[static_cast<std::size_t>(y * w + x)] = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    }
    return gfx::Image::fromPixels(w, h, std::move(pixels), 2);
}

// Stacks the bar (0 to 64), ten rows of 54 (64 to 604) and the tab bar (618 to 667). The 14 points
// between the last row and the tab bar show the root's white.
std::shared_ptr<ui::View> buildScreen() {
    auto root = ui::View::create({0, 0, 375, 667});
    root->setBackgroundColor(gfx::Color::white());
    auto bar = ui::View::create({0, 0, 375, 64});
    bar->setBackgroundColor(gfx::Color::fromHex(0xD23A3A));
    root->addSubview(bar);
    auto title = ui::Label::create({60, 20, 255, 44});
    title->setText("赛程 Schedule");
    title->setFont(gfx::Font::boldSystemFont(18));
    title->setTextColor(gfx::Color::white());
    title->setTextAlignment(gfx::TextAlignment::Center);
    bar->addSubview(title);
    for (int i = 0; i < 10; ++i) {
        // Row 9 starts at 64 + 9 * 54 = 550 and ends at 604, above the tab bar.
        const double y = 64 + i * 54;
        auto row = ui::View::create({0, y, 375, 54});
        row->setBackgroundColor(i % 2 ? gfx::Color::white(0.97) : gfx::Color::white());
        root->addSubview(row);
        auto picture = ui::ImageView::create({10, 5, 60, 44});
        picture->setImage(thumbnail(i));
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        // Aspect fill makes the 120 x 90 picture 60 x 45 in a view 44 high, so without clipping it
        // would spill over by a point.
        picture->setClipsToBounds(true);
        picture->layer()->setCornerRadius(4);
        row->addSubview(picture);
        auto name = ui::Label::create({80, 6, 280, 22});
        name->setText("第" + std::to_string(i + 1) + "轮 Quorvex United vs City " + std::to_string(i));
        name->setFont(gfx::Font::systemFont(15));
        row->addSubview(name);
        auto detail = ui::Label::create({80, 30, 280, 18});
        detail->setText("2026-12-13 19:30 · 已结束 2:1");
        detail->setFont(gfx::Font::systemFont(12));
        detail->setTextColor(gfx::Color::gray());
        row->addSubview(detail);
        // Half a point is one pixel at scale 2. The line starts under the text at 80 and reaches
        // the right edge, 80 + 295 = 375.
        auto separator = ui::View::create({80, 53, 295, 0.5});
        separator->setBackgroundColor(gfx::Color::lightGray());
        row->addSubview(separator);
    }
    auto tabs = ui::View::create({0, 618, 375, 49});
    tabs->setBackgroundColor(gfx::Color::white(0.95));
    tabs->layer()->setBorderWidth(0.5);
    tabs->layer()->setBorderColor(gfx::Color::lightGray());
    root->addSubview(tabs);
    return root;
}

void BM_RenderScreenToImage(benchmark::State& state) {
    fnd::Clock::install(std::make_shared<fnd::ManualClock>());
    // Built once outside the loop, so the thumbnails and the view tree are not part of the
    // measured time.
    auto screen = buildScreen();
    for (auto _ : state) {
        // At scale 2 the 375 x 667 point screen becomes 750 x 1334 pixels.
        const gfx::Image image = ui::renderToImage(screen, 2);
        benchmark::DoNotOptimize(image.pixelWidth());
    }
}
BENCHMARK(BM_RenderScreenToImage)->Unit(benchmark::kMillisecond);

// Draws the same screen as BM_RenderScreenToImage, so the difference between the two is the cost
// of producing the PNG file.
void BM_RenderScreenToPNG(benchmark::State& state) {
    fnd::Clock::install(std::make_shared<fnd::ManualClock>());
    auto screen = buildScreen();
    const auto path = std::filesystem::temp_directory_path() / "quorvex-bench-render.png";
    for (auto _ : state) {
        // Every iteration writes to the same path, so at most one file is left to remove.
        benchmark::DoNotOptimize(ui::renderToPNG(screen, path, 2));
    }
    std::error_code ignored;
    // Runs after the timed loop. With the error_code overload a failed removal does not throw.
    std::filesystem::remove(path, ignored);
}
BENCHMARK(BM_RenderScreenToPNG)->Unit(benchmark::kMillisecond);

}  // namespace
