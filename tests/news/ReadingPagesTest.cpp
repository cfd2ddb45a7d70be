// The pages of the news reading tools on the news tab's stack: special topics against the
// loopback server, the viewing history and the favourites.

#include "tests/news/NewsTabFixture.h"

#include "app/NetworkState.h"
#include "core/Common.h"
#include "match/QVDetailViewController.h"
#include "news/CollectViewController.h"
#include "tests/support/ScopedFailingDocumentWrites.h"
#include "news/HistoryManager.h"
#include "news/HistoryVideoNewsVC.h"
#include "news/KRTSpecialViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "schedule/RootViewController.h"
#include "ui/QVTableView.h"
#include "web/WebViewController.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using namespace newstest;

// Adds page helpers to the news tab fixture. Tests put their files or records in place, open()
// pushes the page under test on the tab's navigation stack, and rows are then read and tapped
// through the table's data source and the page's own delegate methods.
class ReadingPagesTest : public NewsTabFixture {
protected:
    // Builds the news tab, then pushes a page of type T on it. configure runs before the push, so
    // a topic's address or id is set by the time the page appears. Requests may still be on their
    // way on return, so pages that load from the server need settle() afterwards. Calling it again
    // replaces the fixture's window and stack.
    template <class T>
    std::shared_ptr<T> open(std::function<void(T&)> configure = nullptr) {
        show(1);
        auto page = ui::ViewController::create<T>();
        if (configure) configure(*page);
        nav->pushViewController(page, false);
        fnd::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        return page;
    }
    std::shared_ptr<ui::ViewController> topScreen() const { return nav->viewControllers().back(); }
    // Asks the data source directly, so a row can be read whether or not it is on screen. A
    // missing cell gives an empty string.
    static std::string rowText(ui::TableView& table, long row, long section = 0) {
        auto cell = table.dataSource()->tableViewCellForRowAtIndexPath(table, ui::IndexPath::forRow(row, section));
        return cell ? cell->textLabel()->text() : "";
    }
    // A topic with four rows of different models: news, match, web and gallery. The argument
    // becomes the address of the web row, and the label "篮球" is what the inside pages are expected
    // to receive.
    static Json topic(const std::string& url) {
        return {{"id", "123"},
                {"topic_title", "半程回顾"},
                {"title", "分享标题"},
                {"image", ""},
                {"thumbnail", ""},
                {"label", "篮球"},
                {"list",
                 Json::array({{{"title", "新闻一"}, {"url", "http://news.qv.quorvex.test/news/2026-12-13/1.htm"},
                               {"model", "news"}, {"createtime", "2026-12-13 08:00:00"}},
                              {{"title", "比赛"}, {"url", "http://web.qv.quorvex.test/quorvex/20261213/3103.htm"},
                               {"model", "match"}},
                              {{"title", "网页"}, {"url", url}, {"model", "web"}},
                              {{"title", "其他"}, {"url", "/x"}, {"model", "gallery"}}})}};
    }
};

// ---- Special topics ----

TEST_F(ReadingPagesTest, TopicAddressesFollowTheUrlOrTheId) {
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> topicID;
        std::string id, file, web, statistics;
    };
    // With an address, the id comes from its file name: "/json/topic/123.json" gives "123", and
    // statistics report that path. With an id alone, the addresses are built from it,
    // percent-encoded so that "a b/c" becomes "a%20b%2Fc", and statistics report the web address.
    const std::vector<Case> cases = {
        {"/json/topic/123.json", std::nullopt, "123", "http://www.qv.quorvex.test/json/topic/123.json",
         "http://web.qv.quorvex.test/topic/index.html?id=123", "/json/topic/123.json"},
        {std::nullopt, "a b/c", "a b/c", "http://www.qv.quorvex.test/json/topic/a%20b%2Fc.json",
         "http://web.qv.quorvex.test/topic/index.html?id=a%20b%2Fc", "http://web.qv.quorvex.test/topic/index.html?id=a%20b%2Fc"},
    };
    for (const auto& c : cases) {
        auto page = ui::ViewController::create<KRTSpecialViewController>();
        page->setTopicID(c.topicID);
        // Set after the id on purpose: in the second case a missing address must leave the id "a
        // b/c" untouched.
        page->setUrl(c.url);
        EXPECT_EQ(page->topicID(), c.id);
        EXPECT_EQ(page->topicFileURL(), c.file);
        EXPECT_EQ(page->topicWebURL(), c.web);
        EXPECT_EQ(page->statisticsURL(), c.statistics);
    }
}

TEST_F(ReadingPagesTest, ATopicShowsItsRowsAndOpensThemByKind) {
    // The file must be served before open(), because the page starts loading when it is pushed.
    site.setFile("/json/topic/123.json", topic("http://web.qv.quorvex.test/activity/a.htm").dump());
    const auto page = open<KRTSpecialViewController>([](auto& p) { p.setUrl("/json/topic/123.json"); });
    ASSERT_TRUE(settle());
    EXPECT_EQ(page->title(), "专题页");
    EXPECT_EQ(page->lblTitle->text(), "半程回顾");
    EXPECT_FALSE(Common::isWaitingAnimating(std::static_pointer_cast<ui::ViewController>(page)));
    ASSERT_EQ(page->tableView->numberOfRowsInSection(0), 4);
    // The header picture keeps a 16:9 shape, so at a width of 375 it is about 211 high.
    EXPECT_EQ(page->headerView->frame().size.height, page->view()->bounds().size.width * 9 / 16);
    auto& table = *page->tableView;
    struct Tap {
        long row;
        std::string filename;
    };
    // News and match rows both open the inside page. The host is cut from the address and the path
    // alone is passed on.
    for (const auto& tap : std::vector<Tap>{{0, "/news/2026-12-13/1.htm"}, {1, "/quorvex/20261213/3103.htm"}}) {
        page->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(tap.row, 0));
        const auto detail = std::dynamic_pointer_cast<QVDetailViewController>(topScreen());
        ASSERT_TRUE(detail) << tap.row;
        EXPECT_EQ(detail->filename, tap.filename);
        EXPECT_EQ(detail->neiyeLabels, "篮球");
        // Back to the topic page, so that the next topScreen() cannot find the page opened by the
        // previous row.
        nav->popViewControllerAnimated(false);
    }
    page->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(3, 0));
    EXPECT_EQ(topScreen(), page) << "another kind only gets its read mark";
    // The read mark is looked up by title, not by address.
    EXPECT_TRUE(RootViewController::newsItemIsRead("其他"));
    page->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(2, 0));
    EXPECT_NE(topScreen(), page) << "a web item opens through the router";
    // The page leaves the stack, but the test's own pointer keeps it alive for the picture below.
    nav->popToRootViewControllerAnimated(false);
    ui::renderToPNG(*page->view(), qvtest::appHome() / "news-topic.png");
}

TEST_F(ReadingPagesTest, AnAnswerThatIsNoTopicShowsTheFailureAndAPullRecovers) {
    // Valid JSON, but an array where a topic object is expected. The request itself succeeds, so
    // the page has to notice the wrong shape.
    site.setFile("/json/topic/9.json", "[1,2]");
    const auto page = open<KRTSpecialViewController>([](auto& p) { p.setTopicID(std::string("9")); });
    ASSERT_TRUE(settle());
    EXPECT_FALSE(Common::isWaitingAnimating(std::static_pointer_cast<ui::ViewController>(page)));
    EXPECT_TRUE(treeHasText(*page->tableView, "暂无数据"));
    EXPECT_TRUE(treeHasText(*page->tableView, "点我刷新试试"));
    // Replaces the body at the same path, so the next fetch gets a proper topic with four rows.
    site.setFile("/json/topic/9.json", topic("http://web.qv.quorvex.test/a.htm").dump());
    // Calls the fetch directly instead of imitating a pull on the table.
    page->fetchSpecialData();
    ASSERT_TRUE(settle());
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 4);
    EXPECT_FALSE(treeHasText(*page->tableView, "暂无数据"));
    // A later failure keeps the rows and adds no overlay.
    site.setFile("/json/topic/9.json", "[]");
    page->fetchSpecialData();
    ASSERT_TRUE(settle());
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 4);
    EXPECT_FALSE(treeHasText(*page->tableView, "暂无数据"));
}

TEST_F(ReadingPagesTest, ATimedOutLoadAlertsAndOffersAReload) {
    // No file is set for this id, so the first load ends with a 404 and the test does not depend
    // on its content.
    const auto page = open<KRTSpecialViewController>([](auto& p) { p.setTopicID(std::string("1")); });
    ASSERT_TRUE(settle());
    // The error is handed to the page directly, which spares the test a real time-out.
    page->requestFailWithError(fnd::Error{"NSURLErrorDomain", -1001, "请求超时 The request timed out", {}});
    const auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "您的网络不给力");
    EXPECT_TRUE(treeHasText(*page->tableView, "请求超时"));
    EXPECT_TRUE(treeHasText(*page->tableView, "点我重新开始加载"));
    alert->tapButtonAtIndex(0);
}

TEST_F(ReadingPagesTest, AFirstLoadThatFailsShowsWhatFailedAndTheTimeOutAlertOnce) {
    struct Case {
        const char* description;
        bool offline;
        const char* text;
        const char* subText;
    };
    // The errors built below share one domain and the code -1. A time-out is therefore told from
    // the others by its description, not by its number.
    const std::vector<Case> cases = {
        {"请求超时 The request timed out", false, "请求超时", "点我重新开始加载"},
        {"The Internet connection appears to be offline.", true, "当前无网络连接", "点我刷新试试"},
        {"Could not connect to the server.", false, "暂无数据", "点我刷新试试"},
    };
    for (const auto& c : cases) {
        // The offline text is expected together with a lost network, so the state is set before
        // the page opens and loads.
        setNetworkLost(c.offline);
        const auto page = open<KRTSpecialViewController>([](auto& p) { p.setTopicID(std::string("404")); });
        ASSERT_TRUE(settle());
        // Clears alerts left by the page's own failed load, so the count below covers just the two
        // errors reported by hand.
        ui::AlertView::cancelAllForTesting();
        const fnd::Error error{"NSURLErrorDomain", -1, c.description, {}};
        page->requestFailWithError(error);
        // The same failure a second time must not stack a second alert: a time-out still gives 1,
        // the other cases 0.
        page->requestFailWithError(error);
        const bool timedOut = std::string(c.text) == "请求超时";
        EXPECT_EQ(ui::AlertView::shownAlerts().size(), timedOut ? 1u : 0u) << c.description;
        if (timedOut) EXPECT_EQ(ui::AlertView::topAlert()->title(), "您的网络不给力");
        EXPECT_TRUE(treeHasText(*page->tableView, c.text)) << c.description;
        EXPECT_TRUE(treeHasText(*page->tableView, c.subText)) << c.description;
        ui::AlertView::cancelAllForTesting();
        nav->popToRootViewControllerAnimated(false);
    }
    // The network state does not belong to the page, so it is put back for the tests that follow.
    setNetworkLost(false);
}

// ---- Viewing history ----

TEST_F(ReadingPagesTest, HistoryTabsByKindOpenDeleteAndClear) {
    auto& store = HistoryManager::sharedDownloadManager();
    // The store is a shared object and may hold records from earlier tests. The counts below need
    // it empty.
    store.hisREmoveAllData();
    const auto add = [&store](const std::string& file, const std::string& title) {
        store.hisAddNewRecordWithElement(HistoryInfo::initWithFilename(file, title, std::string("/quorvex/l.htm"),
                                                                       std::string("2026-12-13 08:00:00"),
                                                                       std::string("3103"), std::string("足球")));
    };
    // The start of the path decides the tab: "/quorvex/" goes to tab 1, "/nba/" to tab 2 and
    // "/news/" to tab 3. The "/other/" record is stored too, but does not appear at the top of any
    // of them.
    add("/quorvex/20261213/3103.htm", "直播一");
    add("/nba/list/1.htm", "视频一");
    add("/news/2026-12-13/1.htm", "<b>新闻</b>一");
    add("/news/2026-12-13/2.htm", "新闻二");
    add("/other/x.htm", "其他");
    const auto page = open<HistoryVideoNewsVC>();
    EXPECT_EQ(page->title(), "观看历史");
    auto& table = *page->tableV;
    EXPECT_EQ(rowText(table, 0), "直播一");
    page->btnSelectIndexAction(2);
    EXPECT_EQ(rowText(table, 0), "视频一");
    page->btnSelectIndexAction(3);
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    // Newest first: the record added last is on top. The markup in the title "<b>新闻</b>一" is
    // removed for display.
    EXPECT_EQ(rowText(table, 0), "新闻二");
    EXPECT_EQ(rowText(table, 1), "新闻一");
    ui::renderToPNG(*page->view(), qvtest::appHome() / "news-history.png");

    // Opens the older record, in row 1, so that its move to the top can be seen after coming back.
    page->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(1, 0));
    const auto detail = std::dynamic_pointer_cast<QVDetailViewController>(topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->filename, "/news/2026-12-13/1.htm");
    EXPECT_EQ(detail->matchID, "3103");
    EXPECT_TRUE(page->isPushNext);
    // The inside page records the viewing as it builds.
    add("/news/2026-12-13/1.htm", "新闻一");
    nav->popViewControllerAnimated(false);
    // The list is refreshed on return, and the main loop has to run before the new order can be
    // read.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(rowText(table, 0), "新闻一") << "the item opened again is on top, its first title kept";

    page->tableViewCommitEditingStyleForRowAtIndexPath(table, ui::TableViewCellEditingStyle::Delete,
                                                       ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    // Five files were added and one is deleted. Adding "/news/2026-12-13/1.htm" again moved its
    // record instead of making a sixth, so 4 remain.
    EXPECT_EQ(store.hisGetAllRecord().size(), 4u);

    // Switches editing on: the bar button now reads "完成" and the clear button joins the view. The
    // second call further down switches it off and removes the button.
    page->editDidPress();
    EXPECT_EQ(page->navigationItem().rightBarButtonItem()->title(), "完成");
    ASSERT_TRUE(page->cleanBtn->superview());
    page->cleanBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    const auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "确定要全部清空吗");
    alert->tapButtonWithTitle("确定");
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    // Clearing from the news tab empties the whole store, including the records of the other tabs.
    EXPECT_TRUE(store.hisGetAllRecord().empty());
    const auto toast = ui::Toast::currentToast(*page->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "全部清除成功");
    page->editDidPress();
    EXPECT_FALSE(page->cleanBtn->superview());
    // Another tab than the one that was cleared also shows the empty text.
    page->btnSelectIndexAction(1);
    EXPECT_TRUE(treeHasText(*page->tableV, "暂无浏览历史"));
}

// ---- Favourites ----

TEST_F(ReadingPagesTest, FavouritesNewestFirstDeleteOpenAndClear) {
    const auto record = [](const std::string& title, const std::string& url) {
        return Json{{"url", url},          {"title", title},      {"stitle", title},  {"pingLun", "p-" + title},
                    {"labels", "篮球"},    {"luxiangURL", ""},    {"matchID", "7"}};
    };
    // The favourites file has to exist before the page opens. It holds two lists under separate
    // keys, each with the oldest record first.
    ASSERT_TRUE(Common::plistWriteDicToFile(
        {{"com.quorvex.client.collectNews",
          Json::array({record("A", "http://www.qv.quorvex.test/m/ios/json/news/2026-12-13/1.json?key=1"),
                       record("B", "http://elsewhere.test/b.htm"), record("C", "http://www.qv.quorvex.test/c.htm")})},
         {"com.quorvex.client.collectQuorvex", Json::array({record("L", "http://www.qv.quorvex.test/quorvex/1.htm")})}},
        CollectViewController::kCollectFileName));
    const auto page = open<CollectViewController>();
    EXPECT_EQ(page->title(), "我的收藏");
    // The page opens on the collectQuorvex list. Index 3 below switches to the news list.
    EXPECT_EQ(rowText(*page->tableV, 0), "L");
    page->btnSelectIndexAction(3);
    EXPECT_EQ(page->statisName(), "新闻");
    auto& table = *page->tableV;
    // Rows run against the stored order: A, B, C in the file are shown as C, B, A. Row 0 is
    // therefore the last record, and a delete has to turn the row number round.
    EXPECT_EQ(rowText(table, 0), "C");
    EXPECT_EQ(rowText(table, 2), "A");
    ui::renderToPNG(*page->view(), qvtest::appHome() / "news-favourites.png");

    // A delete that cannot be written keeps the row and the record.
    {
        // Document writes fail until the end of this block, so the delete below cannot be saved.
        // Row and file must still agree afterwards, which is why both are checked.
        const qvtest::ScopedFailingDocumentWrites failing;
        page->tableViewCommitEditingStyleForRowAtIndexPath(table, ui::TableViewCellEditingStyle::Delete,
                                                           ui::IndexPath::forRow(0, 0));
    }
    EXPECT_EQ(table.numberOfRowsInSection(0), 3);
    EXPECT_EQ(rowText(table, 0), "C");
    EXPECT_EQ((*Common::plistReadDicFormFile(CollectViewController::kCollectFileName))["com.quorvex.client.collectNews"].size(),
              3u);

    page->tableViewCommitEditingStyleForRowAtIndexPath(table, ui::TableViewCellEditingStyle::Delete,
                                                       ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    const auto file = Common::plistReadDicFormFile(CollectViewController::kCollectFileName);
    ASSERT_TRUE(file);
    ASSERT_EQ((*file)["com.quorvex.client.collectNews"].size(), 2u);
    // Deleting row 0 took C out, the last record in the file. A and B stay in their stored order,
    // with B at index 1.
    EXPECT_EQ((*file)["com.quorvex.client.collectNews"][1]["title"], "B");

    // Row 1 is now A. Its address ends in "/m/ios/json/news/2026-12-13/1.json?key=1" and opens as
    // "/htm/news/2026-12-13/1.htm". The record carries match id "7", which is not handed to the
    // inside page.
    page->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(1, 0));
    const auto detail = std::dynamic_pointer_cast<QVDetailViewController>(topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->filename, "/htm/news/2026-12-13/1.htm");
    EXPECT_EQ(detail->matchID, "") << "news favourites pass no match id";
    nav->popViewControllerAnimated(false);
    // Row 0 is B, whose host is not one of the site's own, so it has no inside page path.
    page->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 0));
    EXPECT_TRUE(std::dynamic_pointer_cast<WebViewController>(topScreen())) << "another site opens in the browser";
    nav->popViewControllerAnimated(false);

    page->cleanAllEvent();
    ui::AlertView::topAlert()->tapButtonWithTitle("取消");
    // Cancelling leaves the file in place. Confirming below deletes the file as a whole, so the
    // record "L" of the other list goes with the news records.
    EXPECT_TRUE(Common::plistFileExitAtPath(CollectViewController::kCollectFileName));
    page->cleanAllEvent();
    ui::AlertView::topAlert()->tapButtonWithTitle("确定");
    EXPECT_FALSE(Common::plistFileExitAtPath(CollectViewController::kCollectFileName));
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
}

TEST_F(ReadingPagesTest, FavouriteAddressesBecomeInsidePagePaths) {
    struct Case {
        std::string url;
        std::optional<std::string> path;
    };
    // The first address loses its query, and "/m/ios/json" with ".json" becomes "/htm" with
    // ".htm". The second loses the leading "/news/web", and the third keeps its path. In the last
    // one the site's name is part of the path and not the host, so there is no inside page.
    const std::vector<Case> cases = {
        {"http://www.qv.quorvex.test/m/ios/json/news/2026-12-13/1.json?key=20261213", "/htm/news/2026-12-13/1.htm"},
        {"http://news.qv.quorvex.test/news/web/nba/2026-12-13/a.htm", "/nba/2026-12-13/a.htm"},
        {"http://www.qv.quorvex.test/quorvex/20261213/3103.htm", "/quorvex/20261213/3103.htm"},
        {"http://elsewhere.test/qv.quorvex.test/a.htm", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CollectViewController::neiyePathOfURL(c.url), c.path) << c.url;
}

}  // namespace
