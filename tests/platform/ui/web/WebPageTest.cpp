/*
 * Runs whole pages through a WebView and judges them by what comes out: visible text runs and
 * their places, rendered pixels, the content size, and the requests made. The fixture's show()
 * loads HTML under a base address and waits for the delegate's finish count to rise; pictures may
 * arrive after that, so tests that need them wait again. The base address also decides what a page
 * may reach, which the later cases use by showing the same markup under different bases. Recorder
 * logs the navigations the view asks about, while the loopback server logs what was really
 * requested.
 */
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Image.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace ui;

namespace {

class Recorder : public WebViewDelegate {
public:
    std::vector<std::string> asked;
    std::vector<fnd::UrlRequest> requests;
    int finished = 0;
    bool webViewShouldStartLoadWithRequestNavigationType(WebView&, const fnd::UrlRequest& r, WebViewNavigationType t) override {
        asked.push_back(std::to_string(static_cast<int>(t)) + " " + r.url.absoluteString());
        requests.push_back(r);
        return true;
    }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
};

std::string pngOf(gfx::Color color, gfx::Size size) {
    const auto bytes = gfx::Image::filled(color, size).pngData();
    return std::string(bytes.begin(), bytes.end());
}

class WebPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        web = WebView::create({0, 0, 320, 480});
        web->setBackgroundColor(gfx::Color::white());
        recorder = std::make_shared<Recorder>();
        web->setDelegate(recorder);
        server.route("GET", "/red.png", [](const qvtest::ReceivedRequest&) {
            // The picture is 300 tall so that its arrival visibly changes the height of a page
            // that gives it no size.
            auto r = qvtest::Reply::text(pngOf(gfx::Color::rgb255(255, 0, 0), {10, 300}));
            r.contentType = "image/png";
            return r;
        });
        server.route("GET", "/notapicture.png", [](const qvtest::ReceivedRequest&) {
            return qvtest::Reply::text("<html>not a picture</html>");
        });
    }
    // Clears the variable here too: a failed ASSERT leaves a test before its own unsetenv, and the
    // entry would then carry over into later tests.
    void TearDown() override { unsetenv("QUORVEX_CONNECT_TO"); }
    // An empty `base` places the page on the loopback server, so '/red.png' resolves there and the
    // page counts as one of this machine. Returns false when the load does not finish in time,
    // hence the ASSERT_TRUE around its uses.
    bool show(const std::string& html, const std::string& base = "") {
        // Taken before the load starts, so that finishes of earlier pages are not mistaken for
        // this one.
        const int before = recorder->finished;
        web->loadHTMLString(html, fnd::Url::parse(base.empty() ? server.url("/page.html") : base));
        return qvtest::runUntil([&] { return recorder->finished > before; });
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& run : web->visibleTextRuns()) out.push_back(run.text);
        return out;
    }
    // Compares whole runs, not parts of them: "二，" is found only when the line was really broken
    // on both sides of it. Of several equal runs the first is returned, so the pages give the
    // texts they look for distinct wording. The frame is in the view's coordinates.
    std::optional<WebView::TextRun> run(const std::string& text) const {
        for (const auto& run : web->visibleTextRuns()) {
            if (run.text == text) return run;
        }
        return std::nullopt;
    }
    // Draws the entire view anew for each call, at scale 1 so that a point is a pixel. Tests that
    // read many points from one state can render once and use colorAt on that image.
    gfx::Color pixel(double x, double y) const {
        const auto image = renderToImage(*web, 1);
        return image.colorAt(static_cast<int>(x), static_cast<int>(y));
    }

    qvtest::LoopbackServer server;
    std::shared_ptr<WebView> web;
    std::shared_ptr<Recorder> recorder;
};

// Allows about 5 steps of 255 in each channel, for rounding when pictures are scaled or text is
// smoothed. Alpha is not compared.
bool near(const gfx::Color& a, const gfx::Color& b) {
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02;
}

}  // namespace

// Each row: a page, a text the user sees on it, and where (or that it is absent).
TEST_F(WebPageTest, PagesShowTheirTextWhereItIsLaidOut) {
    struct Row {
        const char* name;
        std::string html;
        std::string text;
        bool shown;
        std::optional<gfx::Point> origin;  // where the text starts
    };
    // Removes the default margins, so that the expected origins follow from the sizes in each row
    // alone.
    const std::string reset = "<style>body{margin:0;font-size:16px} p{margin:0}</style>";
    // In the wrapping row, 32px holds two characters of 16px. The comma may not begin a line, so
    // "一二，三" breaks after 一 and the second line is "二，". The row for text below the bottom puts it
    // at 600, past the view's height of 480.
    const std::vector<Row> rows = {
        {"paragraph at the top left", reset + "<p>你好 world</p>", "你好 world", true, {{0, 0}}},
        {"second paragraph below the first", reset + "<p style='height:30px'>一</p><p>第二段</p>", "第二段", true, {{0, 30}}},
        {"margin moves the text", "<style>body{margin:0} p{margin:0 0 0 40px}</style><p>缩进</p>", "缩进", true, {{40, 0}}},
        {"hidden element shows nothing", reset + "<p style='display:none'>看不见</p><p>看得见</p>", "看不见", false, {}},
        {"heading", reset + "<h1 style='margin:0'>标题</h1>", "标题", true, {{0, 0}}},
        {"Chinese wraps between characters, a comma stays with the one before",
         reset + "<p style='width:32px'>一二，三</p>", "二，", true, {}},
        {"list item after its marker", reset + "<ul style='margin:0;padding-left:30px'><li>条目</li></ul>", "条目", true, {{30, 0}}},
        {"text below the bottom is not visible", reset + "<p style='margin-top:600px'>底部</p>", "底部", false, {}},
        {"malformed markup still shows its text", "<p><b>粗体</i></p></div><table><td>单元", "单元", true, {}},
        {"malformed style sheet is skipped", "<style>p{color:;;}}} {{ x:</style><p>照常</p>", "照常", true, {}},
        {"script text is not drawn", reset + "<script>var a = '脚本';</script><p>正文</p>", "var a = '脚本';", false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(show(row.html));
        const auto found = run(row.text);
        // The list of visible texts is added to the message, as a missing run is mostly explained
        // by how the text was split.
        EXPECT_EQ(found.has_value(), row.shown) << ::testing::PrintToString(texts());
        if (found && row.origin) {
            EXPECT_NEAR(found->frame.origin.x, row.origin->x, 1);
            EXPECT_NEAR(found->frame.origin.y, row.origin->y, 1);
        }
    }
}

TEST_F(WebPageTest, ATableShowsItsCellsInRows) {
    ASSERT_TRUE(show("<table><tr><th>球队</th><th>积分</th></tr><tr><td>青川猛犸</td><td>12</td></tr>"
                     "<tr><td>东岸</td><td>9</td></tr></table>"));
    const auto team = run("青川猛犸");
    const auto points = run("12");
    const auto next = run("东岸");
    ASSERT_TRUE(team && points && next) << ::testing::PrintToString(texts());
    EXPECT_DOUBLE_EQ(team->frame.origin.y, points->frame.origin.y);
    EXPECT_GT(points->frame.origin.x, team->frame.maxX());
    // One point of slack allows for rounding between the rows' frames.
    EXPECT_GE(next->frame.origin.y, team->frame.maxY() - 1);
    EXPECT_DOUBLE_EQ(next->frame.origin.x, team->frame.origin.x);
}

TEST_F(WebPageTest, TheContentSizeIsTheLaidOutPageAndScrollingShowsTheRest) {
    std::vector<gfx::Size> sizes;
    auto owner = std::make_shared<int>(0);
    web->addContentSizeObserver(owner, [&](gfx::Size s) { sizes.push_back(s); });
    std::string html = "<style>body{margin:0} p{margin:0;height:40px}</style>";
    for (int i = 0; i < 100; ++i) html += "<p>第" + std::to_string(i) + "段</p>";
    ASSERT_TRUE(show(html));
    ASSERT_NE(web->page(), nullptr);
    // 100 paragraphs of 40 points each make 4000.
    EXPECT_EQ(web->scrollView()->contentSize(), (gfx::Size{320, 4000}));
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), (gfx::Size{320, 4000}));
    EXPECT_TRUE(run("第0段"));
    // Paragraph 50 starts at 50 x 40 = 2000, far below the 480 points shown before scrolling.
    EXPECT_FALSE(run("第50段"));
    web->scrollView()->setContentOffset({0, 2000});
    const auto shown = run("第50段");
    ASSERT_TRUE(shown);
    // Frames of runs are relative to the viewport: 2000 in the page less the offset of 2000 gives
    // 0.
    EXPECT_NEAR(shown->frame.origin.y, 0, 1);
    EXPECT_FALSE(run("第0段"));

    // A short page still fills the web view.
    ASSERT_TRUE(show("<p>短</p>"));
    EXPECT_EQ(web->scrollView()->contentSize(), (gfx::Size{320, 480}));
    // A narrower web view lays the page out again.
    web->setFrame({0, 0, 100, 480});
    web->layoutIfNeeded();
    ASSERT_TRUE(show(html));
    web->setFrame({0, 0, 100, 40});
    web->layoutIfNeeded();
    // The paragraphs have a fixed height, so the total stays 4000 however the narrower lines wrap;
    // just the width follows the view.
    EXPECT_EQ(web->scrollView()->contentSize(), (gfx::Size{100, 4000}));
}

TEST_F(WebPageTest, PicturesAreDrawnOnceTheyArriveAndLayThePageOutAgain) {
    std::vector<gfx::Size> sizes;
    auto owner = std::make_shared<int>(0);
    web->addContentSizeObserver(owner, [&](gfx::Size s) { sizes.push_back(s); });
    ASSERT_TRUE(show("<body style='margin:0'><img src='/red.png'><div style='height:400px'></div></body>"));
    // Before the picture is there, the page has the 400 points of the div and nothing known of the
    // image. Passing 300 + 400 = 700 therefore needs both the download and a second layout.
    ASSERT_TRUE(qvtest::runUntil([&] { return web->scrollView()->contentSize().height > 700; }));
    EXPECT_GE(web->scrollView()->contentSize().height, 700);
    // The page came from a string, so the last request the server saw is the picture's; it must
    // carry the same user agent as the web view.
    EXPECT_EQ(server.lastRequest()->header("User-Agent"), web->userAgent());
    // The picture is 10 wide: x = 5 lies in it, and x = 50 shows the white background set in
    // SetUp.
    EXPECT_TRUE(near(pixel(5, 100), gfx::Color::rgb255(255, 0, 0)));
    EXPECT_TRUE(near(pixel(50, 100), gfx::Color::rgb255(255, 255, 255)));

    // A picture in the page's own text.
    const auto bytes = pngOf(gfx::Color::rgb255(0, 0, 255), {8, 8});
    ASSERT_TRUE(show("<body style='margin:0'><img src='data:image/png;base64," + fnd::base64Encode(bytes) +
                     "' width=40 height=40></body>"));
    // The point lies outside the picture's natural 8 x 8, so it also shows the scaling to 40 x 40.
    // No wait is needed, since the picture's bytes are in the page itself.
    EXPECT_TRUE(near(pixel(20, 20), gfx::Color::rgb255(0, 0, 255)));
}

TEST_F(WebPageTest, ColoursAndBackgroundsArePainted) {
    ASSERT_TRUE(show("<body style='background-color:#18202E;color:#999999;margin:0'>"
                     "<div style='width:100px;height:50px;background:#00ff00;border:5px solid #0000ff'></div>"
                     "<p style='font-size:40px;margin:0'>█</p></body>"));
    // The three points are chosen by the box: (300, 400) is outside the div, (2, 2) within its 5px
    // border, and (50, 30) inside the border.
    EXPECT_TRUE(near(pixel(300, 400), gfx::Color::rgb255(0x18, 0x20, 0x2E)));
    EXPECT_TRUE(near(pixel(2, 2), gfx::Color::rgb255(0, 0, 255)));
    EXPECT_TRUE(near(pixel(50, 30), gfx::Color::rgb255(0, 255, 0)));
    const auto glyph = run("█");
    ASSERT_TRUE(glyph);
    // The full block character fills its cell, so the middle of its frame has the plain text
    // colour with no smoothed edge.
    EXPECT_TRUE(near(pixel(glyph->frame.midX(), glyph->frame.midY()), gfx::Color::rgb255(0x99, 0x99, 0x99)));
}

// A repeating background is one fill however many copies it shows: a 1 x 1 picture over an
// element 100,000 points tall, drawn whole, is ten million copies drawn one by one.
TEST_F(WebPageTest, RepeatingBackgroundsAreOneFillFromTheirPosition) {
    // Four different pixels, row by row: red and green above blue and black. Each point of the
    // tiled area therefore tells which part of a tile it shows.
    const std::vector<std::uint32_t> square = {gfx::Color::red().premultipliedARGB(), gfx::Color::green().premultipliedARGB(),
                                               gfx::Color::blue().premultipliedARGB(), gfx::Color::black().premultipliedARGB()};
    const auto quad = gfx::Image::fromPixels(2, 2, square).pngData();
    server.route("GET", "/quad.png", [&](const qvtest::ReceivedRequest&) {
        auto r = qvtest::Reply::text(std::string(quad.begin(), quad.end()));
        r.contentType = "image/png";
        return r;
    });
    server.route("GET", "/dot.png", [](const qvtest::ReceivedRequest&) {
        auto r = qvtest::Reply::text(pngOf(gfx::Color::rgb255(0, 0, 255), {1, 1}));
        r.contentType = "image/png";
        return r;
    });
    ASSERT_TRUE(show("<body style='margin:0'><div style='width:9px;height:9px;background:url(/quad.png) 1px 1px'></div>"
                     "<div style='width:320px;height:100000px;background:url(/dot.png)'></div></body>"));
    const gfx::Color blue = gfx::Color::rgb255(0, 0, 255);
    // Rendered in a loop because the pictures arrive after the page has finished, and the view
    // shows white there until then.
    ASSERT_TRUE(qvtest::runUntil([&] { return renderToImage(*web, 1).colorAt(100, 300) == blue; }));
    const auto image = renderToImage(*web, 1);
    // The tile starts at (1, 1), so that point is its red corner. Going back one pixel each way,
    // (0, 0) is the last pixel of the tile before, black. At (8, 8) the distance from the start is
    // 7, odd in both directions, so black again; x = 9 is past the 9px box.
    EXPECT_EQ(image.colorAt(1, 1), gfx::Color::red());
    EXPECT_EQ(image.colorAt(2, 1), gfx::Color::green());
    EXPECT_EQ(image.colorAt(0, 0), gfx::Color::black());
    EXPECT_EQ(image.colorAt(8, 8), gfx::Color::black());
    EXPECT_EQ(image.colorAt(9, 8), gfx::Color::white());

    gfx::DrawingContext context({320, 480});
    // Asks for the page's whole height, not just the part in the viewport, into a context 480
    // tall. Drawing tile by tile would have to go through the full 100,000 points here.
    web->page()->draw(context, {0, 0, 320, web->page()->size().height});
    EXPECT_EQ(context.makeImage().colorAt(100, 300), blue);
}

TEST_F(WebPageTest, TapsFollowLinksAndSubmitForms) {
    ASSERT_TRUE(show("<p><a href='/rules.html'>赛制说明</a></p>"
                     "<form action='/search' method='get'><input type='hidden' name='q' value='猛犸'>"
                     "<input type='checkbox' name='all' checked><button name='go' value='1'>搜索</button></form>"
                     "<form action='/post' method='post'><input type='text' name='who' value='me'>"
                     "<button>发表</button></form><p>没有链接</p>"));
    // Taps the middle of a visible text. An ASSERT inside a lambda leaves just the lambda, so the
    // checks after each call must hold by themselves if the text was not found.
    const auto tapOn = [&](const std::string& text) {
        const auto found = run(text);
        ASSERT_TRUE(found) << text;
        web->tapPageAt(found->frame.center());
    };
    // Loading a page may itself add to the log, so it is cleared right before each tap; what
    // follows then comes from the tap.
    recorder->asked.clear();
    tapOn("没有链接");
    EXPECT_TRUE(recorder->asked.empty());
    tapOn("赛制说明");
    ASSERT_EQ(recorder->asked.size(), 1u);
    EXPECT_EQ(recorder->asked.back(), "0 " + server.url("/rules.html"));
    // Recorder allowed the link's navigation, which starts a load that would replace the page. The
    // form is therefore shown afresh before it is tapped.
    ASSERT_TRUE(show("<form action='/search'><input type='hidden' name='q' value='猛犸'>"
                     "<input type='checkbox' name='all' checked><button name='go' value='1'>搜索</button></form>"
                     "<form action='/post' method='post'><input type='text' name='who' value='me'><button>发表</button></form>"));
    recorder->asked.clear();
    tapOn("搜索");
    ASSERT_EQ(recorder->asked.size(), 1u);
    // Fields go in document order: the hidden one as percent-encoded UTF-8, a checked box without
    // a value as "on", and the pressed button with its own name and value.
    EXPECT_EQ(recorder->asked.back(), "1 " + server.url("/search?q=%E7%8C%9B%E7%8A%B8&all=on&go=1"));
    ASSERT_TRUE(show("<form action='/post' method='post'><input type='text' name='who' value='me'><button>发表</button></form>"));
    recorder->asked.clear();
    tapOn("发表");
    ASSERT_FALSE(recorder->requests.empty());
    EXPECT_EQ(recorder->asked.back(), "1 " + server.url("/post"));
    EXPECT_EQ(recorder->requests.back().method, "POST");
    // The button has no name and so adds nothing, and a posted form puts its fields in the body,
    // leaving the address without a query.
    EXPECT_EQ(recorder->requests.back().body, "who=me");

    // A click handler that takes the click stops the default action.
    ASSERT_TRUE(show("<a href='/rules.html'>赛制说明</a>"));
    std::string clicked;
    // Returning true marks the click as taken. The link is the same kind that was followed above,
    // so an empty log afterwards is the handler's doing.
    web->setElementClickHandler([&](WebView&, const HtmlPage::ElementPtr&) {
        clicked = "taken";
        return true;
    });
    recorder->asked.clear();
    tapOn("赛制说明");
    EXPECT_EQ(clicked, "taken");
    EXPECT_TRUE(recorder->asked.empty());
}

// Each row: outside input that must not break the web view; the page stays usable.
TEST_F(WebPageTest, BadInputGivesAClearOutcome) {
    struct Row {
        const char* name;
        std::string html;
        std::string shownText;
    };
    std::string deep;
    // Start and end tags balance here, so the depth comes from proper nesting; the strings further
    // down reach theirs through the parser's repairs.
    for (int i = 0; i < 10000; ++i) deep += "<div>";
    deep += "深处";
    for (int i = 0; i < 10000; ++i) deep += "</div>";
    std::string large = "<p>大页面开头</p>";
    // Each paragraph is 1008 bytes, so the loop below stops less than that above 10 MiB. The text
    // looked for stands at the very start, where it is in view.
    const std::string paragraph = "<p>" + std::string(1000, 'a') + "</p>\n";
    while (large.size() < 10 * 1024 * 1024) large += paragraph;
    // A PNG header claiming 100,000 x 100,000 pixels.
    std::string huge = "\x89PNG\r\n\x1a\n";
    static const char kHeader[] = "\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0\xa8\x52\x0b\xc8";
    // The arrays hold zero bytes, so their length is passed explicitly, less one for the closing
    // NUL the literal adds. Building the string from the pointer alone would stop at the first
    // zero.
    huge += std::string(kHeader, sizeof kHeader - 1);
    static const char kNoise[] = "\0\x01\xff<p\0>噪声</p>\xfe";
    // Opens minus closes stays at one, while the parser nests every <div> in the one before.
    std::string misnested;
    for (int i = 0; i < 100000; ++i) misnested += "<div></b>";
    misnested += "错层深处";
    // The parser keeps each <div> open past the </b> and nests the next <b> inside it.
    std::string formatting;
    for (int i = 0; i < 100000; ++i) formatting += "<b><div></b>";
    formatting += "粗体深处";
    // The parser opens again, before each <b>, the <i> the last </b> closed.
    std::string reopened;
    for (int i = 0; i < 100000; ++i) reopened += "<b><i></b>";
    reopened += "重开深处";
    // The parser opens again, before each <b>, every <b> a </div> closed (each class apart).
    std::string classes;
    // The differing class matters: HTML parsers keep at most three equal entries in their list of
    // open formatting elements, so identical tags would leave that list short and the case mild.
    for (int i = 0; i < 30000; ++i) classes += "<div><b class=c" + std::to_string(i) + "></div>";
    classes += "类名深处";
    // A style sheet past the page's limit is left out, the rule at its end with it.
    const std::string largeStyle = "<style>" + std::string(HtmlPage::kMaximumStyleBytes, ' ') +
                                   "p{display:none}</style><p>样式表之后</p>";
    // In the style sheet row the sheet is its limit in spaces plus one rule that hides paragraphs.
    // If the sheet were applied, the text after it would be missing.
    const std::vector<Row> rows = {
        {"elements nested 10,000 deep", deep, "深处"},
        {"a page of 10 MiB", large, "大页面开头"},
        {"a picture that is not a picture", "<img src='/notapicture.png'><p>图后</p>", "图后"},
        {"a picture claiming 100,000 x 100,000 pixels",
         "<img src='data:image/png;base64," + fnd::base64Encode(huge) + "'><p>巨图</p>", "巨图"},
        {"unclosed everything", "<div><p><b><i><table><tr><td>未闭合", "未闭合"},
        {"binary noise", std::string(kNoise, sizeof kNoise - 1), "噪声"},
        {"<div></b> repeated 100,000 times", misnested, "错层深处"},
        {"<b><div></b> repeated 100,000 times", formatting, "粗体深处"},
        {"<b><i></b> repeated 100,000 times", reopened, "重开深处"},
        {"<div><b class=N></div> repeated 30,000 times", classes, "类名深处"},
        {"a style sheet past the limit", largeStyle, "样式表之后"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(show(row.html));
        // The two picture rows end without a usable picture; their loads must still stop counting
        // as pending, or this wait would never end well.
        ASSERT_TRUE(qvtest::runUntil([&] { return web->page()->pendingPictureCount() == 0; }));
        // The condition never holds, so this runs the event loop for 0.05 s and lets work that
        // follows the loads, such as a new layout, take place before the checks.
        qvtest::runUntil([] { return false; }, 0.05);
        EXPECT_TRUE(run(row.shownText)) << ::testing::PrintToString(texts());
        EXPECT_FALSE(renderToImage(*web, 1).isNull());
    }
}

// A style sheet's selectors are matched up to 8 combinators; rules past them are left out
// (litehtml tries every ancestor for each step, which never ends on a deep page). Those within
// the limit are matched as written, in bounded time however deep the page.
TEST_F(WebPageTest, StyleRulesPastEightCombinatorsAreLeftOut) {
    // The divs are left open on purpose; the parser closes them at the end of the page, and the
    // depth is the same.
    const auto nested = [](int depth, const std::string& inside) {
        std::string html;
        for (int i = 0; i < depth; ++i) html += "<div>";
        return html + inside;
    };
    // Gives `divs` descendant combinators after `first`: selector(2, "body") is "body div div".
    // Adding " p" makes one more, so the rows with 8 combinators that hide the text pass 7. With
    // "span" first the rule can never match, as no page here has one, and the search has to
    // exhaust the ancestors.
    const auto selector = [](int divs, const std::string& first) {
        std::string text = first;
        for (int i = 0; i < divs; ++i) text += " div";
        return text;
    };
    // `hidden` tells whether the rule took effect. In the row of 9 combinators the page has
    // exactly the 8 divs its rule needs, so the text would disappear if that rule were kept;
    // seeing it proves the rule was left out.
    const struct {
        const char* name;
        std::string html;
        bool hidden;
    } rows[] = {
        // 300 bytes: 20 steps that each try every one of 40 ancestors.
        {"20 combinators over 40 nested elements",
         "<style>" + selector(20, "span") + "{color:red}</style>" + nested(40, "<p>四十层</p>"), false},
        {"8 combinators", "<style>" + selector(7, "body") + " p{display:none}</style>" + nested(7, "<p>四十层</p>"), true},
        {"9 combinators", "<style>" + selector(8, "body") + " p{display:none}</style>" + nested(8, "<p>四十层</p>"), false},
        // Within the limit, each step still tries every ancestor: matched within bounds, as written.
        {"8 combinators failing over 40 nested elements",
         "<style>" + selector(8, "span") + "{color:red}</style>" + nested(40, "<p>四十层</p>"), false},
        {"8 combinators matching over 40 nested elements",
         "<style>" + selector(7, "body") + " p{display:none}</style>" + nested(40, "<p>四十层</p>"), true},
        {"8 combinators failing over 500 nested elements",
         "<style>" + selector(8, "span") + "{color:red}</style>" + nested(500, "<p>四十层</p>"), false},
        {"8 combinators matching over 500 nested elements",
         "<style>" + selector(7, "body") + " p{display:none}</style>" + nested(500, "<p>四十层</p>"), true},
        {"8 combinators over 5,000 nested elements",
         "<style>" + selector(8, "span") + "{color:red}</style>" + nested(5000, "<p>四十层</p>"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(show(row.html));
        // The text may lie below the viewport: the whole page is searched (a page past the depth
        // limit keeps only its text, the style sheet's with it).
        const auto runs = web->page()->textRuns({{0, 0}, web->page()->size()});
        // Looks for the text inside each run, because a run can hold more than the paragraph.
        const bool shown = std::any_of(runs.begin(), runs.end(),
                                       [](const auto& r) { return r.text.find("四十层") != std::string::npos; });
        EXPECT_EQ(shown, !row.hidden);
    }
}

TEST_F(WebPageTest, FileAddressesAreReadOnlyByTheAppsOwnPages) {
    const auto folder = qvtest::appHome() / "Documents";
    std::filesystem::create_directories(folder / "page");
    gfx::Image::filled(gfx::Color::rgb255(0, 0, 255), {10, 10}).writePng(folder / "page" / "blue.png");
    gfx::Image::filled(gfx::Color::rgb255(0, 0, 255), {10, 10}).writePng(folder / "outside.png");
    // The link lies in the page's folder but points out of it, so a check of the written path
    // alone would let it through.
    std::filesystem::create_symlink(folder / "outside.png", folder / "page" / "link.png");
    // Ends in a slash, so that file names can be appended for the page's base, the absolute
    // picture and the link.
    const std::string own = "file://" + (folder / "page").string() + "/";
    // At x = 120, 160 and 200: encoded dots, an encoded slash, a link out of the folder.
    const std::string body = "<body style='margin:0'><img src='blue.png' width=40 height=40>"
                             "<img src='../outside.png' width=40 height=40><img src='" + own + "blue.png' width=40 height=40>"
                             "<img src='%2e%2e/outside.png' width=40 height=40><img src='..%2foutside.png' width=40 height=40>"
                             "<img src='link.png' width=40 height=40>"
                             "<a href='" + own + "other.html'>本地</a></body>";
    // A page of the app's own files reads pictures of its folder, not beyond it.
    ASSERT_TRUE(show(body, own + "index.html"));
    ASSERT_TRUE(qvtest::runUntil([&] { return web->page()->pendingPictureCount() == 0; }));
    qvtest::runUntil([] { return false; }, 0.05);
    // The pictures stand side by side, each 40 wide: the first covers x from 0 to 40 and is read
    // at its middle, 20.
    EXPECT_TRUE(near(pixel(20, 20), gfx::Color::rgb255(0, 0, 255)));
    // Middles of the four pictures outside the folder: 60 for '../', 140 for encoded dots, 180 for
    // the encoded slash, 220 for the link. 100 is left out, being the absolute address of a file
    // within the folder, which this page may read.
    for (const double x : {60, 140, 180, 220}) EXPECT_FALSE(near(pixel(x, 20), gfx::Color::rgb255(0, 0, 255))) << x;
    // A page of the web reads none, and its links do not go there.
    ASSERT_TRUE(show(body));
    ASSERT_TRUE(qvtest::runUntil([&] { return web->page()->pendingPictureCount() == 0; }));
    qvtest::runUntil([] { return false; }, 0.05);
    // Under a web base the relative names resolve to the server, so the third picture, with its
    // absolute file address, is the one that tells whether files are read.
    EXPECT_FALSE(near(pixel(100, 20), gfx::Color::rgb255(0, 0, 255)));
    recorder->asked.clear();
    // A refused navigation returns false before the delegate is asked, which is why the log must
    // stay empty as well.
    EXPECT_FALSE(web->clickLink(own + "other.html"));
    EXPECT_FALSE(web->navigateFromScript(own + "other.html"));
    EXPECT_TRUE(recorder->asked.empty());

    // What a page may reach is decided by the page shown, not by a load of the app's own file
    // that is under way.
    ASSERT_TRUE(show(body));
    // Started without waiting, unlike show(): once this load finished, the app's own page would be
    // the one shown and the links below would be judged by it.
    web->loadHTMLString("<p>下一页</p>", fnd::Url::parse(own + "index.html"));
    recorder->asked.clear();
    EXPECT_FALSE(web->clickLink(own + "other.html"));
    EXPECT_FALSE(web->navigateFromScript(own + "other.html"));
    EXPECT_TRUE(recorder->asked.empty());
}

// A picture is decoded only when its header states at most 4096 x 4096 pixels (16384 x 1024 is
// as many).
TEST_F(WebPageTest, PicturesPastThePixelLimitAreNotDecoded) {
    const auto dataAddress = [](gfx::Size size) {
        return "data:image/png;base64," + fnd::base64Encode(pngOf(gfx::Color::rgb255(255, 0, 0), size));
    };
    // The limit is on the product, not the sides: 16384 x 1024 = 16,777,216 = 4096 x 4096 is still
    // allowed, and 16385 x 1024 is 1024 pixels more. Both are displayed at 40 x 40, so the second
    // is read at x = 60.
    ASSERT_TRUE(show("<body style='margin:0'><img src='" + dataAddress({16384, 1024}) + "' width=40 height=40>"
                     "<img src='" + dataAddress({16385, 1024}) + "' width=40 height=40></body>"));
    EXPECT_TRUE(near(pixel(20, 20), gfx::Color::rgb255(255, 0, 0)));
    EXPECT_FALSE(near(pixel(60, 20), gfx::Color::rgb255(255, 0, 0)));
}

// A page of a web host loads nothing from loopback hosts (the app's own servers are there); the
// app's own pages and loopback pages keep their reach.
TEST_F(WebPageTest, PagesOfTheWebReachNoLoopbackHost) {
    const std::string port = std::to_string(server.port());
    // The same server in several spellings: dotted address, name, shortened address and an IPv4
    // address mapped into IPv6, through pictures, a script element and a picture made by a script.
    // The queries keep the addresses distinct.
    const std::string html = "<body style='margin:0'><img src='http://127.0.0.1:" + port + "/red.png' width=40 height=40>"
                             "<img src='http://localhost:" + port + "/red.png?2' width=40 height=40>"
                             "<img src='http://127.1:" + port + "/red.png?3' width=40 height=40>"
                             "<script src='http://127.0.0.1:" + port + "/red.png?script'></script>"
                             "<script>new Image().src = 'http://[::ffff:127.0.0.1]:" + port + "/red.png?4';</script></body>";
    ASSERT_TRUE(show(html, "http://news.quorvex.test/article.html"));
    ASSERT_TRUE(qvtest::runUntil([&] { return web->page()->pendingPictureCount() == 0; }));
    qvtest::runUntil([] { return false; }, 0.1);
    // The page came from a string, so any request at all would be one the page caused.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(near(pixel(20, 20), gfx::Color::rgb255(255, 0, 0)));

    // The same markup under a file address does load, which shows that the zero above came from
    // the page's host and not from broken markup.
    ASSERT_TRUE(show(html, "file:///app/page.html"));
    ASSERT_TRUE(qvtest::runUntil([&] { return web->page()->pendingPictureCount() == 0; }));
    qvtest::runUntil([] { return false; }, 0.05);
    EXPECT_TRUE(near(pixel(20, 20), gfx::Color::rgb255(255, 0, 0)));
}

// A web view of outside content (a local page showing a stranger's post) reaches no host of this
// machine or a private network with anything it loads; the web (here a host a connect-to entry
// places on the test server) it still reaches. The same page in another web view loads them.
TEST_F(WebPageTest, AWebViewOfOutsideContentLoadsNothingFromThisMachine) {
    const std::string port = std::to_string(server.port());
    // The first address belongs to the web host and may be asked; the redirect then points at this
    // machine. Its own query, 'hop', would show in the log if it were followed.
    server.route("GET", "/hop.png", [this](const auto&) { return qvtest::Reply::redirect(server.url("/red.png?hop")); });
    // Sends connections for the named host and port to the test server. The address still reads as
    // a host of the web, so the page's rules treat it as one.
    setenv("QUORVEX_CONNECT_TO", ("pictures.quorvex.test:" + port + ":127.0.0.1:" + port).c_str(), 1);
    const std::string webHost = "http://pictures.quorvex.test:" + port;
    const std::string html =
        "<body style='margin:0'><img src='http://127.0.0.1:" + port + "/red.png?1' width=40 height=40>"
        "<div style='width:40px;height:40px;background:url(http://localhost:" + port + "/red.png?2)'></div>"
        "<img src='http://%31%32%37.0.0.1:" + port + "/red.png?3' width=40 height=40>"
        "<img src='" + webHost + "/hop.png' width=40 height=40>"
        "<img src='" + webHost + "/red.png?web' width=40 height=40>"
        "<iframe src='http://127.0.0.1:" + port + "/frame.html'></iframe>"
        "<script src='http://127.0.0.1:" + port + "/red.png?script'></script>"
        "<script>new Image().src = 'http://localhost:" + port + "/red.png?5';</script></body>";
    // Sorted because downloads run side by side and reach the server in no fixed order.
    const auto pathsAsked = [this] {
        std::vector<std::string> asked;
        for (const auto& request : server.requests()) asked.push_back(request.target);
        std::sort(asked.begin(), asked.end());
        return asked;
    };
    // Set before the page is loaded. The base below is a file address, which would otherwise let
    // the page reach this machine, as the second web view shows.
    web->setShowsOutsideContent(true);
    ASSERT_TRUE(show(html, "file:///app/page.html"));
    // Waits for all loads, not just the page's pictures, so that a late script or frame request
    // would be in the log; the connect-to entry has to stay set until then.
    ASSERT_TRUE(qvtest::runUntil([&] { return web->page()->pendingPictureCount() == 0 && qvtest::loadsHaveEnded(); }));
    unsetenv("QUORVEX_CONNECT_TO");
    // Compares the full list, so an extra request fails too. '/hop.png' was asked of the web host,
    // while the '/red.png?hop' it redirects to is absent.
    EXPECT_EQ(pathsAsked(), (std::vector<std::string>{"/hop.png", "/red.png?web"}));
    EXPECT_FALSE(near(pixel(20, 20), gfx::Color::rgb255(255, 0, 0)));
    EXPECT_FALSE(near(pixel(20, 60), gfx::Color::rgb255(255, 0, 0)));
    for (const auto& asked : recorder->asked) EXPECT_EQ(asked.find("frame.html"), std::string::npos) << asked;

    // Has its own recorder, because show() works on the fixture's web view. This one is left at
    // its default for outside content.
    const auto other = WebView::create({0, 0, 320, 480});
    const auto otherRecorder = std::make_shared<Recorder>();
    other->setDelegate(otherRecorder);
    other->loadHTMLString(html, fnd::Url::parse("file:///app/page.html"));
    ASSERT_TRUE(qvtest::runUntil([&] { return otherRecorder->finished == 1; }));
    ASSERT_TRUE(qvtest::runUntil([&] { return other->page()->pendingPictureCount() == 0 && qvtest::loadsHaveEnded(); }));
    // The server's log still holds the first view's requests, so the loopback addresses are
    // searched for one by one; none of them was in the list before.
    const auto all = pathsAsked();
    for (const char* target : {"/red.png?1", "/red.png?2", "/red.png?script", "/red.png?5"})
        EXPECT_NE(std::find(all.begin(), all.end(), target), all.end()) << target;
}

// A page of the web leads to no loopback host: not by a link, a form, a script or a redirect.
TEST_F(WebPageTest, APageOfTheWebLeadsToNoLoopbackHost) {
    const std::string port = std::to_string(server.port());
    ASSERT_TRUE(show("<p>新闻</p>", "http://news.quorvex.test/article.html"));
    // Counted and not cleared: an unchanged size after the four attempts shows that the delegate
    // was not asked about any of them.
    const std::size_t asked = recorder->asked.size();
    EXPECT_FALSE(web->clickLink("http://127.0.0.1:" + port + "/page.html"));
    // The escapes spell "lo", so the host reads as localhost once decoded; the check has to see
    // the decoded name.
    EXPECT_FALSE(web->clickLink("http://%6c%6fcalhost:" + port + "/page.html"));
    EXPECT_FALSE(web->navigateFromScript("http://localhost:" + port + "/page.html"));
    EXPECT_FALSE(web->submitForm("http://127.1:" + port + "/form", "post", {{"a", "1"}}));
    EXPECT_EQ(recorder->asked.size(), asked);

    // A page of the web whose load is sent on to this machine: the redirect is not followed.
    server.route("GET", "/page.html", [](const auto&) { return qvtest::Reply::text("<p>本机</p>"); });
    // Asked through the web host's name, this answers with a redirect to the server's loopback
    // address.
    server.route("GET", "/hop", [this](const auto&) { return qvtest::Reply::redirect(server.url("/page.html")); });
    setenv("QUORVEX_CONNECT_TO", ("news.quorvex.test:" + port + ":127.0.0.1:" + port).c_str(), 1);
    const int finished = recorder->finished;
    web->loadRequest(fnd::UrlRequest(*fnd::Url::parse("http://news.quorvex.test:" + port + "/hop")));
    // The load is expected to finish and not to fail: Recorder does not count failures, so a
    // failed load would run out of time here.
    ASSERT_TRUE(qvtest::runUntil([&] { return recorder->finished > finished; }));
    unsetenv("QUORVEX_CONNECT_TO");
    EXPECT_FALSE(server.lastRequest("/page.html"));
    // Shows that the load did reach the server; without it, the check above would also hold for a
    // load that never connected.
    EXPECT_TRUE(server.lastRequest("/hop"));
}

TEST_F(WebPageTest, ElementsOfFixedPositionStayInTheViewportAsThePageScrolls) {
    ASSERT_TRUE(show("<style>body{margin:0}</style><div id='bar' style='position:fixed;top:0;left:0;width:320px;"
                     "height:40px;background:#0000ff'>顶栏</div><div style='height:3000px;padding-top:50px'>正文</div>"
                     "<script>var taps = 0; document.getElementById('bar').addEventListener('click', function () {"
                     " taps++; });</script>"));
    // Moves the page far enough that the bar's place in the page, 0 to 40, and the text near y =
    // 50 are both out of view.
    web->scrollView()->setContentOffset({0, 1000});
    // x = 300 is clear of the bar's text, so the plain background is read. The point at y = 100 is
    // below the bar and shows the page.
    EXPECT_TRUE(near(pixel(300, 10), gfx::Color::rgb255(0, 0, 255)));
    EXPECT_TRUE(near(pixel(300, 100), gfx::Color::rgb255(255, 255, 255)));
    const auto bar = run("顶栏");
    ASSERT_TRUE(bar);
    EXPECT_LT(bar->frame.minY(), 40);
    EXPECT_GE(bar->frame.minY(), 0);
    EXPECT_FALSE(run("正文"));
    // The point is in the viewport. Taken as a page position it would be y = 1020, inside the tall
    // div, so the count of one proves that taps find the bar where it is drawn.
    web->tapPageAt({200, 20});
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("taps"), "1");
}

// The text fill colour is the colour of the text of the element and of everything inside it.
TEST_F(WebPageTest, TheTextFillColourIsDrawnOverTheTextColour) {
    // The first paragraph inherits the body's fill and has a text colour of its own, which must
    // lose; the second sets its own fill, which must win over the inherited one. The two block
    // characters differ so that run() can tell them apart, and both are solid at their middle.
    ASSERT_TRUE(show("<body style='margin:0;-webkit-text-fill-color:#999999'><p style='margin:0;font-size:40px;"
                     "color:#000000'>█</p><p style='margin:0;font-size:40px;-webkit-text-fill-color:#00ff00'>▉</p></body>"));
    const auto grey = run("█");
    const auto green = run("▉");
    ASSERT_TRUE(grey);
    ASSERT_TRUE(green);
    EXPECT_TRUE(near(pixel(grey->frame.midX(), grey->frame.midY()), gfx::Color::rgb255(0x99, 0x99, 0x99)));
    EXPECT_TRUE(near(pixel(green->frame.midX(), green->frame.midY()), gfx::Color::rgb255(0, 255, 0)));
}

// Each row: a character in a text size the page asks for, and the size it is drawn in (its
// width: one em). Text stops at the largest size a page draws, however the size is reached.
TEST_F(WebPageTest, TextSizesStopAtTheLargestSize) {
    struct Row {
        const char* name;
        std::string html;
        double width;
    };
    const std::string reset = "<style>body{margin:0} p{margin:0;height:0}</style>";
    // Two rows go past the limit by multiplying. With the usual 16px default, 40em gives 640px and
    // 40em inside that 25,600px; the adjustment makes 100px x 400% = 400px. Both are drawn at 200.
    const std::vector<Row> rows = {
        {"a size below the limit", reset + "<p style='font-size:120px'>字</p>", 120},
        {"the limit", reset + "<p style='font-size:200px'>字</p>", 200},
        {"one past the limit", reset + "<p style='font-size:201px'>字</p>", 200},
        {"6000 px", reset + "<p style='font-size:6000px'>字</p>", 200},
        {"em inside em", reset + "<div style='font-size:40em'><p style='font-size:40em'>字</p></div>", 200},
        {"the body's text size adjustment", reset + "<body style='-webkit-text-size-adjust:400%'><p style='font-size:100px'>字</p>",
         200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(show(row.html));
        const auto found = run("字");
        ASSERT_TRUE(found.has_value()) << ::testing::PrintToString(texts());
        // Half a point of slack still separates 200 from the 201 asked for just past the limit.
        EXPECT_NEAR(found->frame.width(), row.width, 0.5);
    }
}
