// My pictures with 300 saved pictures (one-megapixel JPEGs of photograph-like detail): from
// pushing the page to its grid of 300 thumbnails laid out and drawn once, wall time; beside it
// the peak resident memory of the process (its high-water mark), how far opening the page raised
// it, and the memory the pager adds while it shows its pages: the high-water mark is reset once
// the grid shows, then the pager opens on the middle picture (its page and neighbours decoded
// and shown, then one page turn) and the new mark is compared with the memory in use before.
#include "PictureChannel/FullPhotoViewController.h"
#include "PictureChannel/ImageManger.h"
#include "PictureChannel/PhotoAblumVCtrl.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "ui/BaseNAViewController.h"

#include "bench/BenchServer.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPictures = 300;
constexpr int kWidth = 1152;
constexpr int kHeight = 864;  // about one megapixel

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

// A "VmHWM" or "VmRSS" line of /proc/self/status, in megabytes; 0 when it cannot be read.
double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024;
    }
    return 0;
}

// Starts a new high-water mark of resident memory from the memory in use now.
bool resetResidentHighWaterMark() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// A picture with gradients and a fine checker, so that its JPEG is of a photograph's size.
std::string jpegNumber(int number) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t r = ((x + number * 7) * 255 / kWidth) ^ ((x / 3 + y / 3) % 2 ? 40 : 0);
            const std::uint32_t g = (y * 255 / kHeight);
            const std::uint32_t b = ((x + y + number) * 7) & 0xff;
            pixels[static_cast<std::size_t>(y) * kWidth + x] = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    }
    const auto bytes = gfx::Image::fromPixels(kWidth, kHeight, std::move(pixels), 1).jpegData(0.85);
    return std::string(bytes.begin(), bytes.end());
}

void fillAlbum() {
    const auto album = fnd::AppFolders::documents() / "imgAlbum";
    std::filesystem::remove_all(album);
    std::filesystem::create_directories(album);
    for (int i = 0; i < kPictures; ++i) {
        const std::string bytes = jpegNumber(i);
        std::ofstream(album / ("picture-" + std::to_string(i) + ".jpg"), std::ios::binary) << bytes;
    }
}

std::shared_ptr<ui::Button> gridButton(const PhotoAblumVCtrl& page, long tag) {
    if (!page._scrollV) return nullptr;
    for (const auto& subview : page._scrollV->subviews()) {
        auto button = std::dynamic_pointer_cast<ui::Button>(subview);
        if (button && button->tag() == tag) return button;
    }
    return nullptr;
}

// Whether the pager's page of the picture is built and shows the saved picture (not the
// placeholder it shows while the picture is read).
bool pageShown(const FullPhotoViewController& pager, std::uint64_t index) {
    const auto zoom = pager.pageZoomView(index);
    if (!zoom) return false;
    for (const auto& subview : zoom->subviews()) {
        const auto photo = std::dynamic_pointer_cast<ui::ImageView>(subview);
        if (photo && photo->image() && photo->image().pixelWidth() == kWidth) return true;
    }
    return false;
}

// Opens the pager on the middle picture, waits for its page and both neighbours, turns one
// page and waits for the next neighbour; false when that does not happen.
bool openPagerAndTurn(PhotoAblumVCtrl& page, ui::ViewController& stack) {
    constexpr long kMiddle = kPictures / 2;
    const auto button = gridButton(page, kMiddle);
    if (!button) return false;
    page.btnEvent(*button);
    // The navigation stack presents for its page.
    const auto pager = std::dynamic_pointer_cast<FullPhotoViewController>(stack.presentedViewController());
    if (!pager) return false;
    auto shown = [&](std::initializer_list<long> indexes) {
        return fnd::RunLoop::main().runUntil([&] {
            for (const long index : indexes) {
                if (!pageShown(*pager, static_cast<std::uint64_t>(index))) return false;
            }
            return true;
        }, 60);
    };
    if (!shown({kMiddle - 1, kMiddle, kMiddle + 1})) return false;
    const double width = pager->scrollView->bounds().size.width;
    pager->scrollView->setContentOffset({(kMiddle + 1) * width, 0});
    pager->scrollViewDidEndDecelerating(*pager->scrollView);
    if (!shown({kMiddle, kMiddle + 1, kMiddle + 2})) return false;
    pager->dismissViewControllerAnimated(false);
    fnd::RunLoop::main().runUntilIdle();
    return true;
}

long gridButtons(const PhotoAblumVCtrl& page) {
    if (!page._scrollV) return 0;
    long count = 0;
    for (const auto& subview : page._scrollV->subviews()) {
        if (std::dynamic_pointer_cast<ui::Button>(subview)) ++count;
    }
    return count;
}

void BM_MyPicturesGridOf300(benchmark::State& state) {
    bench::useTemporaryAppFolder("quorvex-bench-my-pictures");
    fillAlbum();
    const auto window = ui::Window::create({0, 0, 375, 667});
    const auto nav = BaseNAViewController::create(ui::ViewController::create<ui::ViewController>());
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    fnd::RunLoop::main().runUntilIdle();
    const double before = peakResidentMegabytes();
    // The grid's peak is taken on the first pass, before any pager has opened; the pager's
    // figure is the most it added over the memory in use when it opened, over all passes.
    double grid = 0;
    double pagerAdded = 0;
    for (auto _ : state) {
        const auto page = ui::ViewController::create<PhotoAblumVCtrl>();
        nav->pushViewController(page, false);
        if (!fnd::RunLoop::main().runUntil([&] { return gridButtons(*page) == kPictures; }, 300)) {
            state.SkipWithError("the grid did not show");
            break;
        }
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(ui::renderToImage(*window, 2));
        state.PauseTiming();
        if (grid == 0) grid = peakResidentMegabytes();
        const double inUse = statusMegabytes("VmRSS");
        if (!resetResidentHighWaterMark()) {
            state.SkipWithError("the high-water mark cannot be reset");
            break;
        }
        if (!openPagerAndTurn(*page, *nav)) {
            state.SkipWithError("the pager did not show its pages");
            break;
        }
        pagerAdded = std::max(pagerAdded, statusMegabytes("VmHWM") - inUse);
        nav->popViewControllerAnimated(false);
        fnd::RunLoop::main().runUntilIdle();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakResidentMegabytes();
    state.counters["opening_raised_peak_MB"] = grid - before;
    state.counters["pager_added_MB"] = pagerAdded;
}

BENCHMARK(BM_MyPicturesGridOf300)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
