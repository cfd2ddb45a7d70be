// Link clicks on the inside page: choosing and classifying a signal link, the signal service's
// form, and playing its answer by type.
#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "core/SchemeItem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/UrlInterception.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/kits/TVPlayerKit.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "tests/match/DetailPageFixture.h"
#include "tests/video/tv/TvTestSupport.h"
#include "ui/QVLabel.h"
#include "video/CustomPlayerController.h"
#include "video/QVHTTPFilterHelper.h"
#include "video/VideoPlayerVController.h"
#include "web/SubWebViewController.h"
#include "web/WebViewController.h"

using detailtest::DetailPageTest;
using detailtest::toastText;

namespace {

// The tag is the index of the link in listLinkArr, which is how a tap finds its link.
std::shared_ptr<ui::Button> buttonWithTag(long tag) {
    auto button = ui::Button::create();
    button->setTag(tag);
    return button;
}

// Outcomes are read from three places: the navigation stack for pushed pages, its presented
// controller for players, and the application's list of opened addresses for anything that leaves
// the app.
class DetailLinkClicksTest : public DetailPageTest {
protected:
    std::shared_ptr<QVDetailViewController> pageInNavigation() {
        auto page = loadedPage(QVDetailViewController::kVideo, "/tiyu/v/1.htm");
        // The title is set because the web player takes it over as its fileName.
        page->stitle = "集锦一";
        nav = ui::NavigationController::create(page);
        window->setRootViewController(nav);
        return page;
    }
    // The presented player of a kind, none when another or nothing is presented.
    template <class Player>
    std::shared_ptr<Player> presented() {
        // The cast gives null both when nothing is presented and when another kind of player is,
        // so one check covers either case.
        return std::dynamic_pointer_cast<Player>(nav->presentedViewController());
    }
    // The web player is presented inside a navigation controller of its own, so it is reached
    // through that controller's top page and not directly.
    std::shared_ptr<WebViewController> presentedWebPlayer() {
        const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
        return navigation ? std::dynamic_pointer_cast<WebViewController>(navigation->topViewController()) : nullptr;
    }
    // Counts over the whole test, so callers compare it with a count from before the tap.
    std::size_t signalRequests() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == "/pindao/getData4Ios.php";
        return count;
    }
    std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace

TEST_F(DetailLinkClicksTest, LinksAreClassifiedByTheirRulesInOrder) {
    AppConfig::sharedManager().urlPhp = "php";
    // Allows the play filter to start, which the type and rule count checks further down rely on.
    QVHTTPFilterHelper::sharedInstance().setCanStart(true);
    // The answer is an empty JSON string, which gives nothing to play. The service row can
    // therefore end with the request itself.
    server.route("POST", "/pindao/getData4Ios.php", [](const auto&) { return qvtest::Reply::json("\"\""); });
    // The first two rows each fit a later rule as well: the first name also contains 直播, and the
    // second address is on the site's own host. If the rules changed places, they would end with a
    // different outcome.
    const struct {
        const char* name;
        fnd::Json link;
        const char* outcome;
    } cases[] = {
        {"TV app before the name rule", {{"name", "文字直播"}, {"url", "cntvcbox://live/1"}}, "tv app"},
        {"name rule before own hosts", {{"name", "比分直播"}, {"url", "http://www.qv.quorvex.test/bifen/1.htm"}}, "pushed page"},
        {"own site", {{"name", "新闻"}, {"url", "http://news.qv.quorvex.test/a/1.htm"}}, "router"},
        {"outside link", {{"name", "高清", }, {"url", "http://live.example.quorvex.test/1"}}, "service"},
    };
    for (const auto& c : cases) {
        auto page = pageInNavigation();
        page->listLinkArr = fnd::Json::array({c.link});
        const std::size_t before = signalRequests();
        page->linkClickEvent(buttonWithTag(0), false);
        // The second argument of linkClickEvent sets the filter type: false gives "dianbo" here,
        // and true gives "quorvex" in the last tap of this test.
        EXPECT_EQ(QVHTTPFilterHelper::sharedInstance().type(), "dianbo") << c.name;
        const std::string outcome = c.outcome;
        if (outcome == "tv app") {
            const auto alert = ui::AlertView::topAlert();
            ASSERT_TRUE(alert) << c.name;
            EXPECT_EQ(alert->title(), "提醒");
            EXPECT_EQ(alert->message(), "需要安装相应的播放器才能播放,建议立即安装");
            // The alert is closed because topAlert looks across the whole app and would still find
            // it in a later case.
            alert->tapButtonAtIndex(0);
        } else if (outcome == "pushed page") {
            EXPECT_TRUE(std::dynamic_pointer_cast<SubWebViewController>(nav->topViewController())) << c.name;
        } else if (outcome == "router") {
            EXPECT_NE(nav->topViewController(), page) << c.name;
        } else {
            // The request is sent asynchronously, so the count is waited for here, while the other
            // outcomes are visible right after the tap.
            ASSERT_TRUE(qvtest::runUntil([&] { return signalRequests() == before + 1; })) << c.name;
        }
        if (outcome != "service") EXPECT_EQ(signalRequests(), before) << c.name;
        // The flag guards against a second push, so it is set only where a page was really pushed,
        // not for an alert or a pending request.
        EXPECT_EQ(page->isPushing, outcome != "tv app" && outcome != "service") << c.name;
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        // Lets transitions and delayed work of this case run out before the next page replaces the
        // root controller.
        fnd::RunLoop::main().advance(5);
    }
    // A registered TV app opens by its scheme.
    ui::Application::sharedApplication().registerURLSchemeForTesting("qvtvplayer");
    auto page = pageInNavigation();
    page->listLinkArr = fnd::Json::array({{{"name", "直播"}, {"url", "cntvcbox://live/1"}}});
    page->linkClickEvent(buttonWithTag(0), false);
    ASSERT_FALSE(ui::Application::sharedApplication().openedURLs().empty());
    // Only the bare scheme of the player app is opened; the path of the link is not passed on.
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(), "qvtvplayer://");
    // A tag past the end opens nothing; the play filter has started for each tap.
    // (The filter registers its rule from a work queue: earlier taps' rules are in place first.)
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    const std::size_t rules = fnd::UrlInterception::shared().ruleCount();
    // The list has one link, so tag 3 is out of range and must end in a toast instead of an array
    // access.
    page->linkClickEvent(buttonWithTag(3), true);
    EXPECT_EQ(toastText(*nav->view()), "信号链接有问题请重进再试！");
    EXPECT_EQ(QVHTTPFilterHelper::sharedInstance().type(), "quorvex");
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    // Exactly one more rule shows that the filter starts before the link is looked up, since this
    // tap found no link at all.
    EXPECT_EQ(fnd::UrlInterception::shared().ruleCount(), rules + 1);
    fnd::RunLoop::main().advance(5);
}

TEST_F(DetailLinkClicksTest, TheSignalServiceGetsTheRawFormAndItsStreamPlays) {
    AppConfig::sharedManager().urlPhp = "php";
    server.route("POST", "/pindao/getData4Ios.php", [](const auto&) {
        return qvtest::Reply::json(R"({"type": "stream", "url": "http://live.example.quorvex.test/a.m3u8"})");
    });
    auto page = pageInNavigation();
    page->neiyeLabels = "足球,青山&白河";
    // The name and the address contain &, = and ?, which would split the form into extra fields if
    // they were joined without escaping.
    page->listLinkArr = fnd::Json::array({{{"name", "高清 & 流畅"}, {"url", "http://live.example.quorvex.test/p?id=1&q=2"}}});
    page->linkClickEvent(buttonWithTag(0), false);
    // The answer arrives first and the player is presented after it, so the test waits for the
    // player and then reads the request that led there.
    ASSERT_TRUE(qvtest::runUntil([&] { return presented<VideoPlayerVController>() != nullptr; }));
    EXPECT_EQ(presented<VideoPlayerVController>()->videoURL, "http://live.example.quorvex.test/a.m3u8");
    const auto request = server.requests().back();
    // The address the user tapped travels as ourl, and the address of the page it was tapped on as
    // neiyeurl.
    EXPECT_EQ(request.param("ourl"), "http://live.example.quorvex.test/p?id=1&q=2");
    EXPECT_EQ(request.param("neiyeurl"), page->currentNeiyeURL());
    EXPECT_EQ(request.param("channel"), "appstore");
    EXPECT_EQ(request.param("signaltitle"), "高清 & 流畅");
    EXPECT_EQ(request.param("version"), appShortVersion());
    EXPECT_EQ(request.param("labels"), "足球,青山&白河");
    // The device value differs between machines, so only its presence is checked.
    EXPECT_FALSE(request.param("dev").empty());
}

TEST_F(DetailLinkClicksTest, AnswersPlayByTheirType) {
    // The page holds its address the way scripts often write it, with \/ for each slash. The
    // player must receive plain slashes.
    server.route("GET", "/live/page.htm", [](const auto&) {
        return qvtest::Reply::text("<script>var player = {src: 'http:\\/\\/cdn.example.quorvex.test\\/s.m3u8'};</script>");
    });
    // Against 4000 letters a with no c after them, the nested repeats of the pattern ((a+)+)+c can
    // be split in exponentially many ways, so a backtracking search needs a time limit to end.
    server.route("GET", "/live/long.htm", [](const auto&) { return qvtest::Reply::text(std::string(4000, 'a') + "b"); });
    auto& application = ui::Application::sharedApplication();
    // The "__" in an address stands for the server's origin, which is known only at run time. An
    // answer without an address falls back to the origin address, in the web player for match and
    // outside the app for link.
    const struct {
        const char* name;
        fnd::Json answer;
        const char* movie;    // the address the movie player plays
        const char* web;      // the web player's address
        const char* opened;   // an address opened outside the app
        const char* toast;
    } cases[] = {
        {"auto", {{"type", "auto"}, {"url", "https://play.example.quorvex.test/1"}}, "", "https://play.example.quorvex.test/1", "", ""},
        {"unknown type", {{"type", "odd"}, {"url", "http://play.example.quorvex.test/2"}}, "", "http://play.example.quorvex.test/2", "", ""},
        {"match without address", {{"type", "match"}, {"url", ""}}, "", "http://origin.example.quorvex.test/o", "", ""},
        {"match", {{"type", "match"}, {"url", "__/live/page.htm"}, {"pattern", "src: '([^']+)'"}},
         "http://cdn.example.quorvex.test/s.m3u8", "", "", ""},
        {"match without a match", {{"type", "match"}, {"url", "__/live/page.htm"}, {"pattern", "file=([^&]+)"}}, "", "", "",
         "暂无直播信号,请稍后重试"},
        {"match without a pattern", {{"type", "match"}, {"url", "__/live/page.htm"}}, "", "", "", "暂无直播信号,请稍后重试"},
        {"match out of time", {{"type", "match"}, {"url", "__/live/long.htm"}, {"pattern", "((a+)+)+c"}}, "", "", "",
         "暂无直播信号,请稍后重试"},
        {"link https", {{"type", "link"}, {"url", "https://www.example.quorvex.test/a"}}, "", "", "https://www.example.quorvex.test/a", ""},
        {"link tel", {{"type", "link"}, {"url", "tel:10086"}}, "", "", "", ""},
        {"link without url", {{"type", "link"}}, "", "", "http://origin.example.quorvex.test/o", ""},
        {"client without app", {{"type", "client"}, {"app", "none"}, {"data", {"1"}}}, "", "", "", "播放地址错误"},
    };
    for (const auto& c : cases) {
        auto page = pageInNavigation();
        page->requestURL = "http://origin.example.quorvex.test/o";
        // The list of opened addresses keeps growing through the loop, so each case is measured
        // from its own starting size.
        const std::size_t opened = application.openedURLs().size();
        fnd::Json answer = c.answer;
        // Some answers have no url at all, and reading one with [] would add it and change the
        // case.
        if (answer.contains("url")) answer["url"] = fnd::replaceAll(answer["url"].get<std::string>(), "__", server.origin());
        page->videoPathWithDic(answer, fnd::Json(), "http://origin.example.quorvex.test/o");
        const std::string movie = c.movie;
        const std::string toast = c.toast;
        if (!movie.empty()) {
            // Scraping fetches a page first, so the player appears only after the request and the
            // pattern search are done.
            ASSERT_TRUE(qvtest::runUntil([&] { return presented<VideoPlayerVController>() != nullptr; })) << c.name;
            EXPECT_EQ(presented<VideoPlayerVController>()->videoURL, movie) << c.name;
        } else if (!toast.empty()) {
            ASSERT_TRUE(qvtest::runUntil([&] { return toastText(*nav->view()) == toast; })) << c.name;
        }
        const auto web = presentedWebPlayer();
        // Comparing with an empty string also proves that the web player did not open in the cases
        // that use the movie player, a toast or an outside address.
        EXPECT_EQ(web ? std::get<std::string>(web->data) : std::string(), c.web) << c.name;
        if (web) {
            const auto title = std::dynamic_pointer_cast<QVLabel>(web->navigationItem().titleView()->subviews().front());
            // The title bar must not show a raw address to the user.
            EXPECT_EQ(title->text().find("http"), std::string::npos) << c.name;
            EXPECT_EQ(web->fileName, "集锦一");
        }
        const std::string expectedOpened = c.opened;
        // The tel: row expects no new entry: only web addresses may be handed to the system from
        // an answer.
        EXPECT_EQ(application.openedURLs().size(), opened + (expectedOpened.empty() ? 0 : 1)) << c.name;
        if (!expectedOpened.empty()) EXPECT_EQ(application.openedURLs().back(), expectedOpened) << c.name;
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        fnd::RunLoop::main().advance(5);
    }
}

TEST_F(DetailLinkClicksTest, ASuggestedAppFallsBackToItsDefaultTypeAndCanBeSilencedForThisBuild) {
    // The item links an app name to a scheme template and a store page. Values from the answer's
    // data array replace {{0}}, {{1}} and so on by position.
    auto item = std::make_shared<SchemeItem>();
    item->itemName = "ball";
    item->itemProtocol = "qvball://play/{{0}}";
    item->itemAPPURL = "https://apps.quorvex.test/cn/app/id100000300";
    item->itemInstallInfo = "安装球app观看";
    AppConfig::sharedManager().appSchemeList = {item};
    auto& application = ui::Application::sharedApplication();
    // The answer carries its own fallback: if the app is missing, default_type says how to treat
    // url, here as a link to open outside.
    const fnd::Json answer = {{"type", "client_recomend"}, {"app", "ball"}, {"data", {"a b"}},
                              {"default_type", "link"}, {"url", "https://www.example.quorvex.test/w"}};
    auto page = pageInNavigation();
    page->videoPathWithDic(answer, fnd::Json(), "");
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "安装球app观看");
    // This button does two things: it stores the choice and then goes on with the default type, so
    // the user still gets the link.
    ASSERT_TRUE(alert->tapButtonWithTitle("此版本不再提示"));
    // The build version is itself the key, so a new build finds nothing stored under its own key
    // and asks again.
    EXPECT_TRUE(fnd::UserDefaults::standard().boolForKey(appBuildVersion()));
    EXPECT_EQ(application.openedURLs().back(), "https://www.example.quorvex.test/w");
    // Silenced for this build: straight to the default type.
    page->videoPathWithDic(answer, fnd::Json(), "");
    // Two in total: one from the alert's button and one from this silent pass.
    EXPECT_EQ(application.openedURLs().size(), 2u);
    EXPECT_FALSE(ui::AlertView::topAlert());
    // Installed: the app opens with its data escaped into the template.
    application.registerURLSchemeForTesting("qvball");
    // The silence setting is still on here, so an installed app has to be checked before it.
    page->videoPathWithDic(answer, fnd::Json(), "");
    EXPECT_EQ(application.openedURLs().back(), "qvball://play/a%20b");
}

// The default type names the suggestion itself, so following it blindly would suggest again
// without end. The page must break the circle and use the web player.
TEST_F(DetailLinkClicksTest, ASuggestionFallingBackToItselfPlaysOnTheWebOnce) {
    auto item = std::make_shared<SchemeItem>();
    item->itemName = "ball";
    item->itemProtocol = "qvball://play/{{0}}";
    item->itemAPPURL = "https://apps.quorvex.test/cn/app/id100000300";
    item->itemInstallInfo = "安装球app观看";
    AppConfig::sharedManager().appSchemeList = {item};
    const fnd::Json answer = {{"type", "client_recomend"}, {"app", "ball"}, {"data", {"a"}},
                              {"default_type", "client_recomend"}, {"url", "https://play.example.quorvex.test/r"}};
    // Both ways into the fallback are tried: directly when the alert is silenced, and through the
    // skip button when it is not.
    for (const bool silenced : {true, false}) {
        // The setting is written in both passes, since the first pass leaves it on and the second
        // needs it off.
        fnd::UserDefaults::standard().setBool(silenced, appBuildVersion());
        auto page = pageInNavigation();
        page->videoPathWithDic(answer, fnd::Json(), "");
        if (!silenced) {
            const auto alert = ui::AlertView::topAlert();
            ASSERT_TRUE(alert);
            ASSERT_TRUE(alert->tapButtonWithTitle("跳过"));
        }
        // No alert may be left after the fallback; a second one would mean the suggestion had
        // started over.
        EXPECT_FALSE(ui::AlertView::topAlert()) << silenced;
        const auto web = presentedWebPlayer();
        ASSERT_TRUE(web) << silenced;
        EXPECT_EQ(std::get<std::string>(web->data), "https://play.example.quorvex.test/r");
        fnd::RunLoop::main().advance(5);
    }
}

TEST_F(DetailLinkClicksTest, AnOtherAppOpensOrItsStorePageIsOffered) {
    auto& application = ui::Application::sharedApplication();
    // An installed app wins whatever the text says. Without the app, an install text leads to an
    // alert first, and an empty text opens the store page at once.
    const struct {
        const char* name;
        bool installed;
        const char* installInfo;
        const char* opened;  // the address opened without an alert, or after "安装"
    } cases[] = {
        {"installed", true, "安装球app观看", "qvball://play/7"},
        {"not installed, with install text", false, "安装球app观看", "https://apps.quorvex.test/cn/app/id100000300"},
        {"not installed, without install text", false, "", "https://apps.quorvex.test/cn/app/id100000300"},
    };
    for (const auto& c : cases) {
        auto item = std::make_shared<SchemeItem>();
        item->itemName = "ball";
        item->itemProtocol = "qvball://play/{{0}}";
        item->itemAPPURL = "https://apps.quorvex.test/cn/app/id100000300";
        item->itemInstallInfo = c.installInfo;
        AppConfig::sharedManager().appSchemeList = {item};
        if (c.installed) application.registerURLSchemeForTesting("qvball");
        auto page = pageInNavigation();
        const std::size_t opened = application.openedURLs().size();
        page->videoPathWithDic({{"type", "client"}, {"app", "ball"}, {"data", {"7"}}}, fnd::Json(), "");
        const auto alert = ui::AlertView::topAlert();
        // Only the combination of a missing app and a text to show leads to an offer.
        const bool offers = !c.installed && !std::string(c.installInfo).empty();
        ASSERT_EQ(alert != nullptr, offers) << c.name;
        if (offers) {
            EXPECT_EQ(alert->title(), "提醒");
            EXPECT_EQ(alert->message(), c.installInfo);
            // Nothing may open while the question is still on screen; the store page follows only
            // after the tap.
            EXPECT_EQ(application.openedURLs().size(), opened) << c.name;
            ASSERT_TRUE(alert->tapButtonWithTitle("安装"));
        }
        ASSERT_EQ(application.openedURLs().size(), opened + 1) << c.name;
        EXPECT_EQ(application.openedURLs().back(), c.opened) << c.name;
        // Registered schemes belong to the shared application, so the scheme is removed or the
        // next rows would find the app installed.
        application.unregisterURLSchemeForTesting("qvball");
    }
}

TEST_F(DetailLinkClicksTest, ATvChannelOpensItsPlayerOrSaysItFailed) {
    // The channel server answers a failure first, then the channel's video.
    auto answers = std::make_shared<std::vector<fnd::Json>>(std::vector<fnd::Json>{
        {{"status", "fail"}}, {{"status", "success"}, {"videoId", "v9"}}});
    // Each request takes the first answer, but the last one is kept, so any further request
    // repeats the success instead of reading an empty list. The shared pointer keeps the list
    // alive for as long as the route exists.
    server.route("POST", "/pindao/api/", [answers](const auto&) {
        const fnd::Json answer = answers->front();
        if (answers->size() > 1) answers->erase(answers->begin());
        return qvtest::Reply::text(tvtest::encodedAnswer(answer));
    });
    auto page = pageInNavigation();
    page->videoPathWithDic({{"type", "player"}, {"channel", "体育一台"}}, fnd::Json(), "");
    ASSERT_TRUE(qvtest::runUntil([&] { return server.lastRequest("/pindao/api/").has_value(); }));
    EXPECT_EQ(server.lastRequest("/pindao/api/")->param("channel_name"), "体育一台");
    // The request has arrived, but its answer may still be on the way, so loads must end before
    // the missing player means anything.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_FALSE(nav->presentedViewController());

    page->videoPathWithDic({{"type", "player"}, {"channel", "体育一台"}}, fnd::Json(), "");
    ASSERT_TRUE(qvtest::runUntil([&] { return nav->presentedViewController() != nullptr; }));
    const auto player = std::dynamic_pointer_cast<CustomPlayerController>(nav->presentedViewController());
    ASSERT_TRUE(player);
    // One load call after two attempts shows that the failed answer never reached the player kit.
    ASSERT_EQ(kit::TVPlayerKit::shared().loadCalls().size(), 1u);
    EXPECT_EQ(kit::TVPlayerKit::shared().loadCalls()[0].videoId, "v9");
    EXPECT_EQ(kit::TVPlayerKit::shared().loadCalls()[0].playType, "1");
    EXPECT_TRUE(page->isPushing);
    fnd::RunLoop::main().advance(5);
}

TEST_F(DetailLinkClicksTest, ASlowScrapeLeavesTheMainLoopRunning) {
    server.route("GET", "/live/slow.htm", [](const auto&) {
        auto reply = qvtest::Reply::text("src='http:\\/\\/cdn.example.quorvex.test\\/slow.m3u8'");
        // The delay is twice the 0.5 s advanced below, so the scrape is certainly unfinished when
        // the timer is due.
        reply.delaySeconds = 1;
        return reply;
    });
    auto page = pageInNavigation();
    page->videoPathWithDic({{"type", "match"}, {"url", server.url("/live/slow.htm")}, {"pattern", "src='([^']+)'"}},
                           fnd::Json(), "");
    bool fired = false;
    // The timer stands in for the rest of the app: if the scrape blocked the main loop, the timer
    // could not fire in time.
    fnd::RunLoop::main().postAfter(0.5, [&fired] { fired = true; });
    fnd::RunLoop::main().advance(0.5);
    EXPECT_TRUE(fired);
    // Shows that the scrape was still running at that point, so the timer did not simply fire
    // after it.
    EXPECT_FALSE(nav->presentedViewController());
    ASSERT_TRUE(qvtest::runUntil([&] { return presented<VideoPlayerVController>() != nullptr; }));
    EXPECT_EQ(presented<VideoPlayerVController>()->videoURL, "http://cdn.example.quorvex.test/slow.m3u8");
}

TEST_F(DetailLinkClicksTest, ALongPressOffersTheSystemBrowserOnceForAWebAddress) {
    // Both addresses bring up the sheet, but only the web address may leave the app: choosing the
    // browser for tel:10086 does nothing.
    const struct {
        const char* url;
        const char* opened;  // "" when nothing may open
    } cases[] = {{"https://www.example.quorvex.test/v", "https://www.example.quorvex.test/v"}, {"tel:10086", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto page = pageInNavigation();
        page->listLinkArr = fnd::Json::array({{{"name", "高清"}, {"url", c.url}}});
        // The press is driven through a signal row of the page, built from the list.
        auto head = ui::View::create({0, 0, 320, 100});
        // The page builds the row and attaches its gesture, so the press follows the real path
        // from touch to sheet.
        page->creatSignalCellWithDict({{"dealArr", page->listLinkArr}, {"infoArr", fnd::Json::array()}, {"height", 0}},
                                      head, false);
        const auto row = std::dynamic_pointer_cast<ui::Button>(head->subviews().front());
        ASSERT_TRUE(row);
        window->addSubview(head);
        auto& application = ui::Application::sharedApplication();
        const std::size_t opened = application.openedURLs().size();
        // A null target view converts the point to window coordinates, which is what touchDown
        // expects.
        auto touch = window->touchDown(row->convertPointToView({40, 20}, nullptr));
        // The finger stays down long enough to count as a long press, and is lifted only
        // afterwards.
        fnd::RunLoop::main().advance(1.1);
        window->touchUp(touch);
        const auto sheet = ui::ActionSheet::topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "选择打开的方式");
        // A long press reports more than one state, at least its start and its end, so a handler
        // that ignored the state would show a second sheet.
        EXPECT_EQ(ui::ActionSheet::shownSheets().size(), 1u);
        ASSERT_TRUE(sheet->tapButtonWithTitle("用Safari打开"));
        const std::string expected = c.opened;
        ASSERT_EQ(application.openedURLs().size(), opened + (expected.empty() ? 0 : 1));
        if (!expected.empty()) EXPECT_EQ(application.openedURLs().back(), expected);
        // The old row leaves the window so that the next case's touch lands on its own row at the
        // same place.
        head->removeFromSuperview();
        fnd::RunLoop::main().advance(1);
    }
}
