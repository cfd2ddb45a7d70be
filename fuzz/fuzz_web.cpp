// Web pages come from servers: HTML with its style sheets and scripts, loaded, its scripts run, laid out, drawn,
// its text listed and hit-tested as the web view does.
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/UrlInterception.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/script/PageScripts.h"
#include "platform/ui/web/script/ScriptEngine.h"
#include "platform/ui/web/script/ScriptHost.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Every picture request is answered at once without the network.
void answerRequestsLocally() {
    static const bool installed = [] {
        fnd::UrlInterception::shared().addRule([](const fnd::UrlRequest&) { return true; },
                                               [](const fnd::UrlRequest&) -> std::optional<fnd::InterceptedResponse> {
                                                   return fnd::InterceptedResponse{};
                                               });
        return true;
    }();
    (void)installed;
}

// The page's scripts run against a host that navigates nowhere and loads nothing.
class FuzzScriptHost : public ui::script::ScriptHost {
public:
    std::string userAgent() const override { return "fuzz"; }
    gfx::Point scrollOffset() const override { return {}; }
    gfx::Size viewportSize() const override { return {320, 480}; }
    void navigate(const std::string&, ui::WebViewNavigationType, bool) override {}
    void activate(const std::shared_ptr<litehtml::element>&) override {}
    void historyGo(int) override {}
    void load(const std::string&, Loaded done) override { done(std::nullopt); }
    void setVideoPaused(bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    answerRequestsLocally();
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    ui::HtmlPage page(html, {*fnd::Url::parse("http://fuzz.quorvex.test/page.html"), "fuzz", false});
    FuzzScriptHost host;
    // A short time limit keeps a looping input from slowing the run down.
    ui::script::ScriptEngine engine(page, host, {0.05, 16u << 20});
    engine.runPage(ui::script::scriptsOfPage(html), nullptr);
    for (const double width : {320.0, 37.0}) {
        page.layOut(width, 480);
        const gfx::Size size = page.size();
        if (!(size.width >= 0 && size.height >= 0)) __builtin_trap();
        gfx::DrawingContext context({width, 480}, 1, true);
        page.draw(context, {0, 0, width, 480});
        (void)page.textRuns({0, 0, width, 480});
        (void)page.frameOf(page.elementAtPoint({width / 2, 20}));
    }
    // Answers of picture requests, and layouts they ask for, run before the next input.
    fnd::RunLoop::main().runUntilIdle();
    return 0;
}
