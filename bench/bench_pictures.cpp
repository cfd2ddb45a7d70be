// The album viewer: (a) a 12-megapixel JPEG served on loopback shown in an album page, from
// pushing the page to its image view holding the picture, against a bare libjpeg decode of the
// same bytes; (b) paging through a 1,000-picture album whose pictures are in the memory cache:
// the time of a page turn, and the page cells alive (three, whatever the album's length).
#include "PictureChannel/PictureChannelCell.h"
#include "PictureChannel/PictureChannelDetailViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/imageloader/ImageManager.h"
#include "platform/ui/scroll/ScrollView.h"
#include "ui/BaseNAViewController.h"

#include "bench/BenchServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <jpeglib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The decoded picture is 4000 * 3000 = 12,000,000 pixels, or 48,000,000 bytes at four bytes a
// pixel.
constexpr int kLargeWidth = 4000;
constexpr int kLargeHeight = 3000;
constexpr int kLongAlbum = 1000;

// A picture with detail everywhere (gradients and a fine checker), so that its JPEG is of a
// photograph's size rather than a flat colour's.
std::string largeJpeg() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kLargeWidth) * kLargeHeight);
    for (int y = 0; y < kLargeHeight; ++y) {
        for (int x = 0; x < kLargeWidth; ++x) {
            // The ramp rises from 0 at the left edge to 254 at x = 3999, and XOR with 40 marks
            // every other 3 by 3 cell. At x = 3, y = 0 the ramp is still 0 and the cell is odd, so
            // red is 40.
            const std::uint32_t r = (x * 255 / kLargeWidth) ^ ((x / 3 + y / 3) % 2 ? 40 : 0);
            const std::uint32_t g = (y * 255 / kLargeHeight);
            // Blue climbs by 7 a pixel along both axes and wraps at 256: where x + y is 37, 259
            // becomes 3.
            const std::uint32_t b = ((x + y) * 7) & 0xff;
            pixels[static_cast<std::size_t>(y) * kLargeWidth + x] = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    }
    const auto bytes = gfx::Image::fromPixels(kLargeWidth, kLargeHeight, std::move(pixels), 1).jpegData(0.85);
    return std::string(bytes.begin(), bytes.end());
}

// Only "big" is compared; any other value of pictureOf yields numbered names, from pic/0.png up to
// count - 1.
std::string albumOf(int count, const std::string& pictureOf) {
    fnd::Json pictures = fnd::Json::array();
    for (int i = 0; i < count; ++i) {
        pictures.push_back({{"filename", pictureOf == "big" ? "pic/big.jpg" : "pic/" + std::to_string(i) + ".png"},
                            {"info", "说明"}});
    }
    return pictures.dump();
}

// The mobile picture host and the picture file host on one loopback server.
class PictureHost {
public:
    // The JPEG is encoded in the initializer and the PNG at the top of the body, so both are
    // complete before the server thread starts and its handlers read them.
    PictureHost() : large_(largeJpeg()) {
        const auto small = gfx::Image::filled(gfx::Color::rgb255(40, 120, 200), gfx::Size{48, 32}).pngData();
        small_.assign(small.begin(), small.end());
        server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
        server_.set_tcp_nodelay(true);
        server_.Get("/1", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(albumOf(1, "big"), "application/json");
        });
        server_.Get("/2", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(albumOf(kLongAlbum, "small"), "application/json");
        });
        server_.Get("/pic/big.jpg", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(large_, "image/jpeg");
        });
        // One pattern answers for every numbered name with the same 48 by 32 PNG, so the long
        // album needs no thousand files.
        server_.Get(R"(/pic/\d+\.png)", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(small_, "image/png");
        });
        // The system picks a free port here, and binding is kept apart from listening because the
        // port is needed for the route below. Listening blocks until the server is stopped, hence
        // its own thread.
        const int port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string route = ":80:127.0.0.1:" + std::to_string(port);
        setenv("QUORVEX_CONNECT_TO", route.c_str(), 1);
    }
    ~PictureHost() {
        // Stopping comes first, since it makes the listening call return; the join would otherwise
        // wait forever.
        server_.stop();
        thread_.join();
    }
    const std::string& large() const { return large_; }

private:
    httplib::Server server_;
    std::thread thread_;
    std::string large_;
    std::string small_;
};

// The function's statics are initialized in order on the first call: the temporary app folder is
// set up before the host exists, and later calls return the same host. That first call also pays
// for encoding the large JPEG, so the benchmarks make it ahead of their timed loops.
PictureHost& host() {
    static const bool ready = [] {
        bench::useTemporaryAppFolder("quorvex-bench-pictures");
        return true;
    }();
    (void)ready;
    static PictureHost instance;
    return instance;
}

// The window and navigation stack have default initializers, which run before the constructor body
// uses them. Running the loop until idle there keeps the first layout out of the measurements.
struct Screen {
    Screen() {
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
    }
    // Returns as soon as the page is pushed, without waiting for pictures; the caller has to run
    // the loop until they show.
    std::shared_ptr<PictureChannelDetailViewController> open(std::int64_t album) {
        auto page = ui::ViewController::create<PictureChannelDetailViewController>();
        page->channelDetailID = album;
        nav->pushViewController(page, false);
        return page;
    }
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<BaseNAViewController> nav =
        BaseNAViewController::create(ui::ViewController::create<ui::ViewController>());
};

bool showsPicture(const std::shared_ptr<PictureChannelDetailViewController>& page, std::uint64_t index) {
    const auto cell = page->cellForIndex(index);
    return cell && cell->_imageView->image();
}

void BM_AlbumPageShowsLargeJpeg(benchmark::State& state) {
    host();
    Screen screen;
    for (auto _ : state) {
        state.PauseTiming();
        // Both caches are emptied off the clock, so each pass has to fetch and decode the picture
        // again.
        ui::ImageManager::shared()->clearMemory();
        ui::ImageManager::shared()->clearDisk();
        state.ResumeTiming();
        const auto page = screen.open(1);
        if (!fnd::RunLoop::main().runUntil([&] { return showsPicture(page, 0); }, 60)) {
            state.SkipWithError("the picture did not show");
            break;
        }
        state.PauseTiming();
        // Popping the page and draining the loop off the clock keeps leftover work out of the next
        // pass.
        screen.nav->popViewControllerAnimated(false);
        fnd::RunLoop::main().runUntilIdle();
        state.ResumeTiming();
    }
}

void BM_BareLibjpegDecode(benchmark::State& state) {
    const std::string& bytes = host().large();
    std::vector<unsigned char> row;
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        jpeg_read_header(&info, TRUE);
        // The colour space must be set between reading the header, which fills in defaults, and
        // starting the decompression.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(info.output_width) * info.output_height * 4);
        while (info.output_scanline < info.output_height) {
            // Each row is decoded straight into its place, and the read advances output_scanline,
            // which ends the loop. Row 2 starts at byte 2 * 4000 * 4 = 32,000.
            unsigned char* line = pixels.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width * 4;
            jpeg_read_scanlines(&info, &line, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The platform's decode of the same bytes, the part of the page's time spent decoding.
void BM_PlatformDecode(benchmark::State& state) {
    const std::string& bytes = host().large();
    for (auto _ : state) benchmark::DoNotOptimize(gfx::Image::decode(bytes));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_LongAlbumPageTurn(benchmark::State& state) {
    host();
    Screen screen;
    const auto page = screen.open(2);
    if (!fnd::RunLoop::main().runUntil([&] { return showsPicture(page, 0); }, 60)) {
        state.SkipWithError("the album did not show");
        return;
    }
    // One pass through the album fills the memory cache.
    const double width = page->_channelBrowser->bounds().size.width;
    // A picture that does not show within 10 seconds is passed over, and the pass goes on.
    for (int i = 0; i < kLongAlbum; ++i) {
        page->_channelBrowser->setContentOffset({i * width, 0});
        fnd::RunLoop::main().runUntil([&] { return showsPicture(page, static_cast<std::uint64_t>(i)); }, 10);
    }
    // The warming pass ended on picture 999, so turning starts there and goes backwards.
    long index = kLongAlbum - 1;
    long step = -1;
    for (auto _ : state) {
        // The direction flips at either end, so each iteration moves exactly one page: from 0 the
        // step becomes 1 and leads to 1, and from 999 it becomes -1 and leads to 998.
        if (index + step < 0 || index + step >= kLongAlbum) step = -step;
        index += step;
        page->_channelBrowser->setContentOffset({static_cast<double>(index) * width, 0});
        fnd::RunLoop::main().runUntilIdle();
        benchmark::DoNotOptimize(showsPicture(page, static_cast<std::uint64_t>(index)));
    }
    long cells = 0;
    for (const auto& subview : page->_channelBrowser->subviews()) {
        if (std::dynamic_pointer_cast<PictureChannelCell>(subview)) ++cells;
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["shown"] = showsPicture(page, static_cast<std::uint64_t>(index)) ? 1 : 0;
}

// Real time is reported because the wait includes work outside the benchmark's own thread, such as
// the server's.
BENCHMARK(BM_AlbumPageShowsLargeJpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BareLibjpegDecode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlatformDecode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LongAlbumPageTurn)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
