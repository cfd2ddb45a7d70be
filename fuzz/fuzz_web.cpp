// Web pages come from servers: HTML with its style sheets, scripts and pictures, loaded, its scripts
// run (the app's own evaluations, a tap and the page's timers too), laid out, drawn, its text
// listed and hit-tested as the web view does.
//
// The input is the page, then (after the first two NUL bytes) what every picture request is
// answered with; without them the whole input answers the pictures as well. As read, no element
// of the page has more attributes than a tag keeps: one that had was read by the parser where
// the pass before it saw no tag.
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/UrlInterception.h"
#include "platform/foundation/text/HtmlAttributeLimit.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/script/ScriptEngine.h"
#include "platform/ui/web/script/ScriptHost.h"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What picture requests of the current input are answered with.
std::string& pictureBytes() {
    static std::string bytes;
    return bytes;
}

// Every request is answered at once without the network, with the input's picture bytes; timers
// run on a manual clock.
void setUpOnce() {
    static const bool installed = [] {
        fnd::Clock::install(std::make_shared<fnd::ManualClock>());
        fnd::UrlInterception::shared().addRule([](const fnd::UrlRequest&) { return true; },
                                               [](const fnd::UrlRequest&) -> std::optional<fnd::InterceptedResponse> {
                                                   fnd::InterceptedResponse response;
                                                   response.body = pictureBytes();
                                                   return response;
                                               });
        return true;
    }();
    (void)installed;
}

// The page's scripts run against a host that navigates nowhere and loads no script.
class FuzzScriptHost : public ui::script::ScriptHost {
public:
    std::string userAgent() const override { return "fuzz"; }
    gfx::Point scrollOffset() const override { return {}; }
    gfx::Size viewportSize() const override { return {320, 480}; }
    void navigate(const std::string&, ui::WebViewNavigationType, bool) override {}
    void activate(const std::shared_ptr<litehtml::element>&) override {}
    void historyGo(int) override {}
    void load(const std::string&, const fnd::Url&, Loaded done) override { done(std::nullopt); }
    void setVideoPaused(bool) override {}
};

// What the app evaluates on its pages: sizes, the body's markup written back, a preloaded picture.
constexpr const char* kAppScripts[] = {
    "document.body ? document.body.offsetHeight : 0",
    "var qvImage = new Image(); qvImage.onload = function () { document.title; }; qvImage.src = 'picture.png';",
    "if (document.body) document.body.innerHTML = document.body.innerHTML;",
    "document.querySelectorAll('img').length",
};

// The most attributes an element of the document has (litehtml keeps them to itself).
struct MostAttributes : litehtml::html_tag {
    static std::size_t of(const litehtml::element::ptr& root) {
        std::size_t most = 0;
        std::vector<litehtml::element::ptr> pending{root};
        while (!pending.empty()) {
            const auto element = pending.back();
            pending.pop_back();
            if (const auto* tag = dynamic_cast<const litehtml::html_tag*>(element.get()))
                most = std::max(most, (tag->*(&MostAttributes::m_attrs)).size());
            for (std::size_t i = 0; i < element->get_children_count(); ++i) pending.push_back(element->get_child(static_cast<int>(i)));
        }
        return most;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUpOnce();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find(std::string_view("\0\0", 2));
    const std::string_view html = input.substr(0, split);
    pictureBytes() = std::string(split == std::string_view::npos ? input : input.substr(split + 2));
    {
        ui::HtmlPage page(html, {*fnd::Url::parse("http://fuzz.quorvex.test/page.html"), "fuzz", false});
        if (page.document() && MostAttributes::of(page.document()->root()) > fnd::kMaximumAttributesPerTag) __builtin_trap();
        FuzzScriptHost host;
        // A short time limit keeps a looping input from slowing the run down.
        ui::script::ScriptEngine::Limits limits;
        limits.seconds = 0.05;
        limits.memoryBytes = 16u << 20;
        ui::script::ScriptEngine engine(page, host, limits);
        engine.runPage(page.scripts(), nullptr);
        page.layOut(320, 480);
        for (const char* script : kAppScripts) (void)engine.evaluate(script);
        (void)engine.click(page.elementAtPoint({160, 20}));
        // Picture answers, the layouts they ask for and the page's timers.
        fnd::RunLoop::main().advance(0.5);
        for (const double width : {320.0, 37.0}) {
            page.layOut(width, 480);
            const gfx::Size laidOut = page.size();
            if (!(laidOut.width >= 0 && laidOut.height >= 0)) __builtin_trap();
            gfx::DrawingContext context({width, 480}, 1, true);
            page.draw(context, {0, 0, width, 480});
            (void)page.textRuns({0, 0, width, 480});
            (void)page.frameOf(page.elementAtPoint({width / 2, 20}));
        }
    }
    // What the page left posted finds it gone.
    fnd::RunLoop::main().runUntilIdle();
    return 0;
}
