/*
 * Checks the two score heads of the match page: a plain one-row head, and a basketball head with
 * votes, a share strip and a channel button. Page tests load a page, build its scroll view, set
 * title, id and flags, and only then create the head, whose labels and frames they read back. The
 * support tests answer two vote paths from the test server and run the loop until a reply has
 * taken effect. Other tests drive a basketball head built on its own, without a page.
 * Configuration and settings are shared singletons that the tests change in place.
 */
#include "app/SettingValues.h"
#include "match/QVBifenHeadV.h"
#include "match/QVHeadNBALiveView.h"
#include "net/RequestResultObj.h"
#include "platform/foundation/Semaphore.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/BtnCustom.h"
#include "tests/match/DetailPageFixture.h"
#include "tests/support/net/LoadHelpers.h"

#include <filesystem>

namespace {

using detailtest::DetailPageTest;

// Gives "" when no toast is up, so callers compare text without a null check. A toast with empty
// text would look the same as none.
std::string headToast(const ui::View& view) {
    const auto toast = ui::Toast::currentToast(view);
    return toast ? toast->text() : std::string();
}

// An unset title reads as "". The button itself is dereferenced unchecked, so the head must have
// been built first.
std::string buttonTitle(const std::shared_ptr<ui::Button> button) {
    return button->titleForState(ui::ControlStates::Normal).value_or("");
}

// The part before the space is dropped and the rest split at "vs": "青山杯 青山联vs白河队" gives 青山联 and
// 白河队. A title without "vs", or with spaces around it, stays whole on one line.
TEST_F(DetailPageTest, ThePlainHeadSplitsTheTitleAtSpacesAndVs) {
    struct Case {
        const char* title;
        // The record wins over the title and the passed state. bifen_a "2" and bifen_b 1, one a
        // string and one a number, give "2 : 1", and its status 下半场 replaces 未开始. Without scores
        // the middle reads " : ", and team_a and team_b supply names the title lacks.
        std::optional<fnd::Json> dic;
        // With neither this nor a status in the record, the two-team form shows 未开始.
        std::optional<std::string> state;
        std::vector<std::string> two;  // home, visiting, mid, state; empty for the one-line form
        const char* single;
    } cases[] = {
        {"青山杯 青山联vs白河队", std::nullopt, std::nullopt, {"青山联", "白河队", " : ", "未开始"}, ""},
        {"青山杯 青山联vs白河队", fnd::Json{{"bifen_a", "2"}, {"bifen_b", 1}, {"status", "下半场"}}, "未开始",
         {"青山联", "白河队", "2 : 1", "下半场"}, ""},
        {"本周集锦", std::nullopt, "未开始", {}, "本周集锦"},
        {"青山联 vs 白河队", std::nullopt, std::nullopt, {}, "青山联 vs 白河队"},
        {"本周集锦", fnd::Json{{"team_a", "甲"}, {"team_b", "乙"}}, "完场", {"甲", "乙", " : ", "完场"}, ""},
    };
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
        // The tabs and the scroll view must exist before the head, because creating the head
        // pushes them down: tabs to 60, the content to 60 + 36 = 96.
        page->createSignalScrollVWithDic({{"title", "x"}});
        page->stitle = c.title;
        page->creatLivingHeadViewWithDic(c.dic, c.state);
        const auto& head = page->headBifenView;
        ASSERT_TRUE(head) << c.title;
        EXPECT_EQ(head->frame(), (gfx::Rect{0, 0, page->view()->bounds().size.width, 60})) << c.title;
        EXPECT_EQ(page->switchBtn->frame().origin.y, 60) << c.title;
        EXPECT_EQ(page->scrollView->frame().origin.y, 96) << c.title;
        // An empty list selects the one-line form, where only headLabel is read. The side labels
        // are not touched there.
        if (c.two.empty()) {
            ASSERT_TRUE(head->headLabel) << c.title;
            EXPECT_EQ(head->headLabel->text(), c.single) << c.title;
        } else {
            ASSERT_TRUE(head->leftLabel) << c.title;
            EXPECT_EQ((std::vector<std::string>{head->leftLabel->text(), head->rightLabel->text(), head->midLabel->text(),
                                                head->midSubLabel->text()}),
                      c.two)
                << c.title;
        }
    }
}

// A text-live page gets the 110 high head with vote buttons. A video page with match info gets the
// 70 high one, where they are hidden.
TEST_F(DetailPageTest, TheBasketballHeadSitsAboveTheTabsRunningOrFinished) {
    struct Case {
        const char* name;
        std::int32_t kind;
        bool textLive;
        // A null value leaves the names to be taken from the page title. With match info,
        // home_team and visit_team are used.
        fnd::Json matchInfo;
        double height;
        // Both cases carry total_score_h "3", but only the video page appends it to the name, as
        // 青山联(3). The empty total_score_v adds nothing to the right side.
        const char* left;
        const char* right;
    } cases[] = {
        {"live text-live page", QVDetailViewController::kLive, true, fnd::Json(), 110, "青山联", "白河队"},
        {"video page with match info", QVDetailViewController::kVideo, false,
         fnd::Json{{"home_team", "青山联"}, {"visit_team", "白河队"}, {"home_logo", "qsl"}}, 70, "青山联(3)", "白河队"},
    };
    for (const auto& c : cases) {
        auto page = loadedPage(c.kind, "/nba/2026/qv-5.htm");
        page->createSignalScrollVWithDic({{"title", "x"}});
        // Set before the head is created, since this flag is what gives a live page the basketball
        // head.
        page->isTextLive = c.textLive;
        page->stitle = "青山杯 青山联vs白河队";
        page->neiyeContentAddResult = c.matchInfo;
        page->resultDic = {{"total_score_h", "3"}, {"total_score_v", ""}};
        page->matchID = "5";
        page->creatNBALiveTextView();
        const auto head = page->headNBALiveView;
        ASSERT_TRUE(head) << c.name;
        EXPECT_EQ(head->frame().size.height, c.height) << c.name;
        EXPECT_EQ(page->switchBtn->frame().origin.y, c.height) << c.name;
        // The tab strip takes 36 below the head, so the content starts at 110 + 36 = 146 or 70 +
        // 36 = 106.
        EXPECT_EQ(page->scrollView->frame().origin.y, c.height + 36) << c.name;
        EXPECT_EQ(head->leftTeamName->text(), c.left) << c.name;
        EXPECT_EQ(head->rightTeamName->text(), c.right) << c.name;
        EXPECT_EQ(head->leftTopBtn->isHidden(), c.height == 70) << c.name;
        ASSERT_TRUE(page->scoreHelper) << c.name;
        // Built once: a second call keeps the head and the poller.
        const auto poller = page->scoreHelper;
        page->creatNBALiveTextView();
        EXPECT_EQ(page->headNBALiveView, head) << c.name;
        EXPECT_EQ(page->scoreHelper, poller) << c.name;
    }
    // Match info alone does not bring this head on a live page, yet the score poller is still
    // made.
    auto live = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-6.htm");
    live->neiyeContentAddResult = {{"home_team", "甲"}};
    live->creatNBALiveTextView();
    EXPECT_FALSE(live->headNBALiveView);  // a live page that is no text-live page keeps the plain head
    EXPECT_TRUE(live->scoreHelper);
    // Pictures load in the background. Waiting here keeps those loads from running on past the
    // test.
    qvtest::waitForPictureLoads();
}

// Sends the vote requests of a text-live basketball page to the test server and counts the votes
// that arrive there.
class DetailSupportTest : public DetailPageTest {
protected:
    // The base set-up runs first, so these two settings are applied last and are the ones the page
    // sees.
    void SetUp() override {
        DetailPageTest::SetUp();
        AppConfig::sharedManager().teamSupportDomain = server.origin();
        // No link-rule request of the page's own: the tests answer the rule themselves.
        AppConfig::sharedManager().haveLive = false;
    }
    // Lets picture loads end before the base fixture is taken down.
    void TearDown() override {
        qvtest::waitForPictureLoads();
        DetailPageTest::TearDown();
    }
    // Returns the page one step short of its head: creatNBALiveTextView is left to the caller, who
    // can still change the id or the configuration first.
    std::shared_ptr<QVDetailViewController> basketballPage() {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        page->createSignalScrollVWithDic({{"title", "x"}});
        window->addSubview(page->view());
        page->isTextLive = true;
        page->stitle = "青山联vs白河队";
        page->matchID = "77";
        return page;
    }
    // Counts over the server's whole request log, so a test that loops must compare with a value
    // taken at the start of its round.
    std::size_t votesSent() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == "/count/index.php";
        return count;
    }
};

// Entries are matched by name and not by position: the visiting side comes first in the first
// reply, yet home reads 12. Counts may be numbers or strings. A list without a match gives 0 on
// both sides, while a reply that is no list leaves the placeholders.
TEST_F(DetailSupportTest, SupportCountsComeFromTheVoteHost) {
    struct Case {
        const char* name;
        const char* reply;
        const char* home;
        const char* visit;
    } cases[] = {
        {"both sides", R"([{"filename":"match_77_visit","count":5},{"filename":"match_77_host","count":"12"}])", "12", "5"},
        {"no entries", R"([{"filename":"other","count":9}])", "0", "0"},
        {"no list", R"({"data":[]})", "-", "-"},
    };
    for (const auto& c : cases) {
        // The handler holds the case by reference. That works because the round waits for its
        // loads, and the next round sets the route again.
        server.route("GET", "/count/getResult.php", [&c](const auto&) { return qvtest::Reply::json(c.reply); });
        const auto before = server.requestCount();
        auto page = basketballPage();
        // An existing head would be kept, so the pointer is cleared to be sure that a new one is
        // built.
        page->headNBALiveView.reset();
        page->creatNBALiveTextView();
        // Puts a known placeholder in both buttons, so "not written" (-) can be told from "written
        // as zero" (0).
        page->headNBALiveView->updateaLeftTopNum("-", "-");
        // First see that a request has gone out, then wait for loads to end. The second wait alone
        // could pass before anything had started.
        ASSERT_TRUE(qvtest::runUntil([&] { return server.requestCount() > before; })) << c.name;
        ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << c.name;
        EXPECT_EQ(server.lastRequest("/count/getResult.php")->param("filenames"), "match_77_host,match_77_visit");
        EXPECT_EQ(buttonTitle(page->headNBALiveView->leftTopBtn), c.home) << c.name;
        EXPECT_EQ(buttonTitle(page->headNBALiveView->rightTopBtn), c.visit) << c.name;
    }
}

// Two taps on the home side start from 12. With repeats allowed they give 14 and two requests;
// otherwise the second is refused, leaving 13 and one request.
TEST_F(DetailSupportTest, VotesAddOneAndRepeatOnlyWhenTheConfigurationAllows) {
    // The reply names h_host and h_visit although the page has another id, so the side is told by
    // the ending and not by the full name.
    server.route("GET", "/count/getResult.php", [](const auto&) {
        return qvtest::Reply::json(R"([{"filename":"h_host","count":12},{"filename":"h_visit","count":7}])");
    });
    server.route("GET", "/count/index.php", [](const auto&) { return qvtest::Reply::json("{}"); });
    for (const bool repeatable : {true, false}) {
        AppConfig::sharedManager().teamSupportRepeatAble = repeatable;
        const std::size_t sentBefore = votesSent();
        auto page = basketballPage();
        // Replaces the fixture's 77 before the head is created, so the vote is sent with an id
        // containing & and =.
        page->matchID = "77&x=1";
        page->creatNBALiveTextView();
        const auto head = page->headNBALiveView;
        // The fetched count must be on the button before the tap, or 13 and 14 would have no fixed
        // starting point.
        ASSERT_TRUE(qvtest::runUntil([&] { return buttonTitle(head->leftTopBtn) == "12"; }));
        head->leftTopBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        if (!repeatable) {
            EXPECT_EQ(headToast(*page->view()), "点赞成功");
        }
        qvtest::advance(10);  // the toast has gone
        head->leftTopBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(buttonTitle(head->leftTopBtn), repeatable ? "14" : "13");
        // Selected marks a side whose single vote is spent. With repeats allowed the button stays
        // unselected.
        EXPECT_EQ(head->leftTopBtn->isSelected(), !repeatable);
        if (!repeatable) {
            EXPECT_EQ(headToast(*page->view()), "不能重复顶");
        }
        // The server's log carries over from the first round, hence the offset. A refused tap
        // sends nothing.
        const std::size_t expected = sentBefore + (repeatable ? 2 : 1);
        ASSERT_TRUE(qvtest::runUntil([&] { return votesSent() == expected; })) << repeatable;
        // The id is encoded: it cannot add parameters of its own.
        EXPECT_EQ(server.lastRequest("/count/index.php")->param("filename"), "match_77&x=1_host");
    }
}

// A tap raises the number at once, 7 to 8, before the host has answered. When the request fails
// the number returns to 7 and the side is freed again, with or without repeats.
TEST_F(DetailSupportTest, AVoteTheHostDidNotTakeIsTakenBack) {
    server.route("GET", "/count/getResult.php", [](const auto&) {
        return qvtest::Reply::json(R"([{"filename":"h_host","count":12},{"filename":"h_visit","count":7}])");
    });
    struct Case {
        const char* name;
        bool repeatable;
        int status;  // 0: the connection breaks
    } cases[] = {{"server error, one vote a side", false, 500}, {"broken transfer, repeatable", true, 0}};
    for (const auto& c : cases) {
        server.route("GET", "/count/index.php", [&c](const auto&) {
            auto reply = qvtest::Reply::json(R"({"result":"ok"})", c.status == 0 ? 200 : c.status);
            // Status 0 is sent as a 200 whose body is cut short, so the failure lies in the
            // transfer and not in the status.
            if (c.status == 0) reply.truncateAfter = 2;
            return reply;
        });
        AppConfig::sharedManager().teamSupportRepeatAble = c.repeatable;
        const std::size_t sentBefore = votesSent();
        auto page = basketballPage();
        page->creatNBALiveTextView();
        const auto head = page->headNBALiveView;
        ASSERT_TRUE(qvtest::runUntil([&] { return buttonTitle(head->rightTopBtn) == "7"; })) << c.name;
        head->rightTopBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(buttonTitle(head->rightTopBtn), "8") << c.name;  // counted at once
        // The vote must have reached the server and its load ended before the number is read
        // again. Read earlier, it could still be the 8 from the tap.
        ASSERT_TRUE(qvtest::runUntil([&] { return votesSent() == sentBefore + 1; })) << c.name;
        ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << c.name;
        EXPECT_EQ(buttonTitle(head->rightTopBtn), "7") << c.name;
        // Shown after the toast of the tap, when there was one.
        bool failureShown = false;
        // Looks first, then moves the clock: up to 40 steps of 0.25 s, 10 s in all, since the
        // failure text may have to wait its turn.
        for (int step = 0; step < 40 && !failureShown; ++step, qvtest::advance(0.25)) {
            failureShown = headToast(*page->view()) == "请求失败";
        }
        EXPECT_TRUE(failureShown) << c.name;
        // Only the voted side is rolled back; the other keeps its fetched 12.
        EXPECT_EQ(buttonTitle(head->leftTopBtn), "12") << c.name;
        // The vote did not count: the side can be voted for again.
        EXPECT_FALSE(head->rightTopBtn->isSelected()) << c.name;
        // Lets the failure toast go before the second tap.
        qvtest::advance(10);
        head->rightTopBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        // Had the failed vote still counted, single-vote mode would have refused this tap and left
        // 7.
        EXPECT_EQ(buttonTitle(head->rightTopBtn), "8") << c.name;
        ASSERT_TRUE(qvtest::runUntil([&] { return votesSent() == sentBefore + 2; })) << c.name;
        ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << c.name;
    }
}

// The channel button waits for a rule still under way, then lists the live links filtered by it.
TEST_F(DetailSupportTest, TheChannelSheetWaitsForTheRuleAtMostFiveSeconds) {
    struct Case {
        const char* name;
        // Only the sign is tested: zero or more means that an answer is handed in after the first
        // 1.5 s.
        double ruleAfter;  // negative: no answer
        // The rule drops the link whose address contains "ads." and puts its own entry, marked
        // front, before the rest. Without a rule both links are listed as they are. Refresh and
        // cancel close either list.
        std::vector<std::string> titles;
    } cases[] = {
        {"rule in time", 2, {"官方信号", "高清直播", "刷新", "取消"}},
        {"no rule within 5 s", -1, {"高清直播", "备用 ads 信号", "刷新", "取消"}},
    };
    for (const auto& c : cases) {
        // Open sheets are shared state, so one left from before could be taken for this round's.
        ui::ActionSheet::resetForTesting();
        auto page = basketballPage();
        page->creatNBALiveTextView();
        page->LiveListLinkArr = fnd::Json::parse(R"([{"name":"高清直播","url":"http://tv.quorvex.test/1"},
            {"name":"备用 ads 信号","url":"http://ads.quorvex.test/2"}])");
        // A count of 0 stands for a request still under way: the tap has to wait until an answer
        // comes or the limit passes.
        page->ruleSemaphore = std::make_shared<fnd::Semaphore>(0);
        page->headNBALiveView->midChannelBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        qvtest::advance(1.5);
        // 1.5 s is well inside the limit and nothing has answered yet, so neither case may show a
        // sheet.
        EXPECT_FALSE(ui::ActionSheet::topSheet()) << c.name;
        if (c.ruleAfter >= 0) {
            auto reply = std::make_shared<RequestResultObj>();
            reply->flag = 1;
            reply->data = fnd::Json::parse(R"({"kaiguan":"on","hide":{"domains":["ads."]},
                "add":[{"name":"官方信号","url":"http://tv.quorvex.test/0","front":true}]})");
            page->handlePinDaoRuleReply(reply);
        }
        // 1.5 + 4 = 5.5 s, past the limit, so the sheet is due in both cases.
        qvtest::advance(4);
        const auto sheet = ui::ActionSheet::topSheet();
        ASSERT_TRUE(sheet) << c.name;
        EXPECT_EQ(sheet->title().value_or(""), "选择要打开得信号");
        std::vector<std::string> titles;
        for (long i = 0; i < sheet->numberOfButtons(); ++i) titles.push_back(sheet->buttonTitleAtIndex(i));
        EXPECT_EQ(titles, c.titles) << c.name;
        // Closed through cancel, so the sheet found further down can only be the second one.
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
        // The rule worked on a copy: the page's list is as it was, and a second opening lists the
        // same entries (no added entry twice). After an answer it passes at once; without one it
        // waits again.
        EXPECT_EQ(page->LiveListLinkArr.size(), 2u) << c.name;
        page->headNBALiveView->midChannelBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        qvtest::advance(c.ruleAfter >= 0 ? 0.01 : 5.01);
        const auto again = ui::ActionSheet::topSheet();
        ASSERT_TRUE(again) << c.name;
        EXPECT_EQ(again->numberOfButtons(), static_cast<long>(c.titles.size())) << c.name;
        again->dismissWithClickedButtonIndex(again->cancelButtonIndex(), false);
    }
}

// Without a semaphore the tap shows neither a sheet nor a toast. With the wait passed but no
// usable link, it says 暂无信号.
TEST_F(DetailSupportTest, TheChannelButtonWithoutARuleRequestOrLinksDoesLittle) {
    auto page = basketballPage();
    page->creatNBALiveTextView();
    page->headNBALiveView->midChannelBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Longer than the 5 s limit, so a sheet that was merely delayed would have appeared by now.
    qvtest::advance(6);
    EXPECT_FALSE(ui::ActionSheet::topSheet());  // no rule request was started for the page
    EXPECT_EQ(headToast(*page->view()), "");
    // A count of 1 lets the first wait through at once. The list is not empty, but its one entry
    // is a plain string and not a link record.
    page->ruleSemaphore = std::make_shared<fnd::Semaphore>(1);
    page->LiveListLinkArr = fnd::Json::array({"not a link"});
    page->headNBALiveView->midChannelBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    qvtest::advance(0.01);
    EXPECT_EQ(headToast(*page->view()), "暂无信号");
}

// The page's link picks the club page, /nba/ or /zuqiu/ leading to different paths. Team names are
// escaped as values: A&B becomes A%26B and #C becomes %23C, so neither can end its parameter or
// start a fragment.
TEST_F(DetailPageTest, ClubPagesEscapeEachValue) {
    struct Case {
        const char* link;
        bool home;
        const char* expected;
    } cases[] = {
        {"/nba/2026/qv-5.htm", true, "/m_basketball/team.html?match=%E9%9D%92%E5%B1%B1%E6%9D%AF&team=A%26B&hidenav=true&backbtn=false"},
        {"/zuqiu/2026/qv-5.htm", false, "/html/mobile/team.html?match=%E9%9D%92%E5%B1%B1%E6%9D%AF&team=%23C&hidenav=true&backbtn=false"},
    };
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, c.link);
        page->league = {{"name_cn", "青山杯"}};
        page->neiyeContentAddResult = {{"home_team", "A&B"}, {"visit_team", "#C"}};
        const std::string url = page->clubPageURL(c.home);
        // Cuts off scheme and host: the search starts 3 characters on, just behind "://", and
        // keeps everything from the next slash.
        EXPECT_EQ(url.substr(url.find('/', url.find("://") + 3)), c.expected) << c.link;
    }
}

// A score is written only when both sides are present. Once the match is over and scores are
// hidden, the number stays as it was while the status line still changes.
TEST(QVHeadNBALiveViewTest, ScoresNeedBothSidesAndFreezeWhenHiddenAfterTheEnd) {
    auto head = detailtest::builtHead();
    head->updateMidMatchStatusWithStr("第2节");
    // An empty string and a missing value count alike. The whole update is dropped, so the status
    // also stays 第2节 and does not become 第3节.
    for (const auto& [home, visit] : std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>{
             {"", "3"}, {"3", std::nullopt}, {std::nullopt, "3"}}) {
        head->updateHostScore(home, visit, "第3节");
        EXPECT_EQ(head->midContent->text(), "-");
        EXPECT_EQ(head->midSubOfContent(), "第2节");
    }
    SettingValues::shared().bifeng = 1;  // "不显示比分"
    // The match is still running here, so the hide setting does not hold the score back.
    head->updateHostScore("50", "48", "第3节");
    EXPECT_EQ(head->midContent->text(), " 50 - 48 ");
    head->matchIsOver();
    head->updateHostScore("99", "97", "完场");
    EXPECT_EQ(head->midContent->text(), " 50 - 48 ");
    EXPECT_EQ(head->midSubOfContent(), "完场");
    // Showing scores again lets 99 - 97 through. It also puts the shared setting back to 0 for
    // later tests.
    SettingValues::shared().bifeng = 0;
    head->updateHostScore("99", "97", "完场");
    EXPECT_EQ(head->midContent->text(), " 99 - 97 ");
    // The finished head is the low one: 70 high, its bottom bar at 20, without touches or channel
    // button.
    EXPECT_EQ(head->frame().size.height, 70);
    EXPECT_EQ(head->bottomV->frame().origin.y, 20);
    EXPECT_FALSE(head->bottomV->isUserInteractionEnabled());
    EXPECT_TRUE(head->midChannelBtn->isHidden());
}

// The strip's width is home / (home + visit) of the head's width: 3 and 1 give 0.75, or 240 of
// 320. Negative numbers and text count as 0, and a total of 0 gives one half, which avoids
// dividing by zero.
TEST(QVHeadNBALiveViewTest, TheStripShowsTheHomeShare) {
    struct Case {
        const char* left;
        const char* right;
        double share;
    } cases[] = {{"0", "0", 0.5}, {"3", "1", 0.75}, {"0", "5", 0}, {"abc", "2", 0}, {"-1", "1", 0}, {"-1", "-1", 0.5}};
    auto head = detailtest::builtHead(320);
    for (const auto& c : cases) {
        head->updateaLeftTopNum(c.left, c.right);
        EXPECT_DOUBLE_EQ(head->progressView->frame().size.width, c.share * 320) << c.left << " " << c.right;
    }
    head->updateaLeftTopNum("12", "7");
    head->addTopCountIsHost(true);
    EXPECT_EQ(buttonTitle(head->leftTopBtn), "13");
    // The added vote raises the total too: 13 of 13 + 7 = 20, which is 208 of 320.
    EXPECT_DOUBLE_EQ(head->progressView->frame().size.width, 13.0 / 20 * 320);
    // Text counts as 0 for a vote as well, so the first one makes it 1.
    head->updateaLeftTopNum("x", "7");
    head->addTopCountIsHost(true);
    EXPECT_EQ(buttonTitle(head->leftTopBtn), "1");
}

TEST(QVHeadNBALiveViewTest, TheChannelButtonShowsOnlyWithBarVideoAndTapsReachTheCallbacks) {
    for (const bool barVideo : {true, false}) {
        // Set before the head is built, as the button's place in the bottom bar is checked
        // straight afterwards.
        AppConfig::sharedManager().haveBarVideo = barVideo;
        auto head = detailtest::builtHead();
        // True on both sides or false on both. Without bar video the button still exists outside
        // the bar, so its title and taps work as before.
        EXPECT_EQ(head->midChannelBtn->superview() == head->bottomV, barVideo);
        head->setHeadChannelBtnTitle("暂无信号");
        EXPECT_EQ(buttonTitle(head->midChannelBtn), "暂无信号");
        std::vector<std::string> taps;
        head->midChannelBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // no callback: nothing
        head->setLiveTextChannel([&] { taps.push_back("channel"); });
        head->setLiveTextTop([&](bool home, const std::shared_ptr<ui::Button>&) { taps.push_back(home ? "home" : "visit"); });
        head->midChannelBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        head->rightTopBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        head->leftTopBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        // Three entries in tap order: the tap made before the callbacks were set has left none.
        // The right button reports visit and the left one home.
        EXPECT_EQ(taps, (std::vector<std::string>{"channel", "visit", "home"}));
    }
}

// Draws four heads to PNG files, covering both sports, live and finished, by day and night.
TEST_F(DetailPageTest, FootballAndBasketballHeadsRenderLiveAndFinishedByDayAndNight) {
    AppConfig::sharedManager().haveBarVideo = true;
    struct Case {
        const char* name;
        bool basketball;
        bool finished;
        const char* theme;
    } cases[] = {
        {"football-live-day", false, false, "NORMAL"},   {"football-finished-night", false, true, "NIGHT"},
        {"basketball-live-night", true, false, "NIGHT"}, {"basketball-finished-day", true, true, "NORMAL"},
    };
    for (const auto& c : cases) {
        ui::ThemeManager::sharedManager().setCurrentTheme(c.theme);
        // Only the finished basketball case uses a video page. The other three are live pages.
        auto page = loadedPage(c.finished && c.basketball ? QVDetailViewController::kVideo : QVDetailViewController::kLive,
                               c.basketball ? "/nba/2026/qv-9.htm" : "/zuqiu/2026/qv-9.htm");
        window->addSubview(page->view());
        page->createSignalScrollVWithDic({{"title", "x"}});
        page->stitle = "青山杯 青山联vs白河队";
        page->matchID = "9";
        if (c.basketball) {
            page->isTextLive = true;
            page->neiyeContentAddResult = {{"home_team", "青山联"}, {"visit_team", "白河队"}};
            page->creatNBALiveTextView();
            page->headNBALiveView->updateHostScore(c.finished ? "101" : "56", c.finished ? "99" : "50",
                                                   c.finished ? "完场" : "第3节 05:00");
            page->headNBALiveView->updateaLeftTopNum("30", "10");
        } else {
            page->creatLivingHeadViewWithDic(fnd::Json{{"bifen_a", "2"}, {"bifen_b", "1"}},
                                             c.finished ? "完场" : "下半场 67'");
        }
        const auto path = qvtest::appHome() / (std::string("head-") + c.name + ".png");
        EXPECT_TRUE(ui::renderToPNG(page->view(), path, 1)) << c.name;
        // A rough check that the picture has content; it does not compare the drawing itself.
        EXPECT_GT(std::filesystem::file_size(path), 1000u) << c.name;
        // When this variable is set, the pictures are also copied to that folder, which must
        // already exist. Pictures of an earlier run are overwritten.
        if (const char* keep = std::getenv("QV_TEST_PNG_DIR")) {
            std::filesystem::copy_file(path, std::filesystem::path(keep) / path.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // The window is shared by the rounds, so each page is taken out before the next is added.
        page->view()->removeFromSuperview();
    }
    qvtest::waitForPictureLoads();
}

}  // namespace
