/*
 * Checks how an inside page turns its data into a bar of tabs and a row of pages side by side.
 * headSwitchTitles picks the titles from the page kind, its addresses and HTML, and the switches
 * in AppConfig; createSignalScrollVWithDic then builds the bar and the matching pages in
 * scrollVArr. One index means the same tab in the bar, in scrollVArr and in the scroll offset,
 * which is the index times the page width, and pullV and currentOpention follow it. Page fields
 * and shared settings therefore have to be set before the build.
 */
#include "app/SettingValues.h"
#include "comments/CommentTool.h"
#include "match/QVHeadNBALiveView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/app/Orientation.h"
#include "platform/ui/render/Render.h"
#include "schedule/MatchLinkInfo.h"
#include "platform/ui/scroll/ScrollView.h"
#include "stats/BifenView.h"
#include "stats/FootballLiveUpView.h"
#include "tests/match/DetailPageFixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

using detailtest::DetailPageTest;
using Titles = std::vector<std::string>;

// setUp gets both the page and the shared configuration, since either can add or remove a tab. The
// titles are compared in order, not as a set.
struct TitleCase {
    const char* name;
    std::function<void(QVDetailViewController&, AppConfig&)> setUp;
    Titles titles;
};

TEST_F(DetailPageTest, TabTitlesFollowTheItem) {
    const TitleCase cases[] = {
        {"live football with everything",
         [](auto& p, auto&) {
             p.viewCtrlType = 0;
             // Text live together with the football label puts 首发 and 数据 directly after 直播. On the
             // live page further down, where they come from HTML fields, they stand after 评论.
             p.isTextLive = true;
             p.neiyeLabels = "足球";
             p.neiyeHeadTitle = "青山联 vs 白河队";
             p.urlGuess = "http://guess.qv.quorvex.test/g";
             p.HTMLZhanBao = "/zhanbao/1.htm";
             p.neiyeContentAddResult = {{"jijin_url", "/jijin/1.htm"}};
         },
         {"直播", "首发", "数据", "评论", "竞猜", "战报", "集锦"}},
        {"replay video",
         [](auto& p, auto&) {
             p.viewCtrlType = 1;
             // The replay filename makes 录像 the leading tab and puts 集锦 last. The next case has
             // the same other fields without it, and the two tabs swap places.
             p.filename = "/nba/a/v-luxiang.htm";
             p.matchID = "5";
             p.neiyeUrlOverLuxiang = "http://x/luxiang.htm";
         },
         {"录像", "评论", "集锦"}},
        {"highlights video with a replay",
         [](auto& p, auto&) {
             p.viewCtrlType = 1;
             p.matchID = "5";
             p.neiyeUrlOverLuxiang = "http://x/luxiang.htm";
         },
         {"集锦", "评论", "录像"}},
        {"live page with live switched off",
         [](auto& p, auto& config) {
             p.viewCtrlType = 0;
             config.haveLive = false;
         },
         {"评论"}},
        {"new inside page", [](auto& p, auto&) { p.viewCtrlType = 2; }, {"新闻"}},
        {"comments off",
         [](auto& p, auto&) {
             p.viewCtrlType = 0;
             p.resultDic = {{"disable_comment", "1"}};
         },
         {"直播"}},
        {"guess needs the bar video switch",
         [](auto& p, auto& config) {
             p.viewCtrlType = 0;
             p.urlGuess = "http://guess.qv.quorvex.test/g";
             // The guess address is set, yet turning this switch off is enough to take 竞猜 away.
             config.haveBarVideo = false;
         },
         {"直播", "评论"}},
        {"statistics and line-up HTML of a live page",
         [](auto& p, auto&) {
             p.viewCtrlType = 0;
             p.HTMLTongJi = "<p>表</p>";
             p.HTMLShouFa = "<p>阵</p>";
         },
         {"直播", "评论", "数据", "首发"}},
        {"video with statistics, highlights off",
         [](auto& p, auto& config) {
             p.viewCtrlType = 1;
             p.matchID = "5";
             p.HTMLTongJi = "<p>表</p>";
             config.haveJijing = false;
         },
         {"评论", "数据"}},
        {"lottery",
         [](auto& p, auto& config) {
             p.viewCtrlType = 0;
             p.urlCaipiao = "http://lottery.quorvex.test/football/";
             config.caipiaoIsShow = true;
             config.caipiaoTitle = "彩票";
         },
         {"直播", "评论", "彩票"}},
        {"other kind", [](auto& p, auto&) { p.viewCtrlType = 3; }, {"评论"}},
    };
    for (const auto& c : cases) {
        auto& config = AppConfig::sharedManager();
        // The configuration outlives a case, so the switches that the cases change are put back
        // before each one.
        config.haveLive = config.haveJijing = config.haveLuxiang = config.haveBarVideo = true;
        config.caipiaoIsShow = false;
        // The titles come from fields alone, so the page needs neither a loaded view nor an answer
        // from the server.
        auto page = ui::ViewController::create<QVDetailViewController>();
        c.setUp(*page, config);
        EXPECT_EQ(page->headSwitchTitles(), c.titles) << c.name;
    }
}

TEST_F(DetailPageTest, EveryTitleHasItsPage) {
    struct Case {
        const char* name;
        std::int32_t kind;
        const char* filename;
        bool jijing;
        Titles titles;
        // Says which pages are a PullTableView. The replay page is one when highlights are on and
        // another kind of view when they are off; the comment page is a table in both cases.
        std::vector<bool> tables;
    } cases[] = {
        {"replay video without highlights", 1, "/nba/a/v-luxiang.htm", false, {"录像", "评论"}, {false, true}},
        {"replay video", 1, "/nba/a/v-luxiang.htm", true, {"录像", "评论", "集锦"}, {true, true, true}},
    };
    for (const auto& c : cases) {
        auto& config = AppConfig::sharedManager();
        config.haveJijing = c.jijing;
        auto page = loadedPage(c.kind, c.filename);
        page->matchID = "5";
        page->neiyeUrlOverLuxiang = server.origin() + "/m/ios/json/nba/a/v-luxiang.htm";
        page->createSignalScrollVWithDic({{"title", "录像"}});
        ASSERT_EQ(page->switchBtn->btnTitleArr, c.titles) << c.name;
        // Asserted, not just expected, because the loop below indexes scrollVArr by title
        // position.
        ASSERT_EQ(page->scrollVArr.size(), c.titles.size()) << c.name;
        for (std::size_t i = 0; i < c.tables.size(); ++i) {
            EXPECT_EQ(std::dynamic_pointer_cast<PullTableView>(page->scrollVArr[i]) != nullptr, c.tables[i]) << c.name << i;
            EXPECT_EQ(page->scrollVArr[i]->frame().origin.x, page->view()->bounds().size.width * static_cast<double>(i))
                << c.name;
        }
        // Puts the switch back for tests that run later, as they share the configuration.
        config.haveJijing = true;
    }
}

TEST_F(DetailPageTest, NativeStatisticsAndLineUpGetTheMatch) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    page->neiyeUrl = server.origin() + "/m/ios/json/nba/quorvex/qv-1.htm";
    page->isTextLive = true;
    page->neiyeLabels = "足球";
    // The match id arrives as a number and reaches the score and line-up views as text: 61 becomes
    // "61".
    page->createSignalScrollVWithDic({{"match_id", 61}, {"title", "甲 vs 乙"}});
    EXPECT_EQ(page->switchBtn->btnTitleArr, (Titles{"直播", "首发", "数据", "评论"}));
    ASSERT_TRUE(page->bifenV);
    EXPECT_EQ(page->bifenV->matchId(), "61");
    ASSERT_TRUE(page->shoufaFootballView);
    EXPECT_EQ(page->shoufaFootballView->matchId(), "61");
}

TEST_F(DetailPageTest, ANewsPageWithoutMatchHasNoVisibleTabBar) {
    auto page = loadedPage(QVDetailViewController::kNews, "/zuqiu/2026-12-13/n1.htm");
    page->createSignalScrollVWithDic({{"title", "新闻"}});
    // The bar is hidden, not missing: it still holds its title, while the scroll view takes the
    // whole page, including the space the bar would have used.
    EXPECT_TRUE(page->switchBtn->isHidden());
    EXPECT_EQ(page->scrollView->frame(), page->view()->bounds());
    EXPECT_EQ(page->switchBtn->btnTitleArr, (Titles{"新闻"}));
}

TEST_F(DetailPageTest, SixTitlesScrollOnAPhone) {
    struct Case {
        std::size_t extra;
        bool scrolls;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
        page->urlGuess = "http://g";
        page->HTMLZhanBao = "/z.htm";
        page->HTMLTongJi = "<p>表</p>";  // 直播 评论 竞猜 战报 数据
        // The line-up HTML adds the sixth title. Five titles share the bar's width and scrollV
        // stays null; with six the bar gets a scroll view.
        if (c.extra) page->HTMLShouFa = "<p>阵</p>";
        page->createSignalScrollVWithDic({{"title", "甲"}});
        EXPECT_EQ(page->switchBtn->btnTitleArr.size(), 5 + c.extra);
        EXPECT_EQ(page->switchBtn->scrollV != nullptr, c.scrolls) << c.extra;
    }
}

TEST_F(DetailPageTest, APageOpenedAtACommentGoesToTheCommentTab) {
    auto page = makePage("");
    // The floor is set before view() loads the page, so the later build already knows that it has
    // to go to a comment.
    page->setFloor(4, 2);
    page->view();
    page->viewCtrlType = QVDetailViewController::kLive;
    SettingValues::shared().bifeng = 1;  // the hide-scores setting does not count here
    page->createSignalScrollVWithDic({{"title", "甲"}, {"match_id", 3}});
    const auto toast = ui::Toast::currentToast(*page->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "评论定位中...");
    // The build still opens on 直播. The bar changes within the next second, and 0.4 seconds later
    // the pages have moved by one width, since 评论 is index 1; the option and the table then match
    // it.
    EXPECT_EQ(page->switchBtn->currentTitle(), "直播");
    qvtest::advance(1.0);
    EXPECT_EQ(page->switchBtn->currentTitle(), "评论");
    qvtest::advance(0.4);
    EXPECT_EQ(page->scrollView->contentOffset().x, page->view()->bounds().size.width);
    EXPECT_EQ(page->currentOpention, 2048);
    EXPECT_EQ(page->pullV, page->scrollVArr[1]);
}

TEST_F(DetailPageTest, HiddenScoresOpenOnTheReplay) {
    SettingValues::shared().bifeng = 1;
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    // This address brings the 录像 tab that the page opens on. It is the third title, hence index 2
    // in scrollVArr.
    page->neiyeUrlOverLuxiang = server.origin() + "/m/ios/json/quorvex/qv-1-luxiang.htm";
    page->createSignalScrollVWithDic({{"title", "甲"}});
    EXPECT_EQ(page->switchBtn->btnTitleArr, (Titles{"直播", "评论", "录像"}));
    EXPECT_EQ(page->switchBtn->currentTitle(), "录像");
    EXPECT_EQ(page->currentOpention, 16);
    EXPECT_EQ(page->pullV, page->scrollVArr[2]);
}

TEST_F(DetailPageTest, TapsAndSwipesKeepBarAndPagesInStep) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    page->HTMLZhanBao = "/z.htm";
    page->createSignalScrollVWithDic({{"title", "甲"}, {"match_id", 3}});
    ASSERT_EQ(page->switchBtn->btnTitleArr, (Titles{"直播", "评论", "战报", "数据"}));
    page->setStatisName("综合内页-直播");

    const auto tab = page->switchBtn->getBtnIndex(2);
    ASSERT_TRUE(tab);
    page->switchBtn->clickBtnAction(*tab);
    // A tap adds the tab's title to the current statistics name: "综合内页-直播" becomes "综合内页-直播评论".
    // After the swipe below the name is "综合内页-数据", with the earlier tab names gone.
    EXPECT_EQ(page->statisName().value_or(""), "综合内页-直播评论");
    qvtest::advance(0.5);
    const double width = page->view()->bounds().size.width;
    EXPECT_EQ(page->scrollView->contentOffset().x, width);
    EXPECT_EQ(page->pullV, page->scrollVArr[1]);
    EXPECT_EQ(page->currentOpention, 2048);

    page->resultDic = {{"match_id", 3}};
    // The delegate calls are made by hand in the order a finger causes them: start of the drag,
    // movement, end of deceleration. Three widths lead to index 3, 数据. The bar is checked after
    // the movement, the table and the option after the end.
    page->scrollViewWillBeginDragging(*page->scrollView);
    page->scrollView->setContentOffset({3 * width, 0});
    qvtest::advance(0.3);
    EXPECT_EQ(page->switchBtn->currentTitle(), "数据");
    page->scrollViewDidEndDecelerating(*page->scrollView);
    EXPECT_EQ(page->pullV, page->scrollVArr[3]);
    EXPECT_EQ(page->currentOpention, 64);
    EXPECT_EQ(page->statisName().value_or(""), "综合内页-数据");
}

TEST_F(DetailPageTest, RotationReLaysThePages) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    page->createSignalScrollVWithDic({{"title", "甲"}, {"match_id", 3}});
    const auto pages = page->scrollVArr.size();
    page->view()->setFrame({0, 0, 568, 320});
    // The view already has its new size, and the argument is the orientation being left. The
    // layout has to use the new bounds, which leave 320 - 96 = 224 points for the pages.
    page->didRotateFromInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    // Under the match's 60-point head and the 36-point tab bar.
    EXPECT_EQ(page->scrollView->frame(), (gfx::Rect{0, 96, 568, 320 - 96}));
    EXPECT_EQ(page->scrollView->contentSize().width, 568.0 * static_cast<double>(pages));
}

TEST_F(DetailPageTest, LiveAndFinishedMatchPagesRender) {
    struct Case {
        const char* name;
        const char* id;
        const char* status;
        bool finished;
    } cases[] = {{"live", "77", "下半场 67'", false}, {"finished", "88", "完场", true}};
    for (const auto& c : cases) {
        auto item = detailtest::liveItem();
        item["match_id"] = c.id;
        auto file = detailtest::liveMatchFile();
        if (c.finished) file["luxiang_url"] = std::string("/quorvex/2026/qv-") + c.id + "-luxiang.htm";
        const std::string link = std::string("/quorvex/2026/qv-") + c.id + ".htm";
        serveJson("/m/ios/json" + link, item);
        serveJson(std::string("/json/match/") + c.id + ".htm", file);
        auto page = makePage(link);
        page->headNBALiveView = QVHeadNBALiveView::create({0, 0, 320, 60});
        page->view();
        window->addSubview(page->view());
        // The item comes from the test server, so the tab bar appears some time after view(). The
        // steps below use pullV and need the built page.
        ASSERT_TRUE(qvtest::runUntil([&] { return page->switchBtn != nullptr; }));
        auto entry = BaseObject::create<MatchLinkInfo>(fnd::Json{{"id", "77"}});
        entry->setHome_score("2");
        entry->setVisit_score("1");
        entry->period_cn = c.status;
        page->scoreDidFinishedWithMatchEntity(entry);
        page->headNBALiveView->setFrame({0, 0, page->view()->bounds().size.width, 60});
        page->pullV->setTableHeaderView(page->headNBALiveView);
        // Hours before the kick-off by the device clock: the page moves to the guess tab.
        ASSERT_TRUE(qvtest::runUntil([&] { return page->KChannelNBAMatchAutoScrollToGuessKey; })) << c.name;
        qvtest::advance(1);
        const auto path = qvtest::appHome() / (std::string("match-") + c.name + ".png");
        EXPECT_TRUE(ui::renderToPNG(window, path, 1)) << c.name;
        // Guards against an empty or cut-off picture by size alone; what it shows is not compared.
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        // If the variable names a directory, the picture is also copied there for viewing and
        // replaces one of the same name. The directory has to exist, or copy_file throws.
        if (const char* keep = std::getenv("QV_TEST_PNG_DIR")) {
            std::filesystem::copy_file(path, std::filesystem::path(keep) / path.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // Takes the page out of the window so that the next case's picture does not include it.
        page->view()->removeFromSuperview();
    }
}

}  // namespace
