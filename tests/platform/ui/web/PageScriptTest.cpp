#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/web/ScriptBridge.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace ui;

namespace {

class NavigationRecorder : public WebViewDelegate {
public:
    std::vector<std::string> asked;
    int finished = 0;
    bool webViewShouldStartLoadWithRequestNavigationType(WebView&, const fnd::UrlRequest& r, WebViewNavigationType t) override {
        asked.push_back(std::to_string(static_cast<int>(t)) + " " + r.url.absoluteString());
        return r.url.absoluteString().find("refuse") == std::string::npos;
    }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
};

std::string redSquarePng(gfx::Color color, gfx::Size size) {
    const auto bytes = gfx::Image::filled(color, size).pngData();
    return std::string(bytes.begin(), bytes.end());
}

std::string resourceText(const std::string& name) {
    std::ifstream in(std::string(QV_RESOURCES_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PageScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        web = WebView::create({0, 0, 320, 480});
        recorder = std::make_shared<NavigationRecorder>();
        web->setDelegate(recorder);
        server.route("GET", "/pic.png", [](const qvtest::ReceivedRequest&) {
            auto r = qvtest::Reply::text(redSquarePng(gfx::Color::rgb255(255, 0, 0), {20, 20}));
            r.contentType = "image/png";
            return r;
        });
        server.route("GET", "/helper.js", [](const qvtest::ReceivedRequest&) {
            auto r = qvtest::Reply::text(resourceText("jquery_news.js"));
            r.contentType = "application/javascript";
            return r;
        });
    }
    bool show(const std::string& html) {
        const int before = recorder->finished;
        web->loadHTMLString(html, fnd::Url::parse(server.url("/page.html")));
        return qvtest::runUntil([&] { return recorder->finished > before; });
    }
    std::string eval(const std::string& script) { return web->stringByEvaluatingJavaScriptFromString(script); }
    bool shows(const std::string& text) const {
        for (const auto& run : web->visibleTextRuns()) {
            if (run.text == text) return true;
        }
        return false;
    }

    qvtest::LoopbackServer server;
    std::shared_ptr<WebView> web;
    std::shared_ptr<NavigationRecorder> recorder;
};

}  // namespace

// Each row: a page, a script evaluated on it, and the answer as text.
TEST_F(PageScriptTest, ScriptsAnswerAsText) {
    struct Row {
        const char* name;
        std::string html;
        std::string script;
        std::string answer;
    };
    const std::string base = server.url("/");
    const std::vector<Row> rows = {
        {"a number", "<p>a</p>", "1 + 2", "3"},
        {"undefined is empty", "<p>a</p>", "var x = 1;", ""},
        {"the title", "<title>首页</title><p>a</p>", "document.title", "首页"},
        {"by id", "<p id='x'>甲</p>", "document.getElementById('x').textContent", "甲"},
        {"by class", "<p class='a b'>1</p><p class='b'>2</p>", "document.getElementsByClassName('b').length", "2"},
        {"by tag", "<p>1</p><div><p>2</p></div>", "document.getElementsByTagName('p')[1].textContent", "2"},
        {"selector", "<div><span class='k'>乙</span></div>", "document.querySelector('div .k').textContent", "乙"},
        {"all elements", "<p>1</p>", "document.querySelectorAll('*').length > 3", "true"},
        {"tag names upper case", "<p>1</p>", "document.body.tagName + document.documentElement.tagName", "BODYHTML"},
        {"parent", "<div id='d'><p id='p'>1</p></div>", "document.getElementById('p').parentNode.id", "d"},
        {"attributes", "<a id='a' href='x.html'>1</a>",
         "var a = document.getElementById('a'); a.setAttribute('data-k', 'v'); a.getAttribute('data-k') + a.getAttribute('href')",
         "vx.html"},
        {"addresses resolve against the page", "<img id='i' src='pic.png'>", "document.getElementById('i').src", base + "pic.png"},
        {"no address is empty", "<video id='v'></video>", "document.getElementById('v').src", ""},
        {"inner HTML", "<div id='d'><b>粗</b></div>", "document.getElementById('d').innerHTML", "<b>粗</b>"},
        {"created and appended", "<div id='d'></div>",
         "var e = document.createElement('span'); e.textContent = '新'; document.getElementById('d').appendChild(e);"
         "document.getElementById('d').textContent",
         "新"},
        {"removed", "<div id='d'><p id='p'>1</p></div>",
         "var d = document.getElementById('d'); d.removeChild(document.getElementById('p')); d.children.length", "0"},
        {"style", "<p id='p'>1</p>",
         "var p = document.getElementById('p'); p.style.backgroundColor = 'red'; p.style.width = '10px';"
         "p.style.backgroundColor + ' ' + p.getAttribute('style')",
         "red background-color:red;width:10px;"},
        {"custom events", "<p>1</p>",
         "var got = ''; document.addEventListener('hi', function (e) { got = e.type; }, false);"
         "var e = document.createEvent('Events'); e.initEvent('hi', false, false); document.dispatchEvent(e); got",
         "hi"},
        {"click handlers", "<p id='p'>1</p>",
         "var n = 0; document.getElementById('p').addEventListener('click', function () { n++; });"
         "document.getElementById('p').click(); n",
         "1"},
        {"an appended script runs", "<p>1</p>",
         "var s = document.createElement('script'); s.text = 'function seven() { return 7; }';"
         "document.getElementsByTagName('head')[0].appendChild(s); seven()",
         "7"},
        {"user agent", "<p>1</p>", "navigator.userAgent", WebView::baseUserAgent()},
        {"location", "<p>1</p>", "window.location.href", base + "page.html"},
        {"body height", "<style>body{margin:0} p{margin:0;height:700px}</style><p>1</p>", "document.body.offsetHeight;", "700"},
        {"page height", "<style>body{margin:0} p{margin:0;height:900px}</style><p>1</p>", "document.body.scrollHeight", "900"},
        {"element at a point",
         "<style>body{margin:0}</style><div style='height:50px'></div><p id='p' style='margin:0;height:50px'>x</p>",
         "document.elementFromPoint(5, 60).id", "p"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(show(row.html));
        EXPECT_EQ(eval(row.script), row.answer);
    }
}

TEST_F(PageScriptTest, ThePageScriptsRunInOrderAfterLoadAndTheirChangesAreDrawn) {
    ASSERT_TRUE(show("<p id='t'>旧文字</p><script src='helper.js'></script>"
                     "<script>var order = typeof $ + ' ';"
                     "document.addEventListener('DOMContentLoaded', function () { order += 'ready '; });"
                     "window.addEventListener('load', function () { order += 'load'; });"
                     "document.getElementById('t').textContent = '新文字';</script>"));
    EXPECT_EQ(eval("order"), "function ready load");
    EXPECT_TRUE(shows("新文字"));
    EXPECT_FALSE(shows("旧文字"));
}

TEST_F(PageScriptTest, TimersRunOnTheRunLoopClock) {
    ASSERT_TRUE(show("<p>1</p><script>var ticks = 0, once = 0;"
                     "var every = setInterval(function () { if (++ticks == 3) clearInterval(every); }, 100);"
                     "setTimeout(function () { once++; }, 250); var gone = setTimeout(function () { once += 10; }, 50);"
                     "clearTimeout(gone);</script>"));
    fnd::RunLoop::main().advance(1.0);
    EXPECT_EQ(eval("ticks + ' ' + once"), "3 1");
}

TEST_F(PageScriptTest, ScriptNavigationsTakeTheUsualPaths) {
    ASSERT_TRUE(show("<a id='a' href='refuse-next.html'>下一页</a><p>1</p>"));
    const std::string base = server.url("/");
    struct Row {
        const char* name;
        std::string script;
        std::string asked;
    };
    const std::vector<Row> rows = {
        {"a link's click()", "document.getElementById('a').click()", "0 " + base + "refuse-next.html"},
        {"window.location", "window.location = 'refuse-1.html'", "5 " + base + "refuse-1.html"},
        {"location.href", "location.href = 'refuse-2.html'", "5 " + base + "refuse-2.html"},
        {"an iframe's src", "var f = document.createElement('iframe'); f.src = 'frame.html'; document.body.appendChild(f)",
         "5 " + base + "frame.html"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        recorder->asked.clear();
        eval(row.script);
        ASSERT_TRUE(qvtest::runUntil([&] { return !recorder->asked.empty(); }));
        EXPECT_EQ(recorder->asked.front(), row.asked);
        fnd::RunLoop::main().runUntilIdle();
    }
}

TEST_F(PageScriptTest, ThePageScriptCallsTheBridgeOnceItsPicturesArrived) {
    std::vector<std::string> calls;
    auto bridge = ScriptBridge::bridgeForWebView(web, [&](const fnd::Json& data) { calls.push_back(data.dump()); });
    bridge->registerHandler("imageFinish", [&](const fnd::Json& data) { calls.push_back("imageFinish " + data.value("foo", "")); });
    ASSERT_TRUE(show("<script src='helper.js'></script><img data-src='pic.png' src='wait.gif'>"
                     "<script>function connect(cb){ if (window.QVBridge) cb(QVBridge);"
                     " else document.addEventListener('QVBridgeReady', function(){ cb(QVBridge); }, false); }"
                     "connect(function () { $('img').each(function () { loadImage($(this).attr('data-src'), imgLoaded); }); });"
                     "</script>"));
    ASSERT_TRUE(qvtest::runUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls.front(), "imageFinish pic.png");
    EXPECT_EQ(eval("document.getElementsByTagName('img')[0].src"), server.url("/pic.png"));
}

TEST_F(PageScriptTest, ATapReachesThePageClickHandlersFirst) {
    ASSERT_TRUE(show("<style>body{margin:0}</style><a href='away.html'><img id='i' src='pic.png' style='width:100px;height:100px'></a>"
                     "<script>var taps = 0; document.getElementById('i').addEventListener('click', function (e) {"
                     " taps++; e.preventDefault(); });</script>"));
    recorder->asked.clear();
    web->tapPageAt({20, 20});
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(eval("taps"), "1");
    EXPECT_TRUE(recorder->asked.empty());
}

// Each row: a page whose script goes wrong; the page stays drawn and one line says why.
TEST_F(PageScriptTest, BadScriptsAreStoppedAndThePageKept) {
    struct Row {
        const char* name;
        std::string script;
        std::string logged;
    };
    const std::vector<Row> rows = {
        {"throws", "throw new Error('坏了');", "web view: script error: Error: 坏了"},
        {"calls what is missing", "document.notThere();", "web view: script error: TypeError"},
        {"never ends", "try { for (;;) {} } catch (e) { for (;;) {} }", "was stopped"},
        {"allocates without end", "var s = 'xxxxxxxx', keep = []; for (;;) { s = s + s; keep.push(s); }", "memory limit"},
        {"adds markup without end", "var d = document.createElement('div'); for (;;) d.innerHTML = '<i>x</i>'.repeat(40000);",
         "RangeError: innerHTML: more than the page may add"},
        {"adds one markup text past the limit", "document.body.innerHTML = '<p>' + 'x'.repeat(1 << 20);",
         "RangeError: innerHTML: more than the page may add"},
        {"nests appended elements without end",
         "for (var at = document.body;;) { var d = document.createElement('div'); at.appendChild(d); at = d; }",
         "RangeError: appendChild: nested too deep"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(show("<p>还在</p><script>" + row.script + "</script>"));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(row.logged), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_TRUE(shows("还在"));
        EXPECT_EQ(eval("1 + 1"), "2");
    }
}

// A page that nests script-made markup deeper than the limit is drawn up to the limit.
TEST_F(PageScriptTest, ScriptMadeNestingIsCutAtTheLimit) {
    ASSERT_TRUE(show("<p>还在</p><script>document.body.innerHTML = '<div>'.repeat(200000) + '深处';</script>"));
    EXPECT_TRUE(shows("深处"));
    EXPECT_FALSE(renderToImage(*web, 1).isNull());
    EXPECT_EQ(eval("var d = document.body, n = 0; while (d.firstChild) { d = d.firstChild; n++; } n < 512"), "true");
}

// After a script of the page ran past its time, the page's timers are cancelled and none of its
// scripts run again (one line says so); what the app evaluates still runs.
TEST_F(PageScriptTest, APageStoppedForTimeRunsNoMoreScripts) {
    ASSERT_TRUE(show("<p id='i'>还在</p><script>var ticks = 0; setInterval(function () { ticks++; }, 150);"
                     "setInterval(function () { for (;;) {} }, 400);"
                     "document.getElementById('i').addEventListener('click', function () { ticks += 100; });</script>"));
    ::testing::internal::CaptureStderr();
    fnd::RunLoop::main().advance(1.0);
    web->tapPageAt({5, 5});
    fnd::RunLoop::main().advance(1.0);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("was stopped"), std::string::npos) << log;
    EXPECT_EQ(eval("ticks"), "2");
}

// new Image() goes through the page's picture loader: one download shared with the page's
// pictures, and `load` only when the bytes are a picture.
TEST_F(PageScriptTest, ScriptPicturesShareThePagesDownloadsAndLoadOnlyPictures) {
    server.route("GET", "/page.txt", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("不是图片"); });
    ASSERT_TRUE(show("<img src='pic.png'><script>var seen = [];"
                     "function probe(src) { var i = new Image(); i.onload = function () { seen.push('load ' + src); };"
                     " i.onerror = function () { seen.push('error ' + src); }; i.src = src; }"
                     "probe('pic.png'); probe('page.txt');</script>"));
    ASSERT_TRUE(qvtest::runUntil([&] { return eval("seen.length") == "2"; }));
    EXPECT_EQ(eval("seen.sort().join()"), "error page.txt,load pic.png");
    std::size_t pictureRequests = 0;
    for (const auto& request : server.requests()) pictureRequests += request.path == "/pic.png" ? 1 : 0;
    EXPECT_EQ(pictureRequests, 1u);
}

// Only the page's first <base href> counts, and a script's source resolves against the base in
// force where the script stands.
TEST_F(PageScriptTest, TheFirstBaseCountsFromWhereItStands) {
    server.route("GET", "/own.js", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("var own = 1;"); });
    server.route("GET", "/first/after.js", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("var after = 1;"); });
    ASSERT_TRUE(show("<script src='own.js'></script><base href='/first/'><base href='http://elsewhere.test/'>"
                     "<script src='after.js'></script><img src='pic.png'>"));
    EXPECT_EQ(eval("own + after"), "2");
    ASSERT_TRUE(qvtest::runUntil([&] { return server.lastRequest("/first/pic.png").has_value(); }));
}

class DroppingDelegate : public WebViewDelegate {
public:
    std::shared_ptr<WebView>* held = nullptr;
    bool finished = false;
    void webViewDidFinishLoad(WebView&) override {
        finished = true;
        held->reset();
    }
};

// The page's owner may let its web view go as soon as the page finished: the script engine
// then outlives the page for a moment, and must not keep the page's document.
TEST_F(PageScriptTest, AWebViewDroppedWhenItsPageFinishedLeavesNothingBehind) {
    auto delegate = std::make_shared<DroppingDelegate>();
    delegate->held = &web;
    web->setDelegate(delegate);
    web->loadHTMLString("<p>正文</p><script src='helper.js'></script><script>document.body.appendChild(document.createElement('b'));</script>",
                        fnd::Url::parse(server.url("/page.html")));
    ASSERT_TRUE(qvtest::runUntil([&] { return delegate->finished; }));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(web, nullptr);
}
