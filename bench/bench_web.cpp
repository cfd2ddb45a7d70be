// A news page of about 100 KB (40 paragraphs, 10 pictures, one table) in the web view: load to
// the first drawn frame, one scroll frame, the same page through bare litehtml driving the web
// view's own container (create, render, draw the first screen) and the ratio of the two, and the
// resident memory of the page open.
// Frames are a phone screen (375 x 667 points) at scale 2, drawn into a frame buffer as the
// window draws them.
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Image.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/web/PageContainer.h"
#include "platform/ui/web/WebView.h"

#include "bench/BareLitehtml.h"
#include "bench/BenchStatistics.h"

#include <benchmark/benchmark.h>
#include <litehtml/litehtml.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kWidth = 375;
constexpr double kHeight = 667;
constexpr double kScale = 2;

// A 160 x 90 picture with a gradient, as PNG bytes.
std::string picture(int seed) {
    const int w = 160, h = 90;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto r = static_cast<std::uint32_t>((x + seed * 40) & 0xff);
            const auto g = static_cast<std::uint32_t>((y * 2 + seed * 20) & 0xff);
            pixels[static_cast<std::size_t>(y * w + x)] = 0xff000000u | (r << 16) | (g << 8) | 0x80;
        }
    }
    const auto bytes = gfx::Image::fromPixels(w, h, std::move(pixels)).pngData();
    return std::string(bytes.begin(), bytes.end());
}

const std::string& newsPage() {
    static const std::string page = [] {
        std::string html = "<!DOCTYPE html><html><head><meta charset='utf-8'><title>战报</title><style>"
                           "body{margin:10px;font-size:17px;line-height:1.6;color:#333}p{margin:0 0 12px}"
                           "img{width:100%;height:auto}table{width:100%;border-collapse:collapse}"
                           "td,th{border:1px solid #ddd;padding:4px;text-align:center}</style></head><body>"
                           "<h2>江东流星主场力克临海蓝鲸</h2>";
        const std::string sentence = "赛前双方都把这场比赛看作赛季的分水岭，主队依靠边路的连续传切制造机会，"
                                     "客队收缩防线等待反击。The home side pressed high from the first whistle. ";
        for (int i = 0; i < 40; ++i) {
            html += "<p>";
            for (int s = 0; s < 13; ++s) html += sentence;
            html += "</p>";
            if (i % 4 == 1) html += "<p><img src='data:image/png;base64," + fnd::base64Encode(picture(i)) + "'></p>";
            if (i == 20) {
                html += "<table><tr><th>球队</th><th>胜</th><th>负</th><th>积分</th></tr>";
                for (int r = 0; r < 12; ++r) {
                    html += "<tr><td>球队" + std::to_string(r) + "</td><td>" + std::to_string(20 - r) + "</td><td>" +
                            std::to_string(r) + "</td><td>" + std::to_string(60 - 3 * r) + "</td></tr>";
                }
                html += "</table>";
            }
        }
        return html + "</body></html>";
    }();
    return page;
}

std::shared_ptr<ui::WebView> openPage() {
    auto web = ui::WebView::create({0, 0, kWidth, kHeight});
    web->setBackgroundColor(gfx::Color::white());
    web->loadHTMLString(newsPage(), fnd::Url::parse("http://news.quorvex.test/a.html"));
    fnd::RunLoop::main().runUntil([&] { return web->page() != nullptr && !web->isLoading(); }, 10);
    return web;
}

double firstFrameOfOurs() {
    const auto start = std::chrono::steady_clock::now();
    auto web = openPage();
    gfx::DrawingContext frame({kWidth, kHeight}, kScale, true);
    ui::renderView(*web, frame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ---- Bare litehtml: the same page, the same container ----
// litehtml driven directly with the web view's own document container (the same fonts, text
// measures, pictures and drawing): make the document, lay it out, draw the first screen into the
// frame buffer. What the web view adds on top (its views, scroll view, page scripts, run loop
// turns) is what the ratio shows.

double firstFrameOfBareLitehtml() {
    const auto start = std::chrono::steady_clock::now();
    gfx::DrawingContext frame({kWidth, kHeight}, kScale, true);
    {
        ui::PagePictures pictures({ui::WebView::baseUserAgent(), ""});
        ui::PageContainer container(pictures, {});
        container.setBaseURL(*fnd::Url::parse("http://news.quorvex.test/a.html"));
        auto document = litehtml::document::createFromUTF8(newsPage().c_str(), &container, &bench::bareContext());
        container.setViewport(int(kWidth), int(kHeight));
        document->render(int(kWidth));
        const gfx::Rect visible{0, 0, kWidth, kHeight};
        frame.setFillColor(gfx::Color::white());
        frame.fillRect(visible);
        ui::PagePaint paint(&frame, visible);
        container.setPaint(&paint);
        const litehtml::position clip(0, 0, int(kWidth), int(kHeight));
        document->draw(reinterpret_cast<litehtml::uint_ptr>(&paint), 0, 0, &clip);
        paint.flush();
        container.setPaint(nullptr);
        document.reset();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_NewsPageLoadToFirstFrame(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(firstFrameOfOurs());
    state.counters["page_kB"] = static_cast<double>(newsPage().size()) / 1024;
}
BENCHMARK(BM_NewsPageLoadToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_NewsPageScrollFrame(benchmark::State& state) {
    auto web = openPage();
    const double height = web->scrollView()->contentSize().height;
    double offset = 0;
    // The window's frame buffer, drawn again for every frame.
    gfx::DrawingContext frame({kWidth, kHeight}, kScale, true);
    for (auto _ : state) {
        offset = offset + 120 > height - kHeight ? 0 : offset + 120;
        web->scrollView()->setContentOffset({0, offset});
        ui::renderView(*web, frame);
    }
    state.counters["content_height"] = height;
}
BENCHMARK(BM_NewsPageScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_BareLitehtmlFirstFrame(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(firstFrameOfBareLitehtml());
}
BENCHMARK(BM_BareLitehtmlFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// Both sides after a warm-up round each, in turn with the order alternating from pair to pair,
// so that they meet the same machine load and neither always runs on the other's warm caches;
// the medians of the pairs and their ratio.
void BM_WebViewToBareLitehtmlRatio(benchmark::State& state) {
    (void)firstFrameOfOurs();
    (void)firstFrameOfBareLitehtml();
    std::vector<double> ours;
    std::vector<double> bare;
    for (auto _ : state) {
        if (ours.size() % 2 == 0) {
            ours.push_back(firstFrameOfOurs());
            bare.push_back(firstFrameOfBareLitehtml());
        } else {
            bare.push_back(firstFrameOfBareLitehtml());
            ours.push_back(firstFrameOfOurs());
        }
    }
    state.counters["web_view_ms"] = bench::median(ours) * 1000;
    state.counters["bare_litehtml_ms"] = bench::median(bare) * 1000;
    state.counters["ratio"] = bench::median(ours) / bench::median(bare);
}
BENCHMARK(BM_WebViewToBareLitehtmlRatio)->Iterations(31)->Unit(benchmark::kMillisecond);

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

void BM_NewsPageResidentMemory(benchmark::State& state) {
    (void)firstFrameOfOurs();  // fonts and caches warm, so the page's own share shows
    const long before = residentKilobytes();
    std::shared_ptr<ui::WebView> web;
    for (auto _ : state) {
        web = openPage();
        gfx::DrawingContext frame({kWidth, kHeight}, kScale, true);
        ui::renderView(*web, frame);
    }
    state.counters["resident_MB"] = static_cast<double>(residentKilobytes()) / 1024;
    state.counters["page_open_MB"] = static_cast<double>(residentKilobytes() - before) / 1024;
}
BENCHMARK(BM_NewsPageResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
