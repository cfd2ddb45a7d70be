/*
 * Checks how a channel rule reshapes a page's list of links, and how the detail page fetches that
 * rule and its link data. The first test hands rule JSON straight to NeiyeRule, which edits the
 * list in place, and compares the names left over. The others go through a page: set a server
 * route, call one request method, pump the run loop until the request has arrived, then compare
 * what was sent with what the page kept or showed. The rule's semaphore links fetching to waiting,
 * so it has to open after a failed load too.
 */
#include "app/KRTBannerContent.h"
#include "match/NeiyeRule.h"
#include "net/RequestResultObj.h"
#include "platform/foundation/Semaphore.h"
#include "platform/ui/hud/Toast.h"
#include "tests/match/DetailPageFixture.h"
#include "tests/support/net/LoadHelpers.h"

namespace {

using detailtest::DetailPageTest;

// A list entry's name: a link dictionary's "name", a banner entry's "banner:" text.
std::string ruleEntryName(const NeiyeRule::LinkEntry& entry) {
    if (const auto* json = std::get_if<fnd::Json>(&entry)) return json->value("name", "");
    return "banner:" + std::get<std::shared_ptr<const KRTBannerContent>>(entry)->content;
}

// The entries are chosen so that each way of matching shows. "ads." sits in the second link's
// address and in the banner's image address, while "quorvex" is in all four, so a rule that
// wrongly acted on it would empty the list.
std::vector<NeiyeRule::LinkEntry> ruleSampleLinks() {
    auto banner = std::make_shared<KRTBannerContent>();
    banner->img = "http://ads.quorvex.test/b.png";
    banner->content = "广告";
    return {fnd::Json{{"name", "高清直播"}, {"url", "http://tv.quorvex.test/1"}},
            fnd::Json{{"name", "备用信号"}, {"url", "http://ads.quorvex.test/2"}},
            std::shared_ptr<const KRTBannerContent>(banner),
            fnd::Json{{"name", "英文解说"}, {"url", "http://en.quorvex.test/3"}}};
}

TEST(NeiyeRuleTest, HidesAddsOrKeepsLinksAsTheSwitchSays) {
    struct Case {
        const char* name;
        const char* rule;
        // Compared as a whole vector, so the order counts as well as the names. In the front case
        // 甲 goes to the head first and 丙 then goes before it, giving 丙, 甲, while 乙 is appended at
        // the end. The text "1" counts as front just as true does.
        std::vector<std::string> expected;
    } cases[] = {
        {"on: hide a domain, banners too", R"({"kaiguan":"on","hide":{"domains":["ads."]}})", {"高清直播", "英文解说"}},
        {"on: a hidden name is part of a longer name", R"({"kaiguan":"on","hide":{"names":["解说","广"]}})",
         {"高清直播", "备用信号"}},
        {"on: front entries go first in reverse order",
         R"({"kaiguan":"on","add":[{"name":"甲","front":true},{"name":"乙"},{"name":"丙","front":"1"}]})",
         {"丙", "甲", "高清直播", "备用信号", "banner:广告", "英文解说", "乙"}},
        {"on: hide without domains removes by names", R"({"kaiguan":"on","hide":{"names":["备用"]}})",
         {"高清直播", "banner:广告", "英文解说"}},
        {"only: matching dictionaries stay, banners go", R"({"kaiguan":"only","onlyshow":{"domains":["ads."],"names":["英文"]}})",
         {"备用信号", "英文解说"}},
        {"only: nothing matching empties the list", R"({"kaiguan":"only","onlyshow":{}})", {}},
        {"upper case does nothing", R"({"kaiguan":"ON","hide":{"domains":["quorvex"]}})",
         {"高清直播", "备用信号", "banner:广告", "英文解说"}},
        {"no switch does nothing", R"({"hide":{"domains":["quorvex"]}})", {"高清直播", "备用信号", "banner:广告", "英文解说"}},
        {"an empty text matches nothing", R"({"kaiguan":"on","hide":{"domains":[""],"names":[5]}})",
         {"高清直播", "备用信号", "banner:广告", "英文解说"}},
    };
    for (const auto& c : cases) {
        const auto rule = BaseObject::create<NeiyeRule>(fnd::Json::parse(c.rule));
        // A new list for each rule, because the rule changes the list it is given and a shared one
        // would carry one case's removals into the next.
        auto links = ruleSampleLinks();
        rule->dealWithRuleForLinkArray(links);
        std::vector<std::string> names;
        for (const auto& entry : links) names.push_back(ruleEntryName(entry));
        EXPECT_EQ(names, c.expected) << c.name;
    }
}

// Both a good and a broken reply must raise the semaphore, or code waiting for the rule would stay
// blocked after a network failure. What differs is ruleInfo: set by the first reply, left null by
// the second.
TEST_F(DetailPageTest, TheLinkRuleRequestStoresTheRuleAndOpensTheSemaphore) {
    AppConfig::sharedManager().urlPhp = "php";
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool stored;
    } cases[] = {
        {"a rule", 200, R"({"kaiguan":"only","onlyshow":{"names":["高清"]}})", true},
        {"a cut reply", 0, R"({"kaiguan":"on"})", false},
    };
    for (const auto& c : cases) {
        server.route("POST", "/pindao/getRuleIOS.php", [&c](const auto&) {
            auto reply = qvtest::Reply::json(c.body);
            // Status 0 is not sent to the page; it marks the row whose reply is cut short. The
            // full body there is a valid rule, so a null ruleInfo shows that the failed load was
            // dropped and not read as a rule.
            if (c.status == 0) reply.truncateAfter = 2;  // a transport failure
            return reply;
        });
        const auto before = server.requestCount();
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        page->neiyeLabels = "足球,青山杯";
        page->requestNeiyePinDaoRuleAndCreatDic(detailtest::liveItem());
        ASSERT_TRUE(page->ruleSemaphore) << c.name;
        EXPECT_FALSE(page->ruleSemaphore->tryWait()) << c.name;  // made with nothing to take
        ASSERT_TRUE(qvtest::runUntil([&] { return server.requestCount() > before; })) << c.name;
        // Answered when the semaphore has its count (taken here and given back for the next waiter).
        ASSERT_TRUE(qvtest::runUntil([&] { return page->ruleSemaphore->tryWait(); })) << c.name;
        const auto request = server.lastRequest("/pindao/getRuleIOS.php");
        EXPECT_EQ(request->param("dev"), "ios");
        EXPECT_EQ(request->param("labels"), "足球,青山杯");
        EXPECT_EQ(request->param("neiyeurl"), page->neiyeUrl);
        EXPECT_EQ(request->param("channel"), "appstore");
        EXPECT_FALSE(request->param("version").empty());
        EXPECT_EQ(static_cast<bool>(page->ruleInfo), c.stored) << c.name;
        if (c.stored) {
            EXPECT_EQ(page->ruleInfo->ruleSwitch.value_or(""), "only");
        }
        // A reply for a page that was left for good changes nothing.
        page->ruleSemaphore.reset();
        // With the semaphore gone the page takes this reply as one that came too late. Its switch
        // is "on", which differs from both earlier outcomes ("only" and no rule), so storing it by
        // mistake would show in either case.
        auto late = std::make_shared<RequestResultObj>();
        late->flag = 1;
        late->data = fnd::Json{{"kaiguan", "on"}};
        page->handlePinDaoRuleReply(late);
        EXPECT_EQ(page->ruleInfo ? page->ruleInfo->ruleSwitch.value_or("") : "", c.stored ? "only" : "") << c.name;
    }
}

// The JSON kind of the answer decides what happens: a dictionary is accepted without a toast,
// while an empty string and a list both end in the failure toast. The title sent is the caller's
// own when the parameters hold one ("自带"); otherwise the page fills it in.
TEST_F(DetailPageTest, SourceListAnswersAreRoutedByKind) {
    struct Case {
        const char* name;
        fnd::Json parameters;
        int status;
        const char* body;
        const char* toast;
        const char* title;
    } cases[] = {
        {"a dictionary plays", {{"ourl", "http://tv.quorvex.test/1"}}, 200, R"({"type":"link","url":"x"})", "", "青山联 vs 白河队"},
        {"an empty answer", {{"ourl", "u"}, {"title", "自带"}}, 200, R"("")", "获取链接的视频流失败", "自带"},
        {"a list", {{"ourl", "u"}}, 200, "[1]", "获取链接的视频流失败", "青山联 vs 白河队"},
    };
    for (const auto& c : cases) {
        server.route("POST", "/pindao/getData4Ios.php", [&c](const auto&) { return qvtest::Reply::json(c.body, c.status); });
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        window->addSubview(page->view());
        page->resultDic = detailtest::liveItem();
        const auto before = server.requestCount();
        page->requestGetVideoStreamingTypeWithURLStr(server.origin() + "/pindao/getData4Ios.php", c.parameters,
                                                     fnd::Json::array(), "http://tv.quorvex.test/1");
        // Two waits are needed: the first proves that a request reached the server, the second
        // lets its answer be handled before the toast is read.
        ASSERT_TRUE(qvtest::runUntil([&] { return server.requestCount() > before; })) << c.name;
        ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << c.name;
        EXPECT_EQ(server.lastRequest("/pindao/getData4Ios.php")->param("title"), c.title) << c.name;
        const auto toast = ui::Toast::currentToast(*page->view());
        EXPECT_EQ(toast ? toast->text() : std::string(), c.toast) << c.name;
        // The window outlives the loop's page, so the view is taken out before the next case adds
        // its own.
        page->view()->removeFromSuperview();
    }
}

// The short address "/jijin/77.htm" is expected under "/m/ios/json". Only the length of the key is
// compared, as its value changes with the time. The wait is for a recorded request because the
// next line dereferences it.
TEST_F(DetailPageTest, TheHighlightsJsonIsAskedWithATimeKey) {
    serveJson("/m/ios/json/jijin/77.htm", fnd::Json::array({1, 2}));
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
    page->requestVideoWithURL("/jijin/77.htm");
    ASSERT_TRUE(qvtest::runUntil([&] { return server.lastRequest("/m/ios/json/jijin/77.htm").has_value(); }));
    EXPECT_EQ(server.lastRequest("/m/ios/json/jijin/77.htm")->param("key").size(), 14u);
}

}  // namespace
