// Web pages come from servers: HTML with its style sheets and scripts, loaded, laid out, drawn,
// its text listed and hit-tested as the web view does.
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/UrlInterception.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/web/HtmlPage.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    answerRequestsLocally();
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    ui::HtmlPage page(html, {*fnd::Url::parse("http://fuzz.quorvex.test/page.html"), "fuzz", false});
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
