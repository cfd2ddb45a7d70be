// The match report and the news body: the report's head, the body's rewrite, the text size,
// the picture menu and the item content model.
#include "PictureChannel/ImageManger.h"
#include "core/AppConfig.h"
#include "match/NewsBodyHTML.h"
#include "match/QVChannelItem.h"
#include "match/QVNeiyeModule.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/Image.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/web/WebView.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/match/DetailPageFixture.h"
#include "ui/PopupMenuView.h"

#include <fstream>
#include <sstream>

using detailtest::DetailPageTest;
using detailtest::toastText;

namespace {

// Returns the text stored under the fixture folder for a case. A file that can't be opened gives
// an empty text, so a missing golden shows up as a mismatch in the caller and not as an error
// here.
std::string golden(const std::string& name, const std::string& actual) {
    const auto path = qvtest::fixturePath("match/" + name);
    // QV_WRITE_GOLDEN=1 writes the texts anew (look at the diff before committing them).
    if (std::getenv("QV_WRITE_GOLDEN")) std::ofstream(path) << actual;
    // The writing stream above is a temporary, closed at the end of its statement, so in write
    // mode this reads back the complete new text and the caller's comparison holds.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches depth first, the given view itself before its subviews, and returns the first button
// whose current title is exactly equal, or null when there is none. The view must not be null, as
// its subviews are read without a check.
std::shared_ptr<ui::Button> findButtonTitled(const std::shared_ptr<ui::View>& view, const std::string& title) {
    if (const auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->currentTitle() == title) {
        return button;
    }
    for (const auto& child : view->subviews()) {
        if (auto found = findButtonTitled(child, title)) return found;
    }
    return nullptr;
}

// The two pictures differ on purpose: the first has a style before its source and double quotes,
// the second begins with its source in single quotes. The tests below rely on both forms, and on
// the names r1 and r2.
constexpr const char* kBody = "<p>上半场</p><img style=\"width:100%\" src=\"http://img.qvcdn.quorvex.test/r1.jpg\" alt=\"a\">"
                              "<p>下半场</p><img src='http://img.qvcdn.quorvex.test/r2.jpg'/>";

}  // namespace

TEST(NewsBodyHTML, RewritesAsTheGoldenTexts) {
    const struct {
        const char* file;
        bool havePicture, night, wifi, showPictures;
    } cases[] = {
        {"news-body-no-pictures.html", false, false, false, false},
        {"news-body-day.html", true, false, true, false},
        {"news-body-night.html", true, true, false, true},
    };
    // The flags go to the rewrite in the order of the struct's fields. The same rewritten text is
    // also handed to golden, which needs it only in write mode.
    for (const auto& c : cases) {
        const std::string html = news_body_html::rewritten(kBody, c.havePicture, c.night, c.wifi, c.showPictures);
        EXPECT_EQ(html, golden(c.file, html)) << c.file;
    }
    // Pictures off: a picture tag that begins with its source stays a picture.
    const std::string off = news_body_html::rewritten(kBody, false, false, false, false);
    // The second picture is kept whole by the next check, so this mark stands for the first one,
    // whose style comes before its source.
    EXPECT_TRUE(fnd::contains(off, "<iii"));
    EXPECT_TRUE(fnd::contains(off, "<img src='http://img.qvcdn.quorvex.test/r2.jpg'/>"));
    // Pictures on: every picture waits behind the placeholder.
    const std::string on = news_body_html::rewritten(kBody, true, false, false, false);
    // The space before src matters: a data-src attribute has a hyphen there, so the addresses
    // moved into data-src don't trip this check.
    EXPECT_FALSE(fnd::contains(on, " src=\"http://img"));
    // The second picture had its source in single quotes, yet its data-src comes out in double
    // quotes like the first.
    EXPECT_TRUE(fnd::contains(on, "data-src=\"http://img.qvcdn.quorvex.test/r2.jpg\""));
    // The 0 goes with the wifi argument, passed as false in this call.
    EXPECT_TRUE(fnd::contains(on, "function getNetType(){return 0;}"));
}

// Loads three replies into one page, from the least usable to the complete one. The web view has
// to stay unmade through the first two, so the order matters: after the full report there would be
// one already.
TEST_F(DetailPageTest, TheReportShowsItsHeadAndBody) {
    const std::string year = fnd::formatDate(fnd::Date::now(), "yyyy");
    // The page is asked for "/zhanbao/77.htm" and the request arrives with "/news/ios/json" in
    // front, so the routes carry the longer path.
    serveJson("/news/ios/json/zhanbao/77.htm", {{"title", "青山联逆转"}, {"match_title", "战报：青山联2比1"},
                                                {"createtime", year + "-12-13 21:50"}, {"match_time", "19:30"},
                                                {"from_name", "青山日报"}, {"content", kBody}});
    serveJson("/news/ios/json/zhanbao/empty.htm", {{"title", "空战报"}, {"createtime", "2001-01-02 10:00"}, {"content", ""}});
    // An array in place of an object: valid JSON, but with no fields to read.
    serveJson("/news/ios/json/zhanbao/list.htm", fnd::Json::array({1, 2}));

    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
    window->addSubview(page->view());
    page->requestNeiyeZhanbaoWithURL("/zhanbao/list.htm");
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_FALSE(page->webViewNews);

    page->requestNeiyeZhanbaoWithURL("/zhanbao/empty.htm");
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // The title is taken over even though the empty content brings no web view.
    EXPECT_EQ(page->stitle, "空战报");
    EXPECT_FALSE(page->webViewNews);

    // Emptied so that the date checked below comes from the next load, not from the 2001 time of
    // the empty report.
    page->matchFormatDate.clear();
    page->requestNeiyeZhanbaoWithURL("/zhanbao/77.htm");
    ASSERT_TRUE(qvtest::runUntil([&] { return page->webViewNews && !page->webViewNews->pageContent().empty(); }));
    EXPECT_EQ(page->stitle, "青山联逆转");
    EXPECT_EQ(page->neiyeHeadTitle, "战报：青山联2比1");
    // Only the day of the creation time is kept: "-12-13 21:50" after the year becomes "-12-13".
    EXPECT_EQ(page->matchFormatDate, year + "-12-13");
    // The body starts 50 points below the title.
    EXPECT_GT(page->webViewNews->frame().origin.y, 70);
    EXPECT_TRUE(fnd::contains(page->webViewNews->pageContent(), "data-src=\"http://img.qvcdn.quorvex.test/r1.jpg\""));
    EXPECT_FALSE(page->webViewNews->scrollView()->isScrollEnabled());
    fnd::RunLoop::main().advance(1);
}

TEST_F(DetailPageTest, TheTextSizeGrowsByTenAndTheBodyIsMeasuredAgain) {
    // The step is added to this stored size, so the start is fixed here: 100 + 10 gives the
    // 110.000000% expected below, whatever an earlier test left in the defaults.
    fnd::UserDefaults::standard().setFloat(100, "GetWebFontSizeConstants");
    serveJson("/news/ios/json/zhanbao/77.htm", {{"title", "新闻"}, {"createtime", "2001-01-02 10:00"}, {"content", "<p>正文</p>"}});
    auto page = loadedPage(QVDetailViewController::kNews, "/news/2026/12-1-2.htm");
    window->addSubview(page->view());
    page->requestNeiyeZhanbaoWithURL("/zhanbao/77.htm");
    ASSERT_TRUE(qvtest::runUntil([&] { return page->webViewNews && !page->webViewNews->pageContent().empty(); }));
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // Opens the menu whose popView is searched next; the button is then handed straight to its
    // click method, without a simulated touch.
    page->rightMenu();
    const auto grow = findButtonTitled(page->popView, "加大");
    ASSERT_TRUE(grow);
    page->popView->itemBtnClick(grow);
    const auto& scripts = page->webViewNews->injectedScripts();
    ASSERT_FALSE(scripts.empty());
    EXPECT_EQ(scripts.back(), "document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '110.000000%'");
    // Read right after the click, before the run loop moves on: the frame is down to 10 points
    // while the new measure is still to come.
    EXPECT_EQ(page->webViewNews->frame().size.height, 10);
    fnd::RunLoop::main().advance(1);
}

TEST_F(DetailPageTest, TheLongPressMenuSavesLoadedPicturesOnly) {
    serveJson("/news/ios/json/zhanbao/77.htm", {{"title", "新闻"}, {"createtime", "2001-01-02 10:00"}, {"content", kBody}});
    auto page = loadedPage(QVDetailViewController::kNews, "/news/2026/12-1-2.htm");
    window->addSubview(page->view());
    page->requestNeiyeZhanbaoWithURL("/zhanbao/77.htm");
    ASSERT_TRUE(qvtest::runUntil([&] { return page->webViewNews && !page->webViewNews->pageContent().empty(); }));
    std::string source = "file:///app/newsPlacehold1@2x.png";
    // Stands in for the page's scripts. The source is captured by reference, so assigning to it
    // later changes the picture under the finger without a new handler; scripts not known here get
    // no answer.
    page->webViewNews->setScriptHandler([&source](ui::WebView&, const std::string& script) -> std::optional<std::string> {
        if (fnd::hasPrefix(script, "MyAppGetHTMLElementsAtPoint(")) return ",IMG,P,BODY,HTML,";
        if (fnd::hasPrefix(script, "document.elementFromPoint(")) return source;
        return std::nullopt;
    });
    // The picture's source is still the local placeholder, so the long press ends in a toast and
    // no sheet opens.
    page->openContextualMenuAt({30, 40});
    EXPECT_EQ(toastText(*page->view()), "图片未加载完成");
    EXPECT_FALSE(ui::ActionSheet::topSheet());
    // A real JPEG made in memory, kept as a string so that the served and the saved bytes can be
    // compared.
    const auto jpeg = gfx::Image::filled(gfx::Color::red(), gfx::Size{4, 4}).jpegData(0.9);
    const std::string served(jpeg.begin(), jpeg.end());
    // The bytes are copied into the handler, because the server belongs to the fixture and
    // outlives this local.
    server.route("GET", "/r1.jpg", [served](const auto&) { return qvtest::Reply{200, served, "image/jpeg"}; });
    // The body's picture host, placed on the test server: a host of the web, which a picture the
    // body names may reach.
    const ScopedEnvironment placed("QUORVEX_CONNECT_TO",
                                   "img.qvcdn.quorvex.test:80:127.0.0.1:" + std::to_string(server.port()));
    // From here the handler answers with a web address, which counts as a loaded picture, and the
    // same long press opens the sheet.
    source = "http://img.qvcdn.quorvex.test/r1.jpg";
    page->openContextualMenuAt({30, 40});
    const auto sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->tapButtonWithTitle("保存图片"));
    // The file takes the last part of the picture's address as its name.
    const auto saved = fnd::AppFolders::documents() / "imgAlbum" / "r1.jpg";
    ASSERT_TRUE(qvtest::runUntil([&] { return !ImageManger::sharedManager().isDowning(); }));
    const auto bytes = fnd::FileSystem::readFile(saved);
    ASSERT_TRUE(bytes);
    // Compared inside EXPECT_TRUE so that a failure prints the message and not two runs of binary
    // data.
    EXPECT_TRUE(std::string(bytes->begin(), bytes->end()) == served) << "the served bytes, unchanged";
    fnd::RunLoop::main().advance(5);
}

// Builds the model from an item with deliberately mixed types: a number where a text is expected,
// a bare string among the channels and a null name.
TEST(QVNeiyeModule, ReadsTheItemAndKeepsItsBodyOnTheAppsOwnScript) {
    const auto module = BaseObject::create<QVNeiyeModule>(fnd::Json{
        {"title", "青山联 vs 白河队"}, {"labels", "足球"}, {"match_time", "19:30"}, {"saishiid", 7}, {"shoufa", "<p>阵</p>"},
        {"zhanbao", "<p>报</p>"}, {"link", {{{"name", "a"}}}}, {"content", kBody},
        {"channel", {{{"name", "一台"}, {"url", "http://live.example.quorvex.test/1"}}, "不是频道", {{"name", nullptr}}}}});
    EXPECT_EQ(module->infoTitle, "青山联 vs 白河队");
    EXPECT_EQ(module->infoLabels, "足球");
    EXPECT_EQ(module->infoSaishiid, "") << "numbers are not texts";
    // The background style is put in front of the text, which itself stays unchanged; the report
    // below gets the same.
    EXPECT_EQ(module->infoShoufa, "<style>*{background:#f9f9f9}</style><p>阵</p>");
    EXPECT_EQ(module->infoZhanbao, "<style>*{background:#f9f9f9}</style><p>报</p>");
    EXPECT_EQ(module->infoLink.size(), 1u);
    // Of three entries the bare string is dropped, while the object with a null name stays and
    // reads as an empty name, which leaves two.
    ASSERT_EQ(module->infoChannel.size(), 2u);
    EXPECT_EQ(module->infoChannel[0]->infoName, "一台");
    EXPECT_EQ(module->infoChannel[1]->infoName, "");
    // The script is named without a host, so it is looked up beside the page and not fetched from
    // a site.
    EXPECT_TRUE(fnd::contains(module->infoContent, "<script src=\"jquery_news.js\""));
    EXPECT_FALSE(fnd::contains(module->infoContent, "http://www.") || fnd::contains(module->infoContent, "jquery.min"));
    // The placeholder takes the src, the real address waits in data-src, and the width of 100%
    // gives way to a maximum of 90%.
    EXPECT_TRUE(fnd::contains(module->infoContent, "src=\"imageClick@2x.png\" data-src=\"http://img.qvcdn.quorvex.test/r1.jpg\" "
                                                   "style=\"max-width:90%;\""));
}
