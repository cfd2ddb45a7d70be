// A news page of about 100 KB (40 paragraphs, 10 pictures, one table) in the web view: load to
// the first drawn frame, one scroll frame, the same page through bare litehtml (create, render,
// draw to a Cairo surface) and the ratio of the two, and the resident memory of the page open.
// Frames are a phone screen (375 x 667 points) at scale 2.
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/graphics/Image.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/web/WebView.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
            for (int s = 0; s < 5; ++s) html += sentence;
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
    const gfx::Image frame = ui::renderToImage(*web, kScale);
    benchmark::DoNotOptimize(frame.pixelWidth());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ---- Bare litehtml: the same page straight on Cairo and Pango ----

class BareContainer : public litehtml::document_container {
public:
    explicit BareContainer(cairo_t* cr) : cr_(cr), layout_(pango_cairo_create_layout(cr)) {}
    ~BareContainer() {
        g_object_unref(layout_);
        for (auto& [key, surface] : pictures_) cairo_surface_destroy(surface);
    }
    litehtml::uint_ptr create_font(const char*, int size, int weight, litehtml::font_style italic, unsigned int,
                                   litehtml::font_metrics* fm) override {
        auto* d = pango_font_description_from_string("Noto Sans CJK SC");
        pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
        pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
        if (italic == litehtml::fontStyleItalic) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
        auto* metrics = pango_context_get_metrics(pango_layout_get_context(layout_), d, nullptr);
        fm->ascent = pango_font_metrics_get_ascent(metrics) / PANGO_SCALE;
        fm->descent = pango_font_metrics_get_descent(metrics) / PANGO_SCALE;
        fm->height = fm->ascent + fm->descent;
        fm->x_height = fm->ascent / 2;
        pango_font_metrics_unref(metrics);
        return reinterpret_cast<litehtml::uint_ptr>(d);
    }
    void delete_font(litehtml::uint_ptr f) override { pango_font_description_free(reinterpret_cast<PangoFontDescription*>(f)); }
    int text_width(const char* text, litehtml::uint_ptr f) override {
        pango_layout_set_font_description(layout_, reinterpret_cast<PangoFontDescription*>(f));
        pango_layout_set_text(layout_, text, -1);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout_, &w, &h);
        return w;
    }
    void draw_text(litehtml::uint_ptr, const char* text, litehtml::uint_ptr f, litehtml::web_color c,
                   const litehtml::position& pos) override {
        pango_layout_set_font_description(layout_, reinterpret_cast<PangoFontDescription*>(f));
        pango_layout_set_text(layout_, text, -1);
        cairo_set_source_rgba(cr_, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
        cairo_move_to(cr_, pos.x, pos.y);
        pango_cairo_show_layout(cr_, layout_);
    }
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const char* get_default_font_name() const override { return "sans-serif"; }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
    void load_image(const char* src, const char*, bool) override {
        if (pictures_.count(src)) return;
        const std::string address = src;
        const auto bytes = fnd::base64Decode(address.substr(address.find(',') + 1));
        struct Reader {
            const std::string* bytes;
            std::size_t at = 0;
        } reader{&*bytes};
        pictures_[src] = cairo_image_surface_create_from_png_stream(
            [](void* closure, unsigned char* data, unsigned int length) {
                auto* r = static_cast<Reader*>(closure);
                if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
                std::memcpy(data, r->bytes->data() + r->at, length);
                r->at += length;
                return CAIRO_STATUS_SUCCESS;
            },
            &reader);
    }
    void get_image_size(const char* src, const char*, litehtml::size& sz) override {
        const auto found = pictures_.find(src);
        if (found == pictures_.end()) return;
        sz.width = cairo_image_surface_get_width(found->second);
        sz.height = cairo_image_surface_get_height(found->second);
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
        if (bg.color.alpha > 0) {
            cairo_set_source_rgba(cr_, bg.color.red / 255.0, bg.color.green / 255.0, bg.color.blue / 255.0, bg.color.alpha / 255.0);
            cairo_rectangle(cr_, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
            cairo_fill(cr_);
        }
        const auto found = pictures_.find(bg.image);
        if (found == pictures_.end() || bg.image_size.width <= 0) return;
        cairo_save(cr_);
        cairo_translate(cr_, bg.position_x, bg.position_y);
        cairo_scale(cr_, double(bg.image_size.width) / cairo_image_surface_get_width(found->second),
                    double(bg.image_size.height) / cairo_image_surface_get_height(found->second));
        cairo_set_source_surface(cr_, found->second, 0, 0);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }
    void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p, bool) override {
        const auto side = [this](const litehtml::border& border, double x, double y, double w, double h) {
            if (border.width <= 0 || border.style <= litehtml::border_style_hidden) return;
            cairo_set_source_rgb(cr_, border.color.red / 255.0, border.color.green / 255.0, border.color.blue / 255.0);
            cairo_rectangle(cr_, x, y, w, h);
            cairo_fill(cr_);
        };
        side(b.top, p.x, p.y, p.width, b.top.width);
        side(b.bottom, p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width);
        side(b.left, p.x, p.y, b.left.width, p.height);
        side(b.right, p.right() - b.right.width, p.y, b.right.width, p.height);
    }
    void set_caption(const char*) override {}
    void set_base_url(const char*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}
    void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override { client = {0, 0, int(kWidth), int(kHeight)}; }
    std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = int(kWidth);
        media.height = media.device_height = int(kHeight);
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "zh";
        culture = "CN";
    }
    // Chinese text breaks between characters: each three-byte character is a word of its own.
    void split_text(const char* text, const std::function<void(const char*)>& on_word,
                    const std::function<void(const char*)>& on_space) override {
        std::string word;
        for (const char* p = text; *p;) {
            const auto lead = static_cast<unsigned char>(*p);
            if (*p == ' ' || *p == '\n') {
                if (!word.empty()) on_word(word.c_str());
                word.clear();
                on_space(" ");
                ++p;
            } else if ((lead >> 4) == 0xE) {
                if (!word.empty()) on_word(word.c_str());
                word.assign(p, 3);
                on_word(word.c_str());
                word.clear();
                p += 3;
            } else {
                word += *p++;
            }
        }
        if (!word.empty()) on_word(word.c_str());
    }

private:
    cairo_t* cr_;
    PangoLayout* layout_;
    std::map<std::string, cairo_surface_t*> pictures_;
};

double firstFrameOfBareLitehtml() {
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet("html,body,div,p,h2,table{display:block} table{display:table} tr{display:table-row}"
                                    "td,th{display:table-cell} head,style,title,meta{display:none} img{display:inline-block}"
                                    "h2{font-size:1.5em;font-weight:bold}");
        return made;
    }();
    const auto start = std::chrono::steady_clock::now();
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * kScale), int(kHeight * kScale));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    {
        BareContainer container(cr);
        auto document = litehtml::document::createFromUTF8(newsPage().c_str(), &container, &context);
        document->render(int(kWidth));
        const litehtml::position clip(0, 0, int(kWidth), int(kHeight));
        document->draw(0, 0, 0, &clip);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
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
    for (auto _ : state) {
        offset = offset + 120 > height - kHeight ? 0 : offset + 120;
        web->scrollView()->setContentOffset({0, offset});
        const gfx::Image frame = ui::renderToImage(*web, kScale);
        benchmark::DoNotOptimize(frame.pixelWidth());
    }
    state.counters["content_height"] = height;
}
BENCHMARK(BM_NewsPageScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_BareLitehtmlFirstFrame(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(firstFrameOfBareLitehtml());
}
BENCHMARK(BM_BareLitehtmlFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// Both in turn, so that they meet the same machine load; the ratio of the medians.
void BM_WebViewToBareLitehtmlRatio(benchmark::State& state) {
    std::vector<double> ours;
    std::vector<double> bare;
    for (auto _ : state) {
        ours.push_back(firstFrameOfOurs());
        bare.push_back(firstFrameOfBareLitehtml());
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["ratio"] = median(ours) / median(bare);
}
BENCHMARK(BM_WebViewToBareLitehtmlRatio)->Iterations(30)->Unit(benchmark::kMillisecond);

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
        const gfx::Image frame = ui::renderToImage(*web, kScale);
        benchmark::DoNotOptimize(frame.pixelWidth());
    }
    state.counters["resident_MB"] = static_cast<double>(residentKilobytes()) / 1024;
    state.counters["page_open_MB"] = static_cast<double>(residentKilobytes() - before) / 1024;
}
BENCHMARK(BM_NewsPageResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
