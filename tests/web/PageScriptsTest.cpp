// The scripts the app evaluates in its web views, run by the web view's engine on real pages.
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "video/ChannelDownItem.h"
#include "video/HtmlVideoVController.h"
#include "web/WebPageNight.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// As the match report's long press and the browser's video poll evaluate them.
constexpr const char* kElementsAtPoint =
    "function MyAppGetHTMLElementsAtPoint(x,y){var tags=',';var e=document.elementFromPoint(x,y);"
    "while(e){if(e.tagName){tags+=e.tagName+',';}e=e.parentNode;}return tags;}";
// Adds a script element to the head that merely defines videoAutoPlay(); a second script has to
// call it. The function answers with the strings 'true' and 'false'. If the video has no address
// of its own, its first source is marked for auto-play as well.
constexpr const char* kVideoAutoPlay =
    "var script = document.createElement('script');script.type = 'text/javascript';"
    "script.text = \"function videoAutoPlay() {var video = document.getElementsByTagName('video')[0];"
    "if (!video) { return 'false'; }"
    "if (!video.src) { var source = video.getElementsByTagName('source')[0]; if (source) { source.autoplay = true; } }"
    "video.autoplay = true; video.play(); return 'true'; }\";"
    "document.getElementsByTagName('head')[0].appendChild(script);";

class PageFinished : public ui::WebViewDelegate {
public:
    // The count goes up and is not reset, so show() compares it with the value from before its own
    // load.
    int count = 0;
    void webViewDidFinishLoad(ui::WebView&) override { ++count; }
};

// A file that cannot be opened gives an empty text without an error, and the page would then run
// without its helper.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The app's news page helper, and the sample site's own helper of its pages.
const std::string kNewsHelper = std::string(QV_RESOURCES_DIR) + "/jquery_news.js";
const std::string kSiteHelper = std::string(QV_RESOURCES_DIR) + "/../tools/sample-site/content/www.qv.quorvex.test/js/page.js";

// Runs scripts in a real web view. The pages come as strings, while the helper scripts they name
// are fetched from the loopback server.
class PageScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        web = ui::WebView::create({0, 0, 320, 480});
        web->setDelegate(finished);
        // Pages name their helper by a relative address such as page.js. With the base address
        // used in show(), that resolves to these two routes.
        server.route("GET", "/jquery_news.js", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text(fileText(kNewsHelper)); });
        server.route("GET", "/page.js", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text(fileText(kSiteHelper)); });
    }
    void show(const std::string& html) {
        const int before = finished->count;
        // The base address needs no route of its own, because the HTML is handed in directly. It
        // gives relative addresses in the page something to resolve against.
        web->loadHTMLString(html, fnd::Url::parse(server.url("/page.html")));
        ASSERT_TRUE(qvtest::runUntil([&] { return finished->count > before; }));
    }
    std::string eval(const std::string& script) { return web->stringByEvaluatingJavaScriptFromString(script); }

    qvtest::LoopbackServer server;
    std::shared_ptr<ui::WebView> web;
    std::shared_ptr<PageFinished> finished = std::make_shared<PageFinished>();
};

// Allows each channel to differ by less than 0.03, about 7 steps on a scale of 255, to absorb
// rounding in the drawing.
bool closeColour(const gfx::Color& a, const gfx::Color& b) {
    return std::abs(a.r - b.r) < 0.03 && std::abs(a.g - b.g) < 0.03 && std::abs(a.b - b.b) < 0.03;
}

}  // namespace

// Each row: a page, the app's scripts evaluated on it in order, and what the last one answers.
TEST_F(PageScriptsTest, TheAppsScriptsAnswerAsOnThePlatform) {
    struct Row {
        const char* name;
        std::string html;
        std::vector<std::string> scripts;
        std::string answer;
        // Whether the page's video must be paused after the last script. It is false for pages
        // without a video too.
        bool videoPaused;
    };
    // Ends with a slash, so base + "v/a.mp4" is what the relative address v/a.mp4 resolves to.
    const std::string base = server.url("/");
    // With no margin and a size of 100 by 100, the picture covers the point (10,10) that the
    // report's scripts ask about.
    const std::string picture = "<style>body{margin:0}</style><img src='p.png' style='display:block;width:100px;height:100px'>";
    // For the tags under a point, the walk starts at IMG and climbs through BODY to HTML. The
    // document above has no tag name and adds nothing, so the answer is ",IMG,BODY,HTML," with a
    // comma on both sides of each tag. In the resolver rows, a video with its own address is
    // paused, while one that takes its address from a source is not.
    const std::vector<Row> rows = {
        {"download resolver: the video's own address pauses it", "<video src='v/a.mp4'></video>",
         {kGetVideoScriptLoader, "getVideo();"}, base + "v/a.mp4", true},
        {"download resolver: else the first source", "<video><source src='v/b.m3u8'></video>",
         {kGetVideoScriptLoader, "getVideo();"}, base + "v/b.m3u8", false},
        {"download resolver: no video", "<p>无</p>", {kGetVideoScriptLoader, "getVideo();"}, "", false},
        {"report: the tags under a point", picture,
         {kElementsAtPoint, fnd::stringWithFormat("MyAppGetHTMLElementsAtPoint(%li,%li);", 10L, 10L)}, ",IMG,BODY,HTML,", false},
        {"report: the picture's address", picture, {fnd::stringWithFormat("document.elementFromPoint(%f, %f).src", 10.0, 10.0)},
         base + "p.png", false},
        {"report: the text size", "<p>正文</p>",
         {"document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '100.000000%'",
          "document.body.style.webkitTextSizeAdjust"}, "100.000000%", false},
        {"text live: the page height", "<style>body{margin:0}</style><div style='height:345px'></div>",
         {"document.body.offsetHeight;"}, "345", false},
        {"browser: auto-play with a video", "<video src='v.mp4'></video>", {kVideoAutoPlay, "videoAutoPlay();"}, "true", false},
        {"browser: auto-play without", "<p>无</p>", {kVideoAutoPlay, "videoAutoPlay();"}, "false", false},
        {"video page: pause", "<video src='v.mp4'></video>", {HtmlVideoVController::kPauseScript}, "", true},
        {"video page: pause then play", "<video src='v.mp4'></video>",
         {HtmlVideoVController::kPauseScript, HtmlVideoVController::kPlayScript}, "", false},
        {"browser: text live hides the tips", "<script src='page.js'></script><p class='sport_tips'>提示</p>",
         {"$(function(){$(\".sport_tips\").hide();});", "document.querySelector('.sport_tips').style.display"}, "none", false},
        {"user agent", "<p>a</p>", {"navigator.userAgent"}, ui::WebView::baseUserAgent(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row loads a fresh page, so functions and a paused video from the row before do not
        // carry over.
        show(row.html);
        std::string answer;
        // Earlier scripts prepare the page, for example by defining a function; the answer of the
        // last one is what counts.
        for (const auto& script : row.scripts) answer = eval(script);
        EXPECT_EQ(answer, row.answer);
        EXPECT_EQ(web->pageVideoPaused(), row.videoPaused);
    }
}

// Each row: one set of night scripts on a page with a helper (or none, as in the in-app
// browser's pages): the page turns dark and its text grey.
TEST_F(PageScriptsTest, TheNightScriptsDarkenThePage) {
    struct Row {
        const char* name;
        std::vector<std::string> scripts;
        // The helper's file name as served by the fixture, or empty for a page without one.
        std::string helper;
    };
    // The browser and refreshing sets must also work without a helper, so each appears with and
    // without one. The news set is tried with both helpers.
    const std::vector<Row> rows = {
        {"browser, on a site page", webnight::browserScripts(), "page.js"},
        {"news pages", webnight::jqueryScripts(), "jquery_news.js"},
        {"news pages, on a site page", webnight::jqueryScripts(), "page.js"},
        {"refreshing pages, on a site page", webnight::pullRefreshScripts(), "page.js"},
        {"browser, on a page without a helper", webnight::browserScripts(), ""},
        {"refreshing pages, on a page without a helper", webnight::pullRefreshScripts(), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string helper = row.helper.empty() ? "" : "<script src='" + row.helper + "'></script>";
        // The page starts white with black text, so a dark background and grey text can come from
        // the scripts alone. The large font gives strokes wide enough to hold pixels of the pure
        // text colour.
        show(helper + "<style>body{margin:0;background:#ffffff;color:#000000}"
                      "p{margin:0;font-size:40px}</style><p>夜间正文</p>");
        // Without a helper the "$" scripts fail, each with its line.
        ::testing::internal::CaptureStderr();
        // The capture has to end in the same round, because gtest allows one stderr capture at a
        // time. The captured text is dropped: failing scripts are expected here, and the picture
        // decides.
        for (const auto& script : row.scripts) eval(script);
        ::testing::internal::GetCapturedStderr();
        // Lets work queued by the scripts finish before the page is drawn.
        fnd::RunLoop::main().runUntilIdle();
        const auto image = ui::renderToImage(*web, 1);
        // The point (300,400) is inside the 320 by 480 view but far below the single line of text,
        // so it shows the page's background.
        EXPECT_TRUE(closeColour(image.colorAt(300, 400), gfx::Color::rgb255(0x18, 0x20, 0x2E)));
        const auto runs = web->visibleTextRuns();
        // front() below needs at least one run of text.
        ASSERT_FALSE(runs.empty());
        const gfx::Rect text = runs.front().frame;
        // Looks through the first run's frame for one grey pixel. One is enough, since much of the
        // frame is background and the edges of the letters are blends of both colours. Both loops
        // stop at the first match.
        bool grey = false;
        for (int y = static_cast<int>(text.minY()); y < static_cast<int>(text.maxY()) && !grey; ++y) {
            for (int x = static_cast<int>(text.minX()); x < static_cast<int>(text.maxX()) && !grey; ++x)
                grey = closeColour(image.colorAt(x, y), gfx::Color::rgb255(0x99, 0x99, 0x99));
        }
        EXPECT_TRUE(grey);
    }
}
