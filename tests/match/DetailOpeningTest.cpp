/*
 * Follows a detail page from the link it is given to the tabs and scores it shows. The link or a
 * finished match's row sets the page kind and filename; loading the view then asks for the item
 * and, where there is a match id, the match file, and the tab bar is built from the replies. Many
 * tests therefore wait for switchBtn as the sign that the content was handled. The alternative
 * host turns the order of the two requests round. The last tests skip the network and call the
 * page's handlers directly, setting by hand the state those handlers read.
 */
#include "comments/CommentTool.h"
#include "core/Common.h"
#include "match/LiveTextElement.h"
#include "match/QVHeadNBALiveView.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/hud/Toast.h"
#include "schedule/MatchLinkInfo.h"
#include "tests/match/DetailPageFixture.h"
#include "tests/support/net/LoadHelpers.h"

namespace {

using detailtest::DetailPageTest;
using detailtest::toastText;

// Links are split at "/", and the empty piece before the first slash counts.
// "/zuqiu/2016-07-10/abc.htm" gives "", "zuqiu", the date and "abc.htm", so the date is the third
// of four parts and the kind is 2. "/a/b" gives three parts and falls to 3. The order of the
// checks matters: "/video/2016-07-10/x.htm" is news because the date is looked at before the
// second part.
TEST(DetailKindTest, KindComesFromTheLinkInRuleOrder) {
    struct Case {
        const char* link;
        std::int32_t kind;
    } cases[] = {
        {"/quorvex/2026/qv-77.htm", 0},       // live, whatever follows
        {"/zuqiu/2016-07-10/abc.htm", 2},     // a date in the third part: news
        {"/video/2016-07-10/x.htm", 2},       // the date wins over the second part
        {"/nba/abc/def.htm", 1},              // a video sport
        {"/tiyu/abc/def.htm", 1},
        {"/other/abc/x.htm", 1},
        {"/zuqiu/abc/x.htm", 1},
        {"/fun/abc/x.htm", 3},                // any other second part
        {"/a/b", 3},                          // fewer than 4 path parts
        {"/abc.htm", 3},
        {"", 3},
        {"/x/2016-07/y.htm", 3},              // two pieces are no date
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QVDetailViewController::getClickLinkURLType(c.link), c.kind) << c.link;
        auto page = ui::ViewController::create<QVDetailViewController>();
        page->setNeiyeLinkURL(c.link, 2);  // the caller's type is never used
        EXPECT_EQ(page->viewCtrlType, c.kind) << c.link;
        EXPECT_EQ(page->filename, c.link);
    }
}

// The model decides here, not the link: the same address gives 0, 2 or 1 depending on it, though
// by its path it would be live. The "photo" row keeps what "/old.htm" had set before, which is
// kind 3 because that link has too few parts, even though the caller passed 0.
TEST(DetailKindTest, FinishedRowsChooseTheKindByModel) {
    struct Case {
        const char* model;
        std::int32_t kind;
        const char* filename;
    } cases[] = {
        {"live", 0, "/quorvex/2026/x.htm"},
        {"news", 2, "/quorvex/2026/x.htm"},
        {"video", 1, "/quorvex/2026/x.htm"},
        {"photo", 3, "/old.htm"},  // unknown models change nothing
    };
    for (const auto& c : cases) {
        auto page = ui::ViewController::create<QVDetailViewController>();
        page->setNeiyeLinkURL("/old.htm", 0);
        page->setNeiyeOverLinkObjInfo({{"saishi_id", "5"}, {"model", c.model}, {"url", "/quorvex/2026/x.htm"}});
        EXPECT_EQ(page->viewCtrlType, c.kind) << c.model;
        EXPECT_EQ(page->filename, c.filename) << c.model;
    }
}

// A page without a target comment reports false, so a caller can tell whether there is a position
// to scroll to. Setting the floor and the comment id turns that to true.
TEST(DetailKindTest, FloorOpensAtAComment) {
    auto page = ui::ViewController::create<QVDetailViewController>();
    EXPECT_FALSE(page->scrollToAssignCommentPosition());
    page->setFloor(3, 9);
    EXPECT_EQ(page->floor(), 3);
    EXPECT_EQ(page->showId(), 9);
    EXPECT_TRUE(page->scrollToAssignCommentPosition());
}

TEST_F(DetailPageTest, LoadingSetsUpThePageAndAsksForTheItem) {
    // Has to be stored before view() is called, since loading the page is what copies the saved
    // room into selectRoom.
    fnd::UserDefaults::standard().setObject(fnd::Json{{"id", "3"}, {"name", "主队房间"}}, "kKRTCommentOnRoomLocalName");
    auto page = makePage("/nba/2026-12-13/qv-news-1.htm");
    page->view();
    EXPECT_EQ(page->title(), "Quorvex");
    EXPECT_TRUE(page->isCanShowNotDataBackground);
    EXPECT_EQ(page->selectRoom.value("id", ""), "3");
    EXPECT_EQ(fnd::UserDefaults::standard().floatForKey("GetWebFontSizeConstants"), 100.0f);
    EXPECT_TRUE(page->commentTool);
    // The date in the link makes this a news page, so both addresses start with the news path. The
    // one for the request has "/json" in it and the one for sharing does not.
    EXPECT_EQ(page->neiyeUrl, server.origin() + "/news/ios/json/nba/2026-12-13/qv-news-1.htm");
    // rfind with position 0 is a starts-with check; the key at the end changes from run to run, so
    // the full address cannot be compared.
    EXPECT_EQ(page->shareCurrentURL.rfind(server.origin() + "/news/ios/nba/2026-12-13/qv-news-1.htm?key=", 0), 0u);
    ASSERT_TRUE(qvtest::runUntil([&] { return server.requestCount() > 0; }));
    const auto request = server.lastRequest("/news/ios/json/nba/2026-12-13/qv-news-1.htm");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->param("key").size(), 14u);
}

// The stored flag, not the page, remembers that the guide was shown, which is why a second page in
// the same test is needed to prove that it stays away.
TEST_F(DetailPageTest, TheFirstRunGuideShowsOnceOverTheWindowAndGoesWithATap) {
    serveJson("/m/ios/json/quorvex/2026/qv-77.htm", detailtest::liveItem());
    serveJson("/json/match/77.htm", detailtest::liveMatchFile());
    std::shared_ptr<ui::NavigationController> nav;
    auto page = makePage("/quorvex/2026/qv-77.htm");
    ASSERT_TRUE(detailtest::pushServedPage(window, page, nav));
    qvtest::advance(0.3);
    // Holding the guide here keeps it alive after the tap, so its missing superview can be checked
    // even if the page lets go of it.
    const auto guide = page->neiyeDefaultGuideView;
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->superview(), window);
    EXPECT_EQ(guide->frame(), window->frame());
    EXPECT_TRUE(fnd::UserDefaults::standard().boolForKey("firstLauchNeiyeIdentifier"));

    const gfx::Point middle{window->frame().size.width / 2, window->frame().size.height / 2};
    window->touchUp(window->touchDown(middle));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(guide->superview());

    // The next live page opens without it.
    auto next = makePage("/quorvex/2026/qv-77.htm");
    nav->pushViewController(next, false);
    // The second page gets the same tab bar and the same 0.3 seconds as the first, for which that
    // was long enough to show the guide. Checking sooner could pass just because the guide had not
    // come up yet.
    ASSERT_TRUE(qvtest::runUntil([&] { return next->switchBtn != nullptr; }));
    qvtest::advance(0.3);
    EXPECT_FALSE(next->neiyeDefaultGuideView);
}

// The item has to come first because the page learns the match id (77) from it, and the match
// file's address is made from that id. The head, the team names and the list of tabs are checked
// after both replies are in.
TEST_F(DetailPageTest, ALivePageAsksForTheItemThenTheMatchFile) {
    serveJson("/m/ios/json/quorvex/2026/qv-77.htm", detailtest::liveItem());
    serveJson("/json/match/77.htm", detailtest::liveMatchFile());
    auto page = makePage("/quorvex/2026/qv-77.htm");
    // The head is put in place before loading so that the replies have labels to fill.
    page->headNBALiveView = detailtest::builtHead();
    page->view();
    // Then the live page's link rule (beside the server clock's request, in either order).
    ASSERT_TRUE(qvtest::runUntil([&] { return page->switchBtn != nullptr && server.lastRequest("/pindao/getRuleIOS.php"); }));
    const auto asked = paths();
    // Only the first two paths are compared: the rule and clock requests that follow may arrive in
    // either order.
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 2),
              (std::vector<std::string>{"/m/ios/json/quorvex/2026/qv-77.htm", "/json/match/77.htm"}));
    EXPECT_EQ(page->matchID, "77");
    EXPECT_TRUE(page->isTextLive);
    EXPECT_EQ(page->thumbnail, "http://img.qvcdn.quorvex.test/77.jpg");
    EXPECT_EQ(page->league.value("name_cn", ""), "青山杯");
    EXPECT_EQ(page->neiyeContentAddResult.value("home_team", ""), "青山联");
    EXPECT_EQ(page->neiyeUrlOverLuxiang, "");
    EXPECT_EQ(page->logoHost, "qsl");
    EXPECT_EQ(page->headNBALiveView->leftTeamName->text(), "青山联");
    EXPECT_EQ(page->logoVisit, "bhd");
    EXPECT_EQ(page->statisName().value_or(""), "综合内页-直播");
    EXPECT_EQ(page->switchBtn->btnTitleArr,
              (std::vector<std::string>{"直播", "首发", "数据", "评论", "竞猜", "战报", "集锦"}));
}

// A match id of "0" means no match, the same as a missing one. For the empty string *id is the
// terminating zero, so the key is left out of the item altogether.
TEST_F(DetailPageTest, AnItemWithoutMatchIdNeverAsksForTheMatchFile) {
    for (const char* id : {"0", ""}) {
        fnd::Json item = {{"title", "新闻"}, {"content", "<p>正文</p>"}};
        if (*id) item["match_id"] = id;
        serveJson("/news/ios/json/zuqiu/2026-12-13/n1.htm", item);
        auto page = makePage("/zuqiu/2026-12-13/n1.htm");
        page->view();
        ASSERT_TRUE(qvtest::runUntil([&] { return page->switchBtn != nullptr; }));
        for (const auto& path : paths()) EXPECT_EQ(path.find("/json/match/"), std::string::npos);
        EXPECT_EQ(page->statisName().value_or(""), "新闻内页");
    }
}

// Here only the match id is known at the start, so the match file has to supply the link: 78 leads
// to "/json/match/78.htm", whose quorvex_url gives "/quorvex/2026/qv-78.htm", and that becomes the
// item's address. The page already counts as live before any reply.
TEST_F(DetailPageTest, TheAlternativeHostAsksForTheMatchFileFirst) {
    AppConfig::sharedManager().urlIsM245 = true;
    serveJson("/json/match/78.htm", fnd::Json{{"quorvex_url", "/quorvex/2026/qv-78.htm"}, {"home_team", "甲"}});
    serveJson("/m/ios/json/quorvex/2026/qv-78.htm", fnd::Json{{"title", "甲 vs 乙"}});
    auto page = makePage("");
    page->setNeiyeOverLinkObjInfo({{"saishi_id", "78"}});
    EXPECT_EQ(page->viewCtrlType, QVDetailViewController::kLive);
    page->view();
    ASSERT_TRUE(qvtest::runUntil([&] { return page->switchBtn != nullptr && server.lastRequest("/pindao/getRuleIOS.php"); }));
    const auto asked = paths();
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 2),
              (std::vector<std::string>{"/json/match/78.htm", "/m/ios/json/quorvex/2026/qv-78.htm"}));
    EXPECT_EQ(page->neiyeUrl, server.origin() + "/m/ios/json/quorvex/2026/qv-78.htm");
    EXPECT_EQ(page->statisName().value_or(""), "综合内页");
}

// Without a quorvex_url in the match file there is no item to ask for, so the page must stop after
// one request. The toast is looked for on the window, as this test does not load the page's view
// itself.
TEST_F(DetailPageTest, TheAlternativeHostWithoutLivePageSaysSoAndStops) {
    AppConfig::sharedManager().urlIsM245 = true;
    serveJson("/json/match/79.htm", fnd::Json{{"home_team", "甲"}});
    auto page = makePage("");
    page->setNeiyeOverLinkObjInfo({{"saishi_id", 0}});  // nothing happens for id 0
    EXPECT_EQ(page->viewCtrlType, QVDetailViewController::kOther);
    page->setNeiyeOverLinkObjInfo({{"saishi_id", 79}});
    ASSERT_TRUE(qvtest::runUntil([&] { return !toastText(*window).empty(); }));
    EXPECT_EQ(toastText(*window), "获取该内页信息失败");
    // Waiting for the loads to end gives a wrongly sent item request time to show up in paths().
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(paths(), (std::vector<std::string>{"/json/match/79.htm"}));
}

// Valid JSON is not enough: a list is refused as no item, and a dictionary with an "error" key
// counts as a failed request. In both cases the tab bar must not be built and the waiting overlay
// must be gone, or the page would look as if it were still loading.
TEST_F(DetailPageTest, RepliesThatAreNoItemShowTheirToast) {
    struct Case {
        qvtest::Reply reply;
        const char* toast;
    } cases[] = {
        {qvtest::Reply::text("[1,2]"), "获取该内页信息失败"},
        {qvtest::Reply::json(R"({"error":"404 Not Found"})"), "请求失败"},
    };
    for (const auto& c : cases) {
        // The handler keeps its own copy of the reply, so it does not depend on the loop's
        // variable.
        server.route("GET", "/m/ios/json/nba/x/v1.htm", [reply = c.reply](const auto&) { return reply; });
        auto page = makePage("/nba/x/v1.htm");
        page->view();
        ASSERT_TRUE(qvtest::runUntil([&] { return !toastText(*page->view()).empty(); })) << c.toast;
        EXPECT_EQ(toastText(*page->view()), c.toast);
        EXPECT_FALSE(page->switchBtn);
        EXPECT_FALSE(Common::isWaitingAnimating(page->sharedAs<ui::ViewController>()));
    }
}

// Timeouts (-1001) and a lost connection (-1009) share one general text, while -1003 shows the
// error's own message and an empty message falls back to "请求失败". An HTTP 404 and a missing error
// stay silent, and so does a page that is not showing.
TEST_F(DetailPageTest, RequestErrorsBecomeToastsOnlyOnScreen) {
    struct Case {
        bool onScreen;
        std::optional<fnd::Error> error;
        const char* toast;
    } cases[] = {
        {true, fnd::Error{"NSURLErrorDomain", -1001, "请求超时。 The request timed out."}, "您的网络不给力"},
        {true, fnd::Error{"NSURLErrorDomain", -1009, "The Internet connection appears to be offline."}, "您的网络不给力"},
        {true, fnd::Error{"NSURLErrorDomain", -1003, "未能找到使用指定主机名的服务器。"}, "未能找到使用指定主机名的服务器。"},
        {true, fnd::Error{"NSURLErrorDomain", 1, ""}, "请求失败"},
        {true, fnd::Error{"Http", 404, "404 Not Found"}, ""},
        {true, std::nullopt, ""},
        {false, fnd::Error{"NSURLErrorDomain", -1001, "The request timed out."}, ""},
    };
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, "");
        // Set by hand because the page is never pushed here, and the error handler reads it to
        // decide whether a toast may appear.
        page->viewShow = c.onScreen;
        page->requestFailWithError(c.error);
        EXPECT_EQ(toastText(*page->view()), c.toast) << c.toast;
    }
}

// The period text reaches the head in every row, but the score " 2 - 1 " does so only for a plain
// link without text live rows; a "-luxiang" link or a single row is enough to leave "-". The left
// name changes from 甲 only when there is a big score, and then becomes the entry's team with that
// score added: 青山联(3).
TEST_F(DetailPageTest, ScoresReachTheHeadUnlessTheTextLiveCarriesThem) {
    struct Case {
        const char* filename;
        bool textLiveRows;
        const char* big1;
        std::string midScore, midStatus, leftName;
    } cases[] = {
        {"/quorvex/a.htm", false, "", " 2 - 1 ", "下半场", "甲"},
        {"/quorvex/a-luxiang.htm", false, "", "-", "下半场", "甲"},
        {"/quorvex/a.htm", true, "", "-", "下半场", "甲"},
        {"/quorvex/a.htm", true, "3", "-", "下半场", "青山联(3)"},
    };
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, c.filename);
        page->headNBALiveView = detailtest::builtHead();
        page->headNBALiveView->leftTeamName->setText("甲");
        if (c.textLiveRows) {
            page->commentTool->commentLiveTextNBA.push_back(
                BaseObject::create<LiveTextElement>(fnd::Json{{"live_text", "开球"}, {"live_sid", 1}}));
        }
        auto entry = BaseObject::create<MatchLinkInfo>(fnd::Json{{"id", "7"}});
        entry->setHome_score("2");
        entry->setVisit_score("1");
        entry->period_cn = "下半场";
        entry->setHomeTeam("青山联");
        entry->setVisitTeam("白河队");
        entry->big_score_1 = c.big1;
        // The second big score is filled only along with the first, so a row has either both or
        // neither.
        entry->big_score_2 = *c.big1 ? "1" : "";
        page->scoreDidFinishedWithMatchEntity(entry);
        EXPECT_EQ(page->headNBALiveView->midContent->text(), c.midScore) << c.filename;
        EXPECT_EQ(page->headNBALiveView->midSubOfContent(), c.midStatus) << c.filename;
        EXPECT_EQ(page->headNBALiveView->leftTeamName->text(), c.leftName) << c.filename;
    }
}

// Which tabs get a time stamp depends on the table in pullV. The first tab stamps itself and the
// comments, and the other two stamp just themselves. Before the tab bar exists there is no tab to
// name, so the call must leave the table empty.
TEST_F(DetailPageTest, TheRefreshTableStampsByTheTabShowing) {
    auto page = loadedPage(QVDetailViewController::kVideo, "/nba/abc/v.htm");
    page->matchID = "5";
    page->neiyeUrlOverLuxiang = server.origin() + "/m/ios/json/nba/abc/v-luxiang.htm";
    page->updateRefreshTime();  // no tab bar yet: nothing
    EXPECT_TRUE(page->dateRequestDic.empty());
    page->createSignalScrollVWithDic(fnd::Json{{"title", "视频"}});
    ASSERT_EQ(page->switchBtn->btnTitleArr, (std::vector<std::string>{"集锦", "评论", "录像"}));
    struct Case {
        long page;
        std::vector<std::string> keys;
    } cases[] = {{0, {"集锦", "评论"}}, {1, {"评论"}}, {2, {"录像"}}};
    for (const auto& c : cases) {
        // Stamps stay in the dictionary, so without clearing it the first page's 集锦 would still be
        // there when the second page expects 评论 alone.
        page->dateRequestDic.clear();
        // The cast gives null when the tab's view is not a PullTableView; the assertion stops the
        // test there, before the stamp is asked for.
        page->pullV = std::dynamic_pointer_cast<PullTableView>(page->viewInScrollVIndex(c.page));
        ASSERT_TRUE(page->pullV) << c.page;
        page->updateRefreshTime();
        std::vector<std::string> keys;
        for (const auto& [key, when] : page->dateRequestDic) keys.push_back(key);
        // Both lists are sorted because the dictionary's order need not be that of the tabs, while
        // comparing vectors depends on order.
        std::sort(keys.begin(), keys.end());
        auto expected = c.keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected) << c.page;
    }
}

}  // namespace
