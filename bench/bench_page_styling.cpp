// A page of 50,000 empty elements (350 KB) made into a styled document: by the web view's page
// (its limits, its bounded selector matching) and by bare litehtml driving the same container
// with litehtml's own elements. Styling time (parse and style, the medians of alternating
// warmed pairs) and the peak memory each adds (measured in a child process per round, from its
// high-water mark, after what was freed before went back), and the ratios of the two.
#include "platform/foundation/net/Url.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/PageContainer.h"
#include "platform/ui/web/PagePictures.h"
#include "platform/ui/web/WebView.h"

#include "bench/BareLitehtml.h"
#include "bench/BenchStatistics.h"

#include <benchmark/benchmark.h>
#include <litehtml/litehtml.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string emptyElements(int count) {
    std::string html = "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>";
    for (int i = 0; i < count; ++i) html += "<b></b>";
    return html + "</body></html>";
}

const std::string& emptyElementsPage() {
    static const std::string page = emptyElements(50000);
    return page;
}

const std::string& smallPage() {
    static const std::string page = emptyElements(10);
    return page;
}

ui::HtmlPage::Settings pageSettings() { return {*fnd::Url::parse("http://pages.quorvex.test/page.html"), "", false}; }

void styleOurs(const std::string& html) { const ui::HtmlPage page(html, pageSettings()); }

// The web view's container, with litehtml making its own elements.
class BareContainer : public ui::PageContainer {
public:
    using ui::PageContainer::PageContainer;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
};

void styleBare(const std::string& html) {
    ui::PagePictures pictures({ui::WebView::baseUserAgent(), ""});
    BareContainer container(pictures, {});
    container.setBaseURL(*fnd::Url::parse("http://pages.quorvex.test/page.html"));
    auto document = litehtml::document::createFromUTF8(html.c_str(), &container, &bench::bareContext());
    document.reset();
}

using Styling = void (*)(const std::string& html);

double secondsOf(Styling style) {
    const auto start = std::chrono::steady_clock::now();
    style(emptyElementsPage());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return 0;
}

// The peak resident memory the page adds, in MB, measured in a child process (after a page of
// ten elements there, so that fonts and caches are warm).
double peakMegabytesOf(Styling style) {
    int channel[2];
    if (pipe(channel) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        style(smallPage());
        // What the parent had freed (earlier rounds) goes back, so that the page's own memory
        // shows as it is touched.
        malloc_trim(0);
        // The high-water mark starts again from here ("5" resets it).
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKilobytes("VmRSS");
        style(emptyElementsPage());
        const double added = static_cast<double>(statusKilobytes("VmHWM") - before) / 1024;
        const bool written = write(channel[1], &added, sizeof added) == static_cast<ssize_t>(sizeof added);
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    double added = -1;
    if (read(channel[0], &added, sizeof added) != static_cast<ssize_t>(sizeof added)) added = -1;
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return added;
}

void BM_EmptyElementsStylingTime(benchmark::State& state) {
    styleOurs(emptyElementsPage());
    styleBare(emptyElementsPage());
    std::vector<double> ours;
    std::vector<double> bare;
    for (auto _ : state) {
        if (ours.size() % 2 == 0) {
            ours.push_back(secondsOf(styleOurs));
            bare.push_back(secondsOf(styleBare));
        } else {
            bare.push_back(secondsOf(styleBare));
            ours.push_back(secondsOf(styleOurs));
        }
    }
    state.counters["page_kB"] = static_cast<double>(emptyElementsPage().size()) / 1024;
    state.counters["ours_ms"] = bench::median(ours) * 1000;
    state.counters["bare_litehtml_ms"] = bench::median(bare) * 1000;
    state.counters["ratio"] = bench::median(ours) / bench::median(bare);
}
BENCHMARK(BM_EmptyElementsStylingTime)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_EmptyElementsPeakMemory(benchmark::State& state) {
    std::vector<double> ours;
    std::vector<double> bare;
    for (auto _ : state) {
        ours.push_back(peakMegabytesOf(styleOurs));
        bare.push_back(peakMegabytesOf(styleBare));
    }
    state.counters["ours_MB"] = bench::median(ours);
    state.counters["bare_litehtml_MB"] = bench::median(bare);
    state.counters["ratio"] = bench::median(ours) / bench::median(bare);
}
BENCHMARK(BM_EmptyElementsPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
