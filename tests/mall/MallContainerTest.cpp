// The mall container: its pages and title, the search with its history, sort and paging, the
// pop-up banner's show counts and the floating buttons.

#include "app/KRTBannerItem.h"
#include "app/QVPopBannerView.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVGroupBuyingViewController.h"
#include "mall/QVMallHomeViewController.h"
#include "mall/QVMallViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/TradeKit.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/RefreshHeader.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/table/TableView.h"
#include "tests/mall/MallTestSupport.h"
#include "tests/support/net/ReplyGate.h"

#include <functional>
#include <mutex>

namespace {

// Four products per search page, titled by keyword and sort, the third page empty; "坏" has no
// list.
qvtest::Reply searchPage(const qvtest::ReceivedRequest& request) {
    // Answered before page_no is read, as a success that simply lacks the list.
    if (request.param("keyword") == "坏") return qvtest::Reply::json(R"({"status":"success","data":{}})");
    // std::stoi throws when page_no is missing or is no number, so every other search must carry
    // one.
    const int page = std::stoi(request.param("page_no"));
    fnd::Json list = fnd::Json::array();
    // Page 1 gives the ids 10 to 13 and page 2 gives 20 to 23; from page 3 on the loop does not
    // run and the list stays empty. The title, such as "球衣 default", tells a test which search a
    // row came from.
    for (int i = 0; page < 3 && i < 4; ++i)
        list.push_back({{"id", std::to_string(page * 10 + i)}, {"title", request.param("keyword") + " " + request.param("sort")}, {"type", "product"}});
    return qvtest::Reply::json(fnd::Json{{"status", "success"}, {"data", {{"list", list}}}}.dump());
}

// Opens the mall screen against a server whose search can fail once or hold back its second page.
// Searches are counted, so a test can wait for the one it has just started.
class MallContainerTest : public malltest::MallScreenTest {
protected:
    void SetUp() override {
        MallScreenTest::SetUp();
        // Both lists succeed without any products, so the pages' own loads end quietly and only
        // the searches matter.
        serve("/api/home/list/", R"({"status":"success","data":{"next_id":""}})");
        serve("/api/tuan/list/", R"({"status":"success","data":{"next_id":""}})");
        server.route("GET", "/api/search/list", [this](const qvtest::ReceivedRequest& request) {
            {
                // The lock ends with this block. heldPageGate() takes the same mutex, which is not
                // recursive, and an answer waiting at the gate must not keep the test from taking
                // it.
                const std::lock_guard lock(mutex);
                if (failNextSearch) {
                    // Cleared at once, so that only one search fails and the next try gets its
                    // page.
                    failNextSearch = false;
                    return qvtest::Reply::json("{}", 500);
                }
            }
            if (const auto gate = heldPageGate(request)) return gate->pass(searchPage(request));
            return searchPage(request);
        });
    }
    std::shared_ptr<QVMallViewController> open(long showIndex = 0) {
        auto mall = ui::ViewController::create<QVMallViewController>();
        // Set before the push, because the index has to be known when the view loads.
        mall->setShowIndex(showIndex);
        push(mall);
        // EXPECT and not ASSERT: GoogleTest's ASSERT returns without a value, which a function
        // that returns the mall cannot do.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        settle();
        return mall;
    }
    // Types `keyword` into the bar and presses the search key; waits for the answer.
    void search(QVMallViewController& mall, const std::string& keyword) {
        startSearch(mall, keyword);
        waitForSearch();
    }
    static void startSearch(QVMallViewController& mall, const std::string& keyword) {
        const auto& bar = mall.displayController->searchBar();
        bar->becomeFirstResponder();
        // Emptied first, so that the keyword typed next is not added to the one of the search
        // before.
        bar->setText("");
        bar->searchField()->typeText(keyword);
        bar->searchField()->pressReturn();
    }
    void waitForSearch() {
        // Waits for a request beyond those already counted: with `searches` at 1 it goes on when
        // the server has seen 2. Call it once after each step that starts a search. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/api/search/list") > searches; }, 20));
        // Taken from the server and not raised by one, so requests that came together all count as
        // seen.
        searches = requestsFor("/api/search/list");
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        settle();
    }
    // Keeps the order of the server's own record, so the result can be compared with a series of
    // taps.
    std::vector<std::string> sentSorts() const {
        std::vector<std::string> sorts;
        for (const auto& request : server.requests())
            if (request.path == "/api/search/list") sorts.push_back(request.param("sort"));
        return sorts;
    }
    // Gives a null value when nothing is stored, which differs from the empty array a cleared
    // history leaves.
    static fnd::Json storedHistory() {
        return fnd::UserDefaults::standard().arrayForKey(QVMallViewController::kSearchHistoryKey).value_or(nullptr);
    }
    // Looks at direct children only. The result is null when no child has the tag, and also when
    // the child that has it is not a button.
    static std::shared_ptr<ui::Button> sortButton(QVMallViewController& mall, long tag) {
        for (const auto& child : mall.sortView()->subviews())
            if (child->tag() == tag) return std::dynamic_pointer_cast<ui::Button>(child);
        return nullptr;
    }

    // The gate that holds the answer of the search's second page, while one is set.
    std::shared_ptr<qvtest::ReplyGate> heldPageGate(const qvtest::ReceivedRequest& request) {
        const std::lock_guard lock(mutex);
        // Without a gate, or for any page but the second, the result is null and the handler
        // answers at once.
        return request.param("page_no") == "2" ? secondPageGate : nullptr;
    }
    // Puts a new gate in place on each call. The caller keeps the pointer to open it, and a
    // handler that already took the earlier gate holds its own reference to that one.
    std::shared_ptr<qvtest::ReplyGate> holdSecondPages() {
        const std::lock_guard lock(mutex);
        secondPageGate = std::make_shared<qvtest::ReplyGate>();
        return secondPageGate;
    }

    // Guards secondPageGate and failNextSearch, which the server's handler reads while the test
    // sets them.
    std::mutex mutex;
    std::shared_ptr<qvtest::ReplyGate> secondPageGate;
    bool failNextSearch = false;
    // How many search requests waitForSearch() has already accounted for; only the test's own code
    // uses it, so it needs no lock.
    std::size_t searches = 0;
};

TEST_F(MallContainerTest, LoadingMarksTheVisitAndShowsTheChosenPage) {
    const auto mall = open(1);
    EXPECT_TRUE(fnd::UserDefaults::standard().boolForKey("com.quorvex.mall.isVisit"));
    EXPECT_EQ(mall->selectedIndex(), 1);
    EXPECT_EQ(mall->segmentControl->selectedSegmentIndex(), 1);
    EXPECT_EQ(mall->segmentControl->frame().size, (gfx::Size{160, 30}));
    EXPECT_EQ(mall->navigationItem().titleView(), mall->segmentControl);
    EXPECT_TRUE(mall->mallVc()->isViewLoaded());
    // The mall was opened at index 1, yet mallVc has its view as well; a count of two here would
    // mean that the list was loaded twice.
    EXPECT_EQ(requestsFor("/api/tuan/list/"), 1u);
    EXPECT_EQ(mall->mallVc()->title(), "商城");
    EXPECT_EQ(mall->groupBuyingVc()->title(), "团购");
    // The search bar lies above the pages.
    EXPECT_EQ(mall->displayController->searchBar()->frame().height(), 44);
    EXPECT_EQ(mall->scrollView()->frame().origin.y, 44);
    mall->mallVc()->switchToGroup();
    // A change of page made in code has to move the segment too, from 1 back to 0.
    mall->setSelectedIndex(0, false);
    EXPECT_EQ(mall->segmentControl->selectedSegmentIndex(), 0);
}

TEST_F(MallContainerTest, TheHistoryKeepsNewKeywordsFirstAndIsStoredAtOnce) {
    const auto mall = open();
    search(*mall, "球衣");
    // Read back straight after the search, with no saving step in between.
    EXPECT_EQ(storedHistory(), fnd::Json({"球衣"}));
    search(*mall, "围巾");
    search(*mall, "球衣");
    // A repeated keyword keeps its place. 球衣 and then 围巾 give {围巾, 球衣}, and the third search, for
    // 球衣 again, neither doubles it nor moves it to the front.
    EXPECT_EQ(mall->historyList, (std::vector<std::string>{"围巾", "球衣"}));
    EXPECT_EQ(storedHistory(), fnd::Json({"围巾", "球衣"}));
    // The search key does nothing for an empty field.
    mall->displayController->searchBar()->setText("");
    mall->displayController->searchBar()->searchField()->pressReturn();
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // Three searches were made above, so the empty field has added none.
    EXPECT_EQ(requestsFor("/api/search/list"), 3u);
    mall->clearHistory();
    EXPECT_TRUE(mall->historyList.empty());
    // Clearing stores an empty array; had the key been removed, storedHistory() would give null.
    EXPECT_EQ(storedHistory(), fnd::Json::array());
}

TEST_F(MallContainerTest, ASearchShowsResultsUnderTheSortBarAndCancelGoesBackToTheHistory) {
    const auto mall = open();
    search(*mall, "球衣");
    auto& table = *mall->displayController->searchResultsTableView();
    EXPECT_TRUE(mall->displayController->isShowingResults());
    EXPECT_EQ(mall->searchList.size(), 4u);
    EXPECT_TRUE(mall->searchList[0].isSearch);
    EXPECT_EQ(table.tableHeaderView(), mall->sortView());
    EXPECT_EQ(table.numberOfRowsInSection(0), 4);
    EXPECT_EQ(mall->tableViewCellForRowAtIndexPath(table, {0, 0})->className(), "QVCommodityViewCell");
    EXPECT_FALSE(ui::refreshFooter(table)->isHidden());
    // Cancel has to undo the whole search: the rows go, the sort bar leaves the table and the
    // history may show again.
    window->tap(mall->displayController->searchBar()->cancelButton());
    settle();
    EXPECT_TRUE(mall->isCanDisplaySearchHistory);
    EXPECT_TRUE(mall->searchList.empty());
    EXPECT_FALSE(table.tableHeaderView());
    mall->displayController->searchBar()->becomeFirstResponder();
    mall->displayController->searchBar()->searchField()->typeText("q");
    settle();
    EXPECT_TRUE(mall->displayController->isShowingResults());
    // The same table now lists the history. "q" was typed but not searched, so the single row is
    // the 球衣 of the first search, under a header 40 high.
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    EXPECT_EQ(mall->tableViewHeightForHeaderInSection(table, 0), 40);
    EXPECT_TRUE(mall->tableViewViewForHeaderInSection(table, 0));
    // A keyword without a list: no rows, no header, no pulls.
    search(*mall, "坏");
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    EXPECT_FALSE(table.tableHeaderView());
    EXPECT_TRUE(ui::refreshFooter(table)->isHidden());
}

TEST_F(MallContainerTest, ThePriceSortTurnsEachTimeAndTheOthersResetIt) {
    const auto mall = open();
    search(*mall, "球衣");
    // The price button starts with descending and turns with each further tap. A tap on another
    // button makes it forget its direction, so the next price tap is descending again.
    const struct {
        long tag;
        const char* sort;
    } taps[] = {{2, "price_desc"}, {2, "price_asc"}, {2, "price_desc"}, {0, "default"},
                {2, "price_desc"}, {1, "volume"},    {2, "price_desc"}};
    // The first entry belongs to the search itself, made before any tap; the seven taps then add
    // one each.
    std::vector<std::string> expected{"default"};
    for (const auto& tap : taps) {
        const auto button = sortButton(*mall, tap.tag);
        ASSERT_TRUE(button);
        window->tap(button);
        settle();
        // Each tap sends a search of its own, so the wait belongs inside the loop.
        waitForSearch();
        expected.push_back(tap.sort);
        EXPECT_EQ(button->currentTitleColor(), gfx::Color::rgb255(103, 178, 250)) << tap.tag;
    }
    EXPECT_EQ(sentSorts(), expected);
    EXPECT_EQ(mall->sort, "price_desc");
}

TEST_F(MallContainerTest, AFailedPullUpAsksForTheSamePageAgain) {
    const auto mall = open();
    search(*mall, "球衣");
    auto& table = *mall->displayController->searchResultsTableView();
    {
        // The handler reads the flag under this mutex on the server's side.
        const std::lock_guard lock(mutex);
        failNextSearch = true;
    }
    ui::refreshFooter(table)->beginRefreshing();
    waitForSearch();
    // The page number moves on only with a page that arrived. Had the failure raised it, the next
    // pull would ask for page 3 and page 2 would be lost.
    EXPECT_EQ(mall->page, 1);
    EXPECT_EQ(windowToast(), "搜素失败");
    // The footer has to be at rest again before the next pull can start.
    EXPECT_FALSE(ui::refreshFooter(table)->isRefreshing());
    ui::refreshFooter(table)->beginRefreshing();
    waitForSearch();
    EXPECT_EQ(server.lastRequest("/api/search/list")->param("page_no"), "2");
    EXPECT_EQ(mall->page, 2);
    // Four rows of page 1 and four of page 2; a pull-up adds to the list.
    EXPECT_EQ(mall->searchList.size(), 8u);
    // A page past the last brings nothing and changes nothing.
    ui::refreshFooter(table)->beginRefreshing();
    waitForSearch();
    EXPECT_EQ(mall->searchList.size(), 8u);
    // A pull-down starts over at page 1 and replaces the rows, so eight become four.
    ui::refreshHeader(table)->beginRefreshing();
    waitForSearch();
    EXPECT_EQ(server.lastRequest("/api/search/list")->param("page_no"), "1");
    EXPECT_EQ(mall->searchList.size(), 4u);
}

TEST_F(MallContainerTest, PullsSearchTheKeywordSearchedNotTheEditedBar) {
    const auto mall = open();
    search(*mall, "球衣");
    mall->displayController->searchBar()->searchField()->typeText("围巾");  // typed, not searched
    auto& table = *mall->displayController->searchResultsTableView();
    ui::refreshFooter(table)->beginRefreshing();
    waitForSearch();
    EXPECT_EQ(server.lastRequest("/api/search/list")->param("keyword"), "球衣");
    EXPECT_EQ(server.lastRequest("/api/search/list")->param("page_no"), "2");
    ASSERT_EQ(mall->searchList.size(), 8u);
    // The server writes the keyword into each title, so a row from a search for the edited text
    // would show here.
    for (const auto& row : mall->searchList) EXPECT_EQ(row.commonityName, "球衣 default");
    ui::refreshHeader(table)->beginRefreshing();
    waitForSearch();
    EXPECT_EQ(server.lastRequest("/api/search/list")->param("keyword"), "球衣");
    EXPECT_EQ(server.lastRequest("/api/search/list")->param("page_no"), "1");
    EXPECT_EQ(mall->searchList.size(), 4u);
}

TEST_F(MallContainerTest, APageOfAnEarlierSearchIsDroppedWhenItComesLate) {
    // Each case leaves the 球衣 search in a different way while its second page is still on the way,
    // and says what the list must hold afterwards.
    const struct {
        const char* name;
        std::function<void(QVMallViewController&)> moveOn;
        std::size_t rows;
        const char* title;  // of every row
    } cases[] = {
        {"a new keyword", [](auto& mall) { startSearch(mall, "围巾"); }, 4, "围巾 default"},
        {"another sort",
         [this](auto& mall) {
             window->tap(sortButton(mall, 1));
             settle();
         },
         4, "球衣 volume"},
        {"cancel",
         [this](auto& mall) {
             window->tap(mall.displayController->searchBar()->cancelButton());
             settle();
         },
         0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mall = open();
        search(*mall, "球衣");
        // Set only after the first search, whose page 1 would pass in any case; from here on every
        // second page waits at the gate.
        const auto gate = holdSecondPages();
        ui::refreshFooter(*mall->displayController->searchResultsTableView())->beginRefreshing();
        // The old request must have reached the server before the test moves on, or there would be
        // no late answer to drop.
        ASSERT_TRUE(qvtest::runUntil([&] { return gate->held() == 1; }, 20));
        c.moveOn(*mall);
        // The new search's first page is shown before the old one's second page comes.
        ASSERT_TRUE(qvtest::runUntil(
            [&] {
                // The count alone proves nothing, as the old search had four rows too, so the
                // title is compared as well. Testing for zero rows first keeps the empty list from
                // being indexed.
                return mall->searchList.size() == c.rows && (c.rows == 0 || mall->searchList[0].commonityName == c.title);
            },
            20));
        gate->open();
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        settle();
        // A late page that was let in would add four rows, giving eight after a new search or four
        // after cancel, and would raise the page number to 2.
        EXPECT_EQ(mall->searchList.size(), c.rows);
        for (const auto& row : mall->searchList) EXPECT_EQ(row.commonityName, c.title);
        EXPECT_EQ(mall->page, 1);
        holdSecondPages()->open();
        // The pull and the new search were sent without waitForSearch(). Without this catch-up the
        // next case's search() would see a count already above `searches` and go on too early.
        searches = requestsFor("/api/search/list");
        navigation->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(MallContainerTest, ThePopUpBannerShowsAsOftenAsItsCountAllows) {
    // A banner with a link is shown until its count is used up: a count of 2 gives two showings in
    // three loads. A missing or zero count gives none, and an entry without a link is passed over
    // for the next one.
    const struct {
        const char* name;
        fnd::Json list;
        long long shown;  // of three loads
        bool movedOn = false;  // another page is pushed over the mall before the banner comes
    } cases[] = {
        {"twice", {{{"id", "9201"}, {"showTimes", "2"}, {"url", "http://m/1"}, {"img", "http://p/1.png"}}}, 2},
        {"twice, the user moved on",
         {{{"id", "9201"}, {"showTimes", "2"}, {"url", "http://m/1"}, {"img", "http://p/1.png"}}},
         0,
         true},
        {"missing count", {{{"id", "9201"}, {"url", "http://m/1"}}}, 0},
        {"zero", {{{"id", "9201"}, {"showTimes", "0"}, {"url", "http://m/1"}}}, 0},
        {"no link first", {{{"id", "9300"}, {"showTimes", "5"}}, {{"id", "9201"}, {"showTimes", "1"}, {"url", "http://m/2"}}}, 1},
        {"no link at all", {{{"id", "9201"}, {"showTimes", "5"}}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is stored under the banner's id and would outlast the case, so each case
        // begins without it.
        fnd::UserDefaults::standard().removeObjectForKey("mallPopBannerShowTime9201");
        QVPopBannerView::resetForTesting();
        serveJson("/pop", c.list);
        auto slot = std::make_shared<KRTBannerItem>();
        slot->enable = true;
        slot->url = server.url("/pop");
        // Put in place before the mall opens, because the banner is asked for while it loads.
        AppConfig::sharedManager().bannerPopMallHomePage = slot;
        for (int load = 0; load < 3; ++load) {
            if (c.movedOn) {
                const std::size_t asked = requestsFor("/pop");
                navigation->pushViewController(ui::ViewController::create<QVMallViewController>(), false);
                navigation->pushViewController(ui::ViewController::create<BaseViewController>(), false);
                // Waits until the list has been asked for while the other page is already on top,
                // so the answer finds the mall covered. Such a load must not use up a showing.
                ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/pop") > asked; }, 20));
                ASSERT_TRUE(qvtest::waitForLoadsToEnd());
                settle();
            } else {
                open();
            }
            navigation->popToRootViewControllerAnimated(false);
            settle();
        }
        EXPECT_EQ(fnd::UserDefaults::standard().integerForKey("mallPopBannerShowTime9201"), c.shown);
        EXPECT_EQ(QVPopBannerView::lastShownBanner() != nullptr, c.shown > 0);
        if (c.shown > 0) EXPECT_FALSE(slot->content.empty());
    }
}

TEST_F(MallContainerTest, TheFloatingButtonsOpenOrdersAndCart) {
    const auto mall = open();
    const auto& floating = mall->suspensionView();
    // 40 high and starting 56 above the bottom edge leaves 16 below, the same as the margin on the
    // left.
    EXPECT_EQ(floating->frame(), gfx::Rect(16, mall->view()->bounds().height() - 56, 100, 40));
    std::vector<std::string> titles;
    for (const auto& child : floating->subviews()) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(child);
        // Children that are not buttons are skipped, so the titles follow the order of the buttons
        // alone.
        if (!button) continue;
        window->tap(button);
        settle();
        titles.push_back(navigation->topViewController()->title());
        navigation->popToViewController(mall, false);
        settle();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"我的订单", "我的购物车"}));
    // Each button must have reached the trade kit too, not merely opened a page with the right
    // title.
    const auto& shows = kit::TradeKit::shared().showCalls();
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0].page.kind, kit::TradePage::Kind::MyOrders);
    EXPECT_EQ(shows[1].page.kind, kit::TradePage::Kind::MyCart);
}

}  // namespace

namespace {

TEST_F(MallContainerTest, AHiddenKeyboardLeavesRoomUnderTheResults) {
    const auto mall = open();
    // Posted directly, so the test needs no keyboard on screen.
    fnd::NotificationCenter::defaultCenter().post(ui::kKeyboardWillHideNotification);
    const auto& table = *mall->displayController->searchResultsTableView();
    EXPECT_EQ(table.contentInset(), (gfx::EdgeInsets{0, 0, 300, 0}));
}

}  // namespace
