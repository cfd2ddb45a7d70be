/*
 * Loads small pages with scripts into a web view and checks what comes out: the answers of
 * evaluated scripts, the requests put to the delegate, the lines on stderr and the text and
 * colours drawn. The fixture serves a picture and a helper script from a loopback server, so
 * relative addresses in a page become real requests. Most tests load a page and wait for its
 * finish, run scripts as the app would, turn the main run loop where work is deferred, and then
 * compare. Tests of time limits put a step clock in the view before loading, so that the outcome
 * hangs on counted readings and charged costs and not on the machine's speed.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/web/ScriptBridge.h"
#include "platform/ui/web/WebView.h"
#include "platform/ui/web/script/ScriptHost.h"
#include "tests/platform/ui/web/StepClock.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <litehtml/litehtml.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Notes each request the view asks about and turns down those with "refuse" anywhere in the
// address. A test can thus see a navigation being asked for while the view stays on its page.
class NavigationRecorder : public WebViewDelegate {
public:
    // An entry is the navigation type as a number, a space and the full address. The tests expect
    // 0 for a clicked link and 5 for a script that sets the location or adds an iframe.
    std::vector<std::string> asked;
    // Counts up and is not set back, so one recorder serves several loads in a test; show()
    // compares it with the value it read before loading.
    int finished = 0;
    bool webViewShouldStartLoadWithRequestNavigationType(WebView&, const fnd::UrlRequest& r, WebViewNavigationType t) override {
        asked.push_back(std::to_string(static_cast<int>(t)) + " " + r.url.absoluteString());
        return r.url.absoluteString().find("refuse") == std::string::npos;
    }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
};

// Colour and size come from the arguments: the pixel budget test asks for blue at 4096 by 4096.
// The string is used as a byte container and may hold zero bytes.
std::string redSquarePng(gfx::Color color, gfx::Size size) {
    const auto bytes = gfx::Image::filled(color, size).pngData();
    return std::string(bytes.begin(), bytes.end());
}

// Reads the whole file by way of its stream buffer. A file that cannot be opened gives an empty
// string, not a failure, so a test then shows it as a missing function in the page.
std::string resourceText(const std::string& name) {
    std::ifstream in(std::string(QV_RESOURCES_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What one reading of a page script's clock takes (StepClock.h): a script that never ends is
// stopped after a second of it, a hundred readings.
constexpr double kScriptStep = 0.01;

// googletest builds a new fixture for each test, so server, view and recorder are not shared
// between tests. The rows within one test do share them, which is why row loops clear or drain
// what the previous row left.
class PageScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size matters to the tests that tap, read a pixel or ask for the element at a point:
        // their coordinates lie within the first 100 points from the top left corner.
        web = WebView::create({0, 0, 320, 480});
        recorder = std::make_shared<NavigationRecorder>();
        web->setDelegate(recorder);
        // The picture is sent through the text reply, so its content type is put right by hand.
        server.route("GET", "/pic.png", [](const qvtest::ReceivedRequest&) {
            auto r = qvtest::Reply::text(redSquarePng(gfx::Color::rgb255(255, 0, 0), {20, 20}));
            r.contentType = "image/png";
            return r;
        });
        // Pages ask for helper.js but receive the resource jquery_news.js. They count on it for $,
        // and the bridge page also calls loadImage and imgLoaded, which it does not define itself.
        server.route("GET", "/helper.js", [](const qvtest::ReceivedRequest&) {
            auto r = qvtest::Reply::text(resourceText("jquery_news.js"));
            r.contentType = "application/javascript";
            return r;
        });
    }
    // The count is read before the load starts, so a finish that comes during loadHTMLString is
    // noticed too. The markup is handed over directly; the server's page.html address serves as
    // the base that relative addresses resolve against.
    bool show(const std::string& html) {
        const int before = recorder->finished;
        web->loadHTMLString(html, fnd::Url::parse(server.url("/page.html")));
        return qvtest::runUntil([&] { return recorder->finished > before; });
    }
    std::string eval(const std::string& script) { return web->stringByEvaluatingJavaScriptFromString(script); }
    // Compares whole runs, not parts of them: a text that the layout splits into two runs is not
    // found. The pages therefore use short words that fit on one line.
    bool shows(const std::string& text) const {
        for (const auto& run : web->visibleTextRuns()) {
            if (run.text == text) return true;
        }
        return false;
    }

    // Members are destroyed in reverse order, so the fixture lets go of the recorder and the view
    // before the server stops. Keep the server first.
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
    // The server's address is known at run time, so expected addresses are put together from it.
    const std::string base = server.url("/");
    // Some rows rest on layout or on implied elements. More than 3 matches for '*' needs html,
    // head and body besides the one paragraph. The point (5, 60) lies below the first 50 pixel
    // block and inside the second, which spans 50 to 100. The href attribute comes back as
    // written, while the src property comes back resolved.
    const std::vector<Row> rows = {
        {"a number", "<p>a</p>", "1 + 2", "3"},
        {"a page without scripts stands loaded", "<p>a</p>", "document.readyState", "complete"},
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
        {"styles that use CSS variables are left out", "<p id='p'>1</p>",
         "var p = document.getElementById('p'); p.style.cssText = '--a:var(--b);width:1px'; p.style.color = 'var(--c)';"
         "p.style.setProperty('--d', 'var(--e)'); p.getAttribute('style')",
         "width:1px;"},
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
    // A page that does not load ends the whole test, since its answer would belong to the page
    // before; a wrong answer is noted and the next row still runs.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(show(row.html));
        EXPECT_EQ(eval(row.script), row.answer);
    }
}

TEST_F(PageScriptTest, ThePageScriptsRunInOrderAfterLoadAndTheirChangesAreDrawn) {
    // The first word of order is written while the inline script runs, so "function" there proves
    // that the external script before it had already run. The two listeners are added at the same
    // time and must both be called later, DOMContentLoaded before load.
    ASSERT_TRUE(show("<p id='t'>旧文字</p><script src='helper.js'></script>"
                     "<script>var order = typeof $ + ' ';"
                     "document.addEventListener('DOMContentLoaded', function () { order += 'ready '; });"
                     "window.addEventListener('load', function () { order += 'load'; });"
                     "document.getElementById('t').textContent = '新文字';</script>"));
    EXPECT_EQ(eval("order"), "function ready load");
    // The script replaced the text during the load, so the new text has to be in the runs as soon
    // as the load has finished, without another turn of the loop here.
    EXPECT_TRUE(shows("新文字"));
    EXPECT_FALSE(shows("旧文字"));
}

TEST_F(PageScriptTest, TimersRunOnTheRunLoopClock) {
    // The interval stops itself from inside its own callback on the third turn, and the 50 ms
    // timeout is cancelled before it can fire. If the cancelling did not work, once would be 11
    // and not 1.
    ASSERT_TRUE(show("<p>1</p><script>var ticks = 0, once = 0;"
                     "var every = setInterval(function () { if (++ticks == 3) clearInterval(every); }, 100);"
                     "setTimeout(function () { once++; }, 250); var gone = setTimeout(function () { once += 10; }, 50);"
                     "clearTimeout(gone);</script>"));
    // One second covers the turns at 100, 200 and 300 ms and the timeout at 250 ms. Without
    // clearInterval there would be further turns from 400 ms on, and ticks would pass 3.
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
    // The first three addresses contain "refuse", so the recorder keeps the view on its page and
    // the later rows can still use it. The iframe's address is let through and stands last.
    const std::vector<Row> rows = {
        {"a link's click()", "document.getElementById('a').click()", "0 " + base + "refuse-next.html"},
        {"window.location", "window.location = 'refuse-1.html'", "5 " + base + "refuse-1.html"},
        {"location.href", "location.href = 'refuse-2.html'", "5 " + base + "refuse-2.html"},
        {"an iframe's src", "var f = document.createElement('iframe'); f.src = 'frame.html'; document.body.appendChild(f)",
         "5 " + base + "frame.html"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops what loading or the previous row recorded, so that the front entry belongs to this
        // row's script.
        recorder->asked.clear();
        eval(row.script);
        // The delegate may be asked after the script has returned, so the loop is turned until an
        // entry appears.
        ASSERT_TRUE(qvtest::runUntil([&] { return !recorder->asked.empty(); }));
        EXPECT_EQ(recorder->asked.front(), row.asked);
        // Work left over from this row is finished here; otherwise a late request could become the
        // first entry of the next row.
        fnd::RunLoop::main().runUntilIdle();
    }
}

TEST_F(PageScriptTest, ThePageScriptCallsTheBridgeOnceItsPicturesArrived) {
    std::vector<std::string> calls;
    // Plain messages and those for the named handler go into the same list. The handler's prefix
    // tells which way a message came, so a message that took the wrong way makes the comparison
    // fail.
    auto bridge = ScriptBridge::bridgeForWebView(web, [&](const fnd::Json& data) { calls.push_back(data.dump()); });
    // The second argument of value() stands in when the data has no "foo", so a message without it
    // would be logged as the bare prefix.
    bridge->registerHandler("imageFinish", [&](const fnd::Json& data) { calls.push_back("imageFinish " + data.value("foo", "")); });
    // The page works in either order: it uses the bridge at once when it is there and otherwise
    // waits for the QVBridgeReady event. The image starts with a placeholder and keeps its real
    // address in data-src.
    ASSERT_TRUE(show("<script src='helper.js'></script><img data-src='pic.png' src='wait.gif'>"
                     "<script>function connect(cb){ if (window.QVBridge) cb(QVBridge);"
                     " else document.addEventListener('QVBridgeReady', function(){ cb(QVBridge); }, false); }"
                     "connect(function () { $('img').each(function () { loadImage($(this).attr('data-src'), imgLoaded); }); });"
                     "</script>"));
    ASSERT_TRUE(qvtest::runUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls.front(), "imageFinish pic.png");
    // The message alone does not prove the swap, so the image's own address is read too: it must
    // have changed from the placeholder to the picture, resolved against the page.
    EXPECT_EQ(eval("document.getElementsByTagName('img')[0].src"), server.url("/pic.png"));
}

TEST_F(PageScriptTest, ATapReachesThePageClickHandlersFirst) {
    // With no body margin the image covers the square from (0, 0) to (100, 100), so the tap at
    // (20, 20) lands on it and on the link around it.
    ASSERT_TRUE(show("<style>body{margin:0}</style><a href='away.html'><img id='i' src='pic.png' style='width:100px;height:100px'></a>"
                     "<script>var taps = 0; document.getElementById('i').addEventListener('click', function (e) {"
                     " taps++; e.preventDefault(); });</script>"));
    // From here on the list holds what the tap causes and nothing from loading the page.
    recorder->asked.clear();
    web->tapPageAt({20, 20});
    // Gives a navigation that was merely put off the time to show itself before the list is
    // checked for being empty.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(eval("taps"), "1");
    // The link's address does not contain "refuse", so a navigation would be both recorded and
    // followed. An empty list means that preventDefault kept the view from asking at all.
    EXPECT_TRUE(recorder->asked.empty());
}

// Each row: a page whose script goes wrong; the page stays drawn and one line says why. Its
// scripts are timed by the step clock.
TEST_F(PageScriptTest, BadScriptsAreStoppedAndThePageKept) {
    // Set before the pages are loaded, because their scripts run during the load.
    web->setScriptClock(std::make_shared<qvtest::StepClock>(kScriptStep));
    struct Row {
        const char* name;
        std::string script;
        std::string logged;
    };
    // The rows that catch and start again check that a script cannot outlast its stop by catching
    // it. The pattern (a|a)*b has two ways to match each of 40 letters and no b to end on, so
    // plain backtracking would face 2 to the power 40 attempts. 4294967295 is the greatest length
    // a JavaScript array can have. The last selector has ten names and so nine combinators.
    const std::vector<Row> rows = {
        {"throws", "throw new Error('坏了');", "web view: script error: Error: 坏了"},
        {"calls what is missing", "document.notThere();", "web view: script error: TypeError"},
        {"never ends", "try { for (;;) {} } catch (e) { for (;;) {} }", "was stopped"},
        {"backtracks in a pattern, and again when caught",
         "try { /(a|a)*b/.test('a'.repeat(40)); } catch (e) { /(a|a)*b/.test('a'.repeat(40)); }", "was stopped"},
        {"replaces globally with backtracking", "'a'.repeat(210).replace(/a*a*a*a*b/g, '');", "was stopped"},
        {"joins an array of the greatest length", "new Array(4294967295).join('');", "was stopped"},
        {"allocates without end", "var s = 'xxxxxxxx', keep = []; for (;;) { s = s + s; keep.push(s); }", "memory limit"},
        {"adds markup without end", "var d = document.createElement('div'); for (;;) d.innerHTML = '<i>x</i>'.repeat(40000);",
         "RangeError: innerHTML: more than the page may add"},
        {"adds one markup text past the limit", "document.body.innerHTML = '<p>' + 'x'.repeat(1 << 20);",
         "RangeError: innerHTML: more than the page may add"},
        {"stores attributes without end",
         "var big = 'x'.repeat(1 << 22); for (var i = 0;; i++) document.body.setAttribute('data-' + i, big);",
         "RangeError: setAttribute: more than the page may store"},
        {"nests appended elements without end",
         "for (var at = document.body;;) { var d = document.createElement('div'); at.appendChild(d); at = d; }",
         "RangeError: appendChild: nested too deep"},
        {"queries with a selector of nine combinators", "document.querySelectorAll('b b b b b b b b b p');",
         "SyntaxError: querySelectorAll: the selector has too many combinators or arguments"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ::testing::internal::CaptureStderr();
        // The script stands after the paragraph, so the text is already in the document when the
        // script fails and must still be there afterwards.
        ASSERT_TRUE(show("<p>还在</p><script>" + row.script + "</script>"));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(row.logged), std::string::npos) << log;
        // Counting line ends also catches a stop that is reported twice or an extra message beside
        // the expected one.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_TRUE(shows("还在"));
        // A stopped page script must leave the engine usable for what the app evaluates.
        EXPECT_EQ(eval("1 + 1"), "2");
    }
}

namespace {

// Each of the three channels may differ by less than 0.03, which leaves room for rounding in
// drawing. White and red still differ clearly, in green and blue.
bool closeTo(const gfx::Color& a, const gfx::Color& b) {
    return std::abs(a.r - b.r) < 0.03 && std::abs(a.g - b.g) < 0.03 && std::abs(a.b - b.b) < 0.03;
}

}  // namespace

// Each row: a page, scripts run one after another (each its own run, as a page's timers or the
// app's calls come), and what the user sees after the last: a text shown or hidden, and the
// colour at (10, 10).
TEST_F(PageScriptTest, StylesAScriptChangesAreStyledAnewAndCanBeUndone) {
    // A null text means that no text is looked for, and shown then has no meaning. An empty colour
    // means that no pixel is read, so such rows are not rendered.
    struct Row {
        const char* name;
        std::string html;
        std::vector<std::string> scripts;
        const char* text;
        bool shown;
        std::optional<gfx::Color> colour;
    };
    // The blocks are 60 high and the body has no margin, so (10, 10) falls inside the row's div.
    // The rule ".dark p" matches through a parent, so a class set on the section has to restyle
    // the paragraph within it.
    const std::string page = "<style>body{margin:0;background:#ffffff} .gone{display:none} .dark p{display:none} .red{background:#ff0000}"
                             "div{height:60px}</style>";
    const auto white = gfx::Color::rgb255(255, 255, 255);
    const std::vector<Row> rows = {
        {"display '' after 'none' shows it again", page + "<p id='x'>重现</p>",
         {"document.getElementById('x').style.display = 'none'", "document.getElementById('x').style.display = ''"}, "重现",
         true, std::nullopt},
        {"removing the style attribute takes its look away", page + "<p id='x' style='display:none'>出现</p>",
         {"document.getElementById('x').removeAttribute('style')"}, "出现", true, std::nullopt},
        {"a class that hides", page + "<p id='x'>消失</p>", {"document.getElementById('x').className = 'gone'"}, "消失",
         false, std::nullopt},
        {"a class taken away", page + "<p id='x' class='gone'>回来</p>", {"document.getElementById('x').className = ''"},
         "回来", true, std::nullopt},
        {"a parent's class styles what is inside", page + "<section id='x'><p>里面</p></section>",
         {"document.getElementById('x').setAttribute('class', 'dark')"}, "里面", false, std::nullopt},
        {"a background class taken away", page + "<div id='x' class='red'></div>",
         {"document.getElementById('x').className = ''"}, nullptr, false, white},
        {"a background style emptied", page + "<div id='x'></div>",
         {"document.getElementById('x').style.backgroundColor = '#00ff00'",
          "document.getElementById('x').style.backgroundColor = ''"},
         nullptr, false, white},
        {"a background class added", page + "<div id='x'></div>", {"document.getElementById('x').className = 'red'"},
         nullptr, false, gfx::Color::rgb255(255, 0, 0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(show(row.html));
        // The loop is drained after each script so that its change takes effect before the next
        // one. Run together, 'none' followed by '' could cancel out, and the undoing would not be
        // tested.
        for (const auto& script : row.scripts) {
            eval(script);
            fnd::RunLoop::main().runUntilIdle();
        }
        if (row.text) EXPECT_EQ(shows(row.text), row.shown);
        if (row.colour) EXPECT_TRUE(closeTo(renderToImage(*web, 1).colorAt(10, 10), *row.colour));
    }
    // A removed attribute must be gone and not merely emptied: getAttribute then gives null, which
    // reads as "null" when joined to a string, whereas an empty attribute would add nothing.
    ASSERT_TRUE(show("<p id='x' class='a' style='color:red'>1</p>"));
    EXPECT_EQ(eval("var x = document.getElementById('x'); x.removeAttribute('style'); x.removeAttribute('class');"
                   "x.hasAttribute('style') + ' ' + x.hasAttribute('class') + ' ' + x.getAttribute('style')"),
              "false false null");
}

TEST_F(PageScriptTest, InsertBeforePutsTheElementBeforeItsReference) {
    ASSERT_TRUE(show("<div id='d'><p id='a'>甲</p><p id='b'>乙</p></div>"));
    // Step by step from 甲乙: 丙 goes before 乙, giving 甲丙乙; a null reference puts 丁 at the end,
    // giving 甲丙乙丁; then 乙, already a child, is moved to the front and not copied, giving 乙甲丙丁.
    EXPECT_EQ(eval("var d = document.getElementById('d'), x = document.createElement('p'); x.textContent = '丙';"
                   "d.insertBefore(x, document.getElementById('b')); var y = document.createElement('p');"
                   "y.textContent = '丁'; d.insertBefore(y, null); d.insertBefore(document.getElementById('b'), d.firstChild);"
                   "d.textContent"),
              "乙甲丙丁");
    // The text above came from the document; the runs come from the layout, which is given time to
    // follow before the order is compared again.
    fnd::RunLoop::main().runUntilIdle();
    std::vector<std::string> order;
    for (const auto& run : web->visibleTextRuns()) order.push_back(run.text);
    EXPECT_EQ(order, (std::vector<std::string>{"乙", "甲", "丙", "丁"}));
    // The body is the parent of the div and not its child, so it is no valid reference and the
    // call has to throw.
    EXPECT_EQ(eval("try { document.getElementById('d').insertBefore(document.createElement('p'), document.body); 'kept' }"
                   " catch (e) { 'refused' }"),
              "refused");
}

// Each row: the body's text size adjustment and a paragraph's line height; the line's height
// grows with the adjustment unless the page gave it in points.
TEST_F(PageScriptTest, TheBodysTextSizeAdjustmentScalesThePagesText) {
    // The bounds apply to the paragraph's height after the adjustment divided by its height
    // before.
    struct Row {
        const char* name;
        std::string lineHeight;
        std::string adjustment;
        double lowest;
        double highest;
    };
    // With lines of 1.5 the text of 20 pixels has lines of 30; at 120% it becomes 24 with lines of
    // 36, a ratio of 1.2. Normal lines depend on the font's own measures and get wider bounds. A
    // line height of 30px stays put. The last row asks for a thousandfold and is expected to end
    // near four times.
    const std::vector<Row> rows = {
        {"120 %, normal lines", "normal", "120%", 1.12, 1.3},
        {"120 %, lines of 1.5", "1.5", "120%", 1.15, 1.25},
        {"65 %, normal lines", "normal", "65%", 0.55, 0.75},
        {"120 %, lines in points", "30px", "120%", 1.0, 1.0},
        {"none", "normal", "none", 1.0, 1.0},
        {"beyond the largest", "1", "100000%", 3.9, 4.1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(show("<style>body{margin:0} p{margin:0;font-size:20px;line-height:" + row.lineHeight +
                         "}</style><p id='p'>一行</p>"));
        const double before = std::stod(eval("document.getElementById('p').offsetHeight"));
        // The height of the drawn text itself, kept to compare its growth with that of the
        // paragraph.
        const double textBefore = web->visibleTextRuns().front().frame.height();
        eval("document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust = '" + row.adjustment + "'");
        fnd::RunLoop::main().runUntilIdle();
        const double after = std::stod(eval("document.getElementById('p').offsetHeight"));
        // The small allowance takes up rounding in the division, which matters for the rows whose
        // two bounds are both 1.0.
        EXPECT_GE(after / before, row.lowest - 0.001);
        EXPECT_LE(after / before, row.highest + 0.001);
        // With normal lines the height of a line follows the font, so text and paragraph should
        // grow by about the same factor. With a line height set by the page the two need not
        // agree, and the check is left out.
        if (row.lineHeight == "normal") EXPECT_NEAR(web->visibleTextRuns().front().frame.height() / textBefore, after / before, 0.1);
    }
    // Taken away, the page's text is as before.
    ASSERT_TRUE(show("<style>body{margin:0} p{margin:0;font-size:20px}</style><p id='p'>一行</p>"));
    const std::string plain = eval("document.getElementById('p').offsetHeight");
    eval("document.body.style.webkitTextSizeAdjust = '150%'");
    // An empty value takes the property away, as with other styles, and must not leave the 150% in
    // force.
    eval("document.body.style.webkitTextSizeAdjust = ''");
    EXPECT_EQ(eval("document.getElementById('p').offsetHeight"), plain);
}

TEST_F(PageScriptTest, AJavascriptLinkRunsItsDecodedScriptAsThePagesOwn) {
    // Decoded, the link reads ran = '好'; percent = '50%'. In "50%%27" the first percent sign is
    // not followed by two hex digits and stays as it is, while the %27 after it becomes the
    // closing quote.
    ASSERT_TRUE(show("<a href='javascript:ran%20%3D%20%27%E5%A5%BD%27%3B%20percent%20%3D%20%2750%%27'>运行</a>"));
    std::vector<std::string> handled;
    // Set to see whether the link's script is offered to the app; it must not be, since it belongs
    // to the page.
    web->setScriptHandler([&](WebView&, const std::string& script) -> std::optional<std::string> {
        handled.push_back(script);
        return std::nullopt;
    });
    // Taken before the tap, so that a script added to the app's own list by the link would show as
    // a difference.
    const auto before = web->injectedScripts();
    const auto runs = web->visibleTextRuns();
    ASSERT_FALSE(runs.empty());
    // The link's text is the first run on the page, so its centre is sure to hit the link.
    web->tapPageAt(runs.front().frame.center());
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(web->injectedScripts(), before);
    // The handler refers to the local list, which goes away before the fixture's view does, so it
    // is taken off here. The line below then reads the variables from the page itself.
    web->setScriptHandler(nullptr);
    EXPECT_EQ(eval("ran + ' ' + percent"), "好 50%");
}

// A page that nests script-made markup deeper than the limit is drawn up to the limit.
TEST_F(PageScriptTest, ScriptMadeNestingIsCutAtTheLimit) {
    // The markup has 5 times 200000 characters and two more, 1000002 in all. That is less than the
    // 1048579 characters refused as too much markup in BadScriptsAreStoppedAndThePageKept, so here
    // it is the depth that meets a limit.
    ASSERT_TRUE(show("<p>还在</p><script>document.body.innerHTML = '<div>'.repeat(200000) + '深处';</script>"));
    // The text sits inside the innermost block, so it must be kept even though the blocks around
    // it are cut.
    EXPECT_TRUE(shows("深处"));
    EXPECT_FALSE(renderToImage(*web, 1).isNull());
    // Follows the first children from the body down to the end, counting the text node as a step
    // too.
    EXPECT_EQ(eval("var d = document.body, n = 0; while (d.firstChild) { d = d.firstChild; n++; } n < 512"), "true");
}

// After a script of the page ran past its time, the page's timers are cancelled and none of its
// scripts run again, its javascript: links neither (one line says so); what the app evaluates
// still runs. The scripts are timed by the step clock: on the system's clock a loaded machine
// took the page's own short scripts past the limit too.
TEST_F(PageScriptTest, APageStoppedForTimeRunsNoMoreScripts) {
    web->setScriptClock(std::make_shared<qvtest::StepClock>(kScriptStep));
    ASSERT_TRUE(show("<p id='i'><a href='javascript:ticks=ticks+1000'>还在</a></p><script>var ticks = 0;"
                     "setInterval(function () { ticks++; }, 150); setInterval(function () { for (;;) {} }, 400);"
                     "document.getElementById('i').addEventListener('click', function () { ticks += 100; });</script>"));
    ::testing::internal::CaptureStderr();
    // The counter turns at 150 and 300 ms. At 400 ms the endless timer runs and is stopped, so the
    // turn due at 450 ms no longer comes and ticks stays at 2.
    fnd::RunLoop::main().advance(1.0);
    const auto runs = web->visibleTextRuns();
    ASSERT_FALSE(runs.empty());
    // The tap would add 100 through the paragraph's listener and 1000 through the link, so the
    // final value tells which of them had run.
    web->tapPageAt(runs.front().frame.center());
    // Another second, in which a timer that was not cancelled would turn again and a second
    // message would be logged.
    fnd::RunLoop::main().advance(1.0);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("was stopped"), std::string::npos) << log;
    EXPECT_EQ(eval("ticks"), "2");
}

// The engine's own set-up (its DOM script and the page's first restyle) is not the page's time:
// here its clock readings come two seconds apart, as on a loaded machine, and the page's scripts
// still run.
TEST_F(PageScriptTest, ASlowSetUpOfTheEngineDoesNotStopThePage) {
    // Counts the clock's readings so that the delays fall on the early ones, before the page's own
    // script.
    int readings = 0;
    web->setScriptClock(std::make_shared<qvtest::StepClock>(kScriptStep, [&] {
        ++readings;
        // Readings 2 to 4 each cost 2 s extra, 6 s together, while the page's scripts may take 1
        // s. If these readings counted as the page's time, its script would be stopped.
        return readings >= 2 && readings <= 4 ? 2.0 : 0.0;
    }));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(show("<p>还在</p><script>var ran = typeof navigator;</script>"));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("was stopped"), std::string::npos) << log;
    EXPECT_EQ(eval("ran"), "object");
    // The clock refers to the local count of readings, so it has to leave the view before the test
    // ends; the fixture's view lives longer.
    web->setScriptClock(nullptr);
}

namespace {

// The colour a paragraph of the page is styled with ("" when none, or no page).
std::string paragraphColour(const WebView& web) {
    const auto* page = web.page();
    const auto root = page && page->document() ? page->document()->root() : nullptr;
    const auto paragraph = root ? root->select_one("p") : nullptr;
    const char* colour = paragraph ? paragraph->get_style_property("color", true, "") : nullptr;
    return colour ? colour : "";
}

}  // namespace

// Each row: a page whose timer keeps the main thread busy for a while (measured on the step
// clock, which here charges 50 ms for each restyle of the page's paragraph), and how many turns
// it had after some seconds ("" when not looked at). A page whose scripts and restyles took more
// than half of the main thread over 5 s is stopped for good (one line says so; its timer turns
// no more); what the app evaluates still runs.
TEST_F(PageScriptTest, APageKeepingTheMainThreadBusyIsStoppedForGood) {
    struct Row {
        const char* name;
        // The arguments of setInterval as text, the function and its interval, put into the page
        // as they stand.
        std::string timer;
        double seconds;
        std::string turns;
        bool stopped;
    };
    // Half of 5 s is 2.5 s. Three turns of 0.9 s make 2.7 s and pass it, while two make 1.8 s and
    // do not, hence 3 turns. Busy for 0.4 s and idle for 0.5 s is a share of about 44%. In the
    // last row 20 restyles of 50 ms come to about 1 s.
    const std::vector<Row> rows = {
        {"busy 0.9 s of every second", "function () { turns++; var t = Date.now(); while (Date.now() - t < 900) {} }, 0",
         10.0, "3", true},
        {"busy 0.4 s, then idle 0.5 s",
         "function () { turns++; var t = Date.now(); while (Date.now() - t < 400) {} }, 500", 10.0, "20", false},
        {"a class on the body toggled every 4 ms",
         "function () { turns++; document.body.className = document.body.className ? '' : 'on'; }, 0", 10.0, "",
         true},
        {"a class on the body toggled every 100 ms",
         "function () { turns++; document.body.className = document.body.className ? '' : 'on'; }, 100", 2.0, "20",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Remembers the colour across the clock's readings. It is declared anew for each row, so
        // the first reading of a row has nothing to compare with and is not charged.
        std::optional<std::string> seen;
        web->setScriptClock(std::make_shared<qvtest::StepClock>(kScriptStep, [&] {
            // The clock recognises a restyle by its effect: toggling the body's class switches the
            // paragraph between red and its usual colour, so a changed colour means that a restyle
            // has happened since the last reading.
            const std::string colour = paragraphColour(*web);
            const bool restyled = seen && *seen != colour;
            seen = colour;
            return restyled ? 0.05 : 0.0;
        }));
        ASSERT_TRUE(show("<style>.on p { color: #ff0000 }</style><p>还在</p><script>var turns = 0; setInterval(" +
                         row.timer + ");</script>"));
        ::testing::internal::CaptureStderr();
        fnd::RunLoop::main().advance(row.seconds);
        const std::string log = ::testing::internal::GetCapturedStderr();
        // Read after the log was taken, so that nothing the evaluation might write is counted with
        // the page's lines.
        const std::string turns = eval("turns");
        if (!row.turns.empty()) EXPECT_EQ(turns, row.turns);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), row.stopped ? 1 : 0) << log;
        EXPECT_EQ(log.find("more than 50% of the main thread over 5 s") != std::string::npos, row.stopped) << log;
        // A stopped timer must stay stopped: after another second the count has to be the same.
        if (row.stopped) {
            fnd::RunLoop::main().advance(1.0);
            EXPECT_EQ(eval("turns"), turns);
        }
        EXPECT_EQ(eval("1 + 1"), "2");
        // The clock refers to this row's local colour and must be gone before that is. The plain
        // page loaded next replaces the one with the timer, which would otherwise go on turning.
        web->setScriptClock(nullptr);
        ASSERT_TRUE(show("<p>下一页</p>"));
    }
}

// Each row: a page whose timer changes a paragraph's text, and whether its scripts are stopped
// after 10 s. The layout each change calls for runs on a later turn of the main loop, outside
// the script; it counts in the page's share of the main thread all the same. The step clock
// charges each layout 0.3 s (at its first reading after the page's height changed).
TEST_F(PageScriptTest, LayoutsThatAPagesChangesCallForCountInItsShare) {
    struct Row {
        const char* name;
        int interval;
        bool stopped;
    };
    // A layout of 0.3 s for each 100 ms is far above half of the time; one for each second is
    // about 30%.
    const std::vector<Row> rows = {
        {"a layout of 0.3 s every 100 ms", 100, true},
        {"a layout of 0.3 s every second", 1000, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<double> seenHeight;
        web->setScriptClock(std::make_shared<qvtest::StepClock>(kScriptStep, [&] {
            // With no page the height is taken as 0. The clock cannot see a layout itself, so it
            // takes a changed height for one.
            const double height = web->page() ? web->page()->size().height : 0;
            const bool laidOut = seenHeight && *seenHeight != height;
            seenHeight = height;
            return laidOut ? 0.3 : 0.0;
        }));
        // Odd turns put in 99 copies of a long text, which wraps over many lines, and even turns
        // put back one short word. The height thus changes with each layout, which is what the
        // clock needs in order to charge it.
        ASSERT_TRUE(show("<p id='p'>短</p><script>var turns = 0; setInterval(function () { turns++;"
                         "document.getElementById('p').textContent = turns % 2 ? new Array(100).join('很长的文字 ') : '短';"
                         "}, " + std::to_string(row.interval) + ");</script>"));
        ::testing::internal::CaptureStderr();
        fnd::RunLoop::main().advance(10.0);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("more than 50% of the main thread over 5 s") != std::string::npos, row.stopped) << log;
        // Shows that the timer did run in both rows. It fits the stopped row too: at 0.3 s each it
        // takes about nine layouts to pass 2.5 s.
        EXPECT_GT(std::stoi(eval("turns")), 5);
        // As the clock refers to this row's local height, it is removed before the row ends, and
        // the next load does away with the timer.
        web->setScriptClock(nullptr);
        ASSERT_TRUE(show("<p>下一页</p>"));
    }
}

// new Image() goes through the page's picture loader: one download shared with the page's
// pictures, and `load` only when the bytes are a picture.
TEST_F(PageScriptTest, ScriptPicturesShareThePagesDownloadsAndLoadOnlyPictures) {
    // Answers with a good reply that is no picture, so the error event must come from the bytes
    // and not from a failed request.
    server.route("GET", "/page.txt", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("不是图片"); });
    // The probe sets both handlers before the address, so an answer that comes at once is not
    // missed.
    ASSERT_TRUE(show("<img src='pic.png'><script>var seen = [];"
                     "function probe(src) { var i = new Image(); i.onload = function () { seen.push('load ' + src); };"
                     " i.onerror = function () { seen.push('error ' + src); }; i.src = src; }"
                     "probe('pic.png'); probe('page.txt');</script>"));
    ASSERT_TRUE(qvtest::runUntil([&] { return eval("seen.length") == "2"; }));
    // The two events may come in either order, so the list is sorted before it is compared.
    EXPECT_EQ(eval("seen.sort().join()"), "error page.txt,load pic.png");
    std::size_t pictureRequests = 0;
    // Both the page's img and the script ask for this picture, so a second request would mean that
    // they did not share the download.
    for (const auto& request : server.requests()) pictureRequests += request.path == "/pic.png" ? 1 : 0;
    EXPECT_EQ(pictureRequests, 1u);
}

// A page's pictures together stay within its pixel budget: three pictures of the largest size
// fill it and are shown; a picture after them, however small, is not decoded.
TEST_F(PageScriptTest, PicturesPastThePagesPixelBudgetAreNotDecoded) {
    // One such picture has 4096 times 4096, or 16777216, pixels; the three together have 50331648.
    const std::string large = redSquarePng(gfx::Color::rgb255(0, 0, 255), {4096, 4096});
    for (const char* path : {"/large-1.png", "/large-2.png", "/large-3.png"}) {
        // The bytes are copied into each handler because the server lives longer than this local
        // string.
        server.route("GET", path, [large](const qvtest::ReceivedRequest&) {
            auto r = qvtest::Reply::text(large);
            r.contentType = "image/png";
            return r;
        });
    }
    ASSERT_TRUE(show("<img src='large-1.png'><img src='large-2.png'><img src='large-3.png'><script>var seen = [];"
                     "function probe(src) { var i = new Image(); i.onload = function () { seen.push('load ' + src); };"
                     " i.onerror = function () { seen.push('error ' + src); }; i.src = src; }</script>"));
    // The three large pictures must have used up the budget before the small one is asked for.
    // Probed earlier, the small one could be decoded first and the result would depend on the
    // order of arrival.
    ASSERT_TRUE(qvtest::runUntil([&] { return web->page()->pendingPictureCount() == 0; }));
    eval("['large-1.png', 'large-2.png', 'large-3.png', 'pic.png'].forEach(probe)");
    ASSERT_TRUE(qvtest::runUntil([&] { return eval("seen.length") == "4"; }));
    // The large pictures still report load when asked for again, while the one of 20 by 20, a mere
    // 400 pixels, is turned away.
    EXPECT_EQ(eval("seen.sort().join()"), "error pic.png,load large-1.png,load large-2.png,load large-3.png");
}

// A script's source is loaded up to the limit: one of exactly the limit runs, one a byte longer
// does not, and the page's other scripts run all the same.
TEST_F(PageScriptTest, ScriptSourcesPastTheLimitAreNotRun) {
    // Pads a statement to an exact size. The two slashes turn the padding into a comment, so the
    // length changes and the meaning does not. The size must be at least that of the statement
    // with the slashes, or resize would cut into them.
    const auto sourceOfSize = [](const std::string& statement, std::size_t size) {
        std::string text = statement + "//";
        text.resize(size, ' ');
        return text;
    };
    const std::size_t limit = script::ScriptHost::kMaximumScriptBytes;
    const std::string atLimit = sourceOfSize("var atLimit = 1;", limit);
    const std::string pastLimit = sourceOfSize("var pastLimit = 1;", limit + 1);
    server.route("GET", "/at-limit.js", [atLimit](const qvtest::ReceivedRequest&) { return qvtest::Reply::text(atLimit); });
    server.route("GET", "/past-limit.js", [pastLimit](const qvtest::ReceivedRequest&) { return qvtest::Reply::text(pastLimit); });
    ASSERT_TRUE(show("<script src='at-limit.js'></script><script src='past-limit.js'></script><script>var after = 1;</script>"));
    // typeof gives "undefined" for a name that was never declared instead of throwing, so all
    // three can be read in one go. The last one shows that the page went on after the refused
    // source.
    EXPECT_EQ(eval("typeof atLimit + ' ' + typeof pastLimit + ' ' + typeof after"), "number undefined number");
}

// Only the page's first <base href> counts, and a script's source resolves against the base in
// force where the script stands.
TEST_F(PageScriptTest, TheFirstBaseCountsFromWhereItStands) {
    // Each script is served at the one path where it should be looked for: own.js at the root,
    // since it stands before the base, and after.js under the first base.
    server.route("GET", "/own.js", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("var own = 1;"); });
    server.route("GET", "/first/after.js", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("var after = 1;"); });
    ASSERT_TRUE(show("<script src='own.js'></script><base href='/first/'><base href='http://elsewhere.test/'>"
                     "<script src='after.js'></script><img src='pic.png'>"));
    // A script that was looked for elsewhere would leave its variable undeclared, the sum would
    // throw and the answer would not be 2.
    EXPECT_EQ(eval("own + after"), "2");
    ASSERT_TRUE(qvtest::runUntil([&] { return server.lastRequest("/first/pic.png").has_value(); }));
}

// A picture or link written before the first base resolves against the page's own address, one
// written after it against the base.
TEST_F(PageScriptTest, PicturesAndLinksResolveAgainstTheBaseInForceWhereTheyStand) {
    for (const char* path : {"/before.png", "/first/after.png", "/first/inside.png"})
        server.route("GET", path, [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text(redSquarePng(gfx::Color::rgb255(255, 0, 0), {20, 20})); });
    // The links contain "refuse" so that clicking them leaves the page in place for the next row.
    // One picture has its address without quotes, which must be resolved like the others.
    ASSERT_TRUE(show("<img src='before.png'><a id='early' href='refuse-early.html'>前</a><a id='top' href='#top'>顶</a>"
                     "<base href='/first/'><base href='/second/'>"
                     "<img src='after.png'><a id='late' href='refuse-late.html'>后</a><p><img src=inside.png></p>"));
    const std::string base = server.url("/");
    struct Row {
        const char* name;
        std::string script;  // empty: only the picture request is looked for
        // Read in one of three ways: as a path the server was asked for when there is no script,
        // as the script's answer when it begins with '#', and otherwise as the recorder's first
        // entry.
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"a picture before the base", "", "/before.png"},
        {"a picture after the base", "", "/first/after.png"},
        {"an unquoted picture after the base", "", "/first/inside.png"},
        {"a link before the base", "document.getElementById('early').click()", "0 " + base + "refuse-early.html"},
        {"a link after the base", "document.getElementById('late').click()", "0 " + base + "first/refuse-late.html"},
        {"a fragment before the base stays as written", "document.getElementById('top').getAttribute('href')", "#top"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.script.empty()) {
            EXPECT_TRUE(qvtest::runUntil([&] { return server.lastRequest(row.expected).has_value(); }));
            continue;
        }
        recorder->asked.clear();
        const std::string answer = eval(row.script);
        if (row.expected.front() == '#') {
            EXPECT_EQ(answer, row.expected);
            continue;
        }
        ASSERT_TRUE(qvtest::runUntil([&] { return !recorder->asked.empty(); }));
        EXPECT_EQ(recorder->asked.front(), row.expected);
        fnd::RunLoop::main().runUntilIdle();
    }
    // Checked last, when the right requests have already arrived: the early picture must not have
    // been looked for under the base, nor the later one under the second base.
    EXPECT_FALSE(server.lastRequest("/first/before.png").has_value());
    EXPECT_FALSE(server.lastRequest("/second/after.png").has_value());
}

// Lets go of the test's reference to the view from within the view's own callback, the earliest
// moment at which an owner may do so.
class DroppingDelegate : public WebViewDelegate {
public:
    // Points to the owner's pointer and does not own anything; it must be set before a page is
    // loaded, because the callback uses it without a test.
    std::shared_ptr<WebView>* held = nullptr;
    bool finished = false;
    void webViewDidFinishLoad(WebView&) override {
        // Noted before the view is let go, so that nothing remains to be done once the view may be
        // gone.
        finished = true;
        held->reset();
    }
};

// The page's owner may let its web view go as soon as the page finished: the script engine
// then outlives the page for a moment, and must not keep the page's document.
TEST_F(PageScriptTest, AWebViewDroppedWhenItsPageFinishedLeavesNothingBehind) {
    // Also held by this local pointer, so the delegate and its flag outlive the view and can be
    // read after the drop.
    auto delegate = std::make_shared<DroppingDelegate>();
    delegate->held = &web;
    web->setDelegate(delegate);
    web->loadHTMLString("<p>正文</p><script src='helper.js'></script><script>document.body.appendChild(document.createElement('b'));</script>",
                        fnd::Url::parse(server.url("/page.html")));
    // Waits for the delegate's own flag. show() would not do here, as it watches the recorder,
    // which is no longer the view's delegate.
    ASSERT_TRUE(qvtest::runUntil([&] { return delegate->finished; }));
    // Runs what was still queued when the view was dropped, so that work which relied on the view
    // or its page would come up within this test.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(web, nullptr);
}
