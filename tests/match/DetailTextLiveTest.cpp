/*
 * Runs a match page's text-live feed against a WebSocket peer inside the test process, then checks
 * how the news page sizes its web view and handles picture messages. The fixture redirects the
 * feed's host to the peer before a page exists; textLiveVersion 1 gives a page that connects
 * through the shared SocketManager, 2 one that opens no socket. Batches enter commentTool's list
 * first and the table second, so the tests look at both. Pages share one manager, so several cases
 * follow whose hooks it holds as pages come, go and stack.
 */
#include "PictureChannel/KRTPhotoBrowser.h"
#include "comments/CommentTool.h"
#include "match/LiveTextElement.h"
#include "match/SocketManager.h"
#include "news/KRTNewsVoteView.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/web/ScriptBridge.h"
#include "platform/ui/web/WebView.h"
#include "tests/comments/CommentTestSupport.h"
#include "tests/match/DetailPageFixture.h"
#include "tests/support/net/WebSocketPeer.h"
#include "ui/TableViewAlert.h"
#include "tests/support/net/LoadHelpers.h"

#include <cmath>
#include <cstdlib>

namespace {

using detailtest::DetailPageTest;
using fnd::Json;

// Looks only at direct children of the background and stops at the first label. No background and
// a background without a label both give an empty string, so tests that expect no notice check
// backgroundView() itself.
std::string textLiveBackgroundText(ui::TableView& table) {
    const auto background = table.backgroundView();
    if (!background) return "";
    for (const auto& sub : background->subviews()) {
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(sub)) return label->text();
    }
    return "";
}

Json textLiveLines(int from, int to) {
    Json lines = Json::array();
    for (int sid = from; sid <= to; ++sid) {
        lines.push_back({{"live_sid", std::to_string(sid)}, {"live_text", "第" + std::to_string(sid) + "条"},
                         {"user_chn", "主播"}, {"live_time", "2026-12-14 20:0" + std::to_string(sid % 10) + ":00"}});
    }
    return lines;
}

class DetailTextLiveTest : public DetailPageTest {
protected:
    void SetUp() override {
        DetailPageTest::SetUp();
        // The first pair is the host and port the page asks for, the second the loopback address
        // and the peer's port. It has to be in the environment before a page connects.
        const std::string entry = "zhibo.qv.quorvex.test:8989:127.0.0.1:" + std::to_string(peer.port());
        setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
    }
    void TearDown() override {
        // Cut first, while the peer still exists and the redirect still stands. The manager
        // outlives the test, so a connection left open here would still be there in the next one.
        SocketManager::shareManager()->socketCutOffConnect();
        unsetenv("QUORVEX_CONNECT_TO");
        DetailPageTest::TearDown();
    }
    // A live match page with text live whose tabs are built (the text-live tab current).
    std::shared_ptr<QVDetailViewController> textLivePage(long long version) {
        AppConfig::sharedManager().textLiveVersion = version;
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        // The id and the flag have to be in place before createSignalScrollVWithDic() builds the
        // tabs; tests with version 1 expect the connection right after this helper.
        page->matchID = "77";
        page->isTextLive = true;
        window->addSubview(page->view());
        page->createSignalScrollVWithDic({{"match_id", 77}, {"title", "青山联 vs 白河队"}});
        return page;
    }
    // The row count comes from the table and the ids from the list behind it, so the result grows
    // only once the table has taken new rows in. With 3, 2, 1 in the list and two rows in the
    // table it gives 3, 2. The table must not hold more rows than the list has entries. No table,
    // or one without section 1, gives an empty result.
    std::vector<std::int64_t> shownSids(QVDetailViewController& page) {
        std::vector<std::int64_t> sids;
        const auto table = page.liveTextTable();
        for (long row = 0; table && table->numberOfSections() > 1 && row < table->numberOfRowsInSection(1); ++row) {
            sids.push_back(page.commentTool->commentLiveTextNBA[static_cast<std::size_t>(row)]->infoLive_SID);
        }
        return sids;
    }

    qvtest::WebSocketPeer peer;
};

TEST_F(DetailTextLiveTest, SocketBatchesReachTheTextLiveTableNewestFirst) {
    auto page = textLivePage(1);
    ASSERT_EQ(page->currentOpention, 4096);
    ASSERT_TRUE(peer.waitForConnection());
    ASSERT_TRUE(qvtest::runUntil([&] { return !peer.frames().empty(); }));  // the first request
    EXPECT_EQ(textLiveBackgroundText(*page->liveTextTable()), "载入中...");

    peer.sendText(Json{{"type", "loaddata"}, {"data", textLiveLines(1, 3)}}.dump());
    ASSERT_TRUE(qvtest::runUntil([&] { return shownSids(*page).size() == 3; }));
    EXPECT_EQ(shownSids(*page), (std::vector<std::int64_t>{3, 2, 1}));
    EXPECT_FALSE(page->liveTextTable()->backgroundView());

    // Two lines written later arrive unasked and are inserted on top.
    peer.sendText(Json{{"type", "loaddata"}, {"data", textLiveLines(4, 5)}}.dump());
    ASSERT_TRUE(qvtest::runUntil([&] { return shownSids(*page).size() == 5; }));
    EXPECT_EQ(shownSids(*page), (std::vector<std::int64_t>{5, 4, 3, 2, 1}));
    const auto row = page->liveTextTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1));
    ASSERT_TRUE(row);
}

TEST_F(DetailTextLiveTest, PollingPagesOpenNoSocket) {
    auto page = textLivePage(2);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_FALSE(SocketManager::shareManager()->socketIsConnect());
    EXPECT_EQ(peer.connectionCount(), 0);
    EXPECT_FALSE(SocketManager::shareManager()->socketReciveData());
}

TEST_F(DetailTextLiveTest, PolledRowsAreInsertedOnlyOntoATableInStepWithTheList) {
    auto page = textLivePage(2);
    // A tick could poll and change the list between the steps below, which count its entries
    // exactly.
    page->stopUpdateTimer();
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    const auto table = page->liveTextTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(page->currentOpention, 4096);
    auto& list = page->commentTool->commentLiveTextNBA;
    list.clear();
    const auto addNewest = [&](int sid) {
        list.insert(list.begin(), BaseObject::create<LiveTextElement>(Json{{"live_sid", std::to_string(sid)}}));
    };
    addNewest(1);
    addNewest(2);
    table->reloadData();

    // One newer entry onto a table that shows the list as it was: inserted on top.
    addNewest(3);
    page->mergeLiveTextBatch(1, true);
    EXPECT_EQ(table->lastUpdateError(), "");
    EXPECT_EQ(shownSids(*page), (std::vector<std::int64_t>{3, 2, 1}));

    // Entries that reached the list without reaching the table: the next batch reloads it.
    addNewest(4);
    addNewest(5);
    // The table shows three rows; with the one announced that makes four, against five entries in
    // the list. Inserting a single row would not add up to the data source's count, so the merge
    // has to reload. In the step before, two rows plus one matched three entries and an insertion
    // was right.
    page->mergeLiveTextBatch(1, true);
    EXPECT_EQ(table->lastUpdateError(), "");
    EXPECT_EQ(shownSids(*page), (std::vector<std::int64_t>{5, 4, 3, 2, 1}));
}

TEST_F(DetailTextLiveTest, LinkStatesShowOnAnEmptyTable) {
    auto page = textLivePage(2);
    const auto table = page->liveTextTable();
    ASSERT_TRUE(table);
    struct Case {
        std::int64_t state;
        const char* text;
    } cases[] = {{0, "载入中..."}, {1, "载入中..."}, {2, "载入中..."}, {3, "载入中..."}, {4, "暂无数据"}};
    for (const auto& c : cases) {
        // Takes away the notice of the case before; several states share a text, so one that set
        // nothing would otherwise pass.
        table->setBackgroundView(nullptr);
        page->liveTextSocketLinkState(c.state);
        EXPECT_EQ(textLiveBackgroundText(*table), c.text) << c.state;
    }
    table->setBackgroundView(nullptr);
    page->liveTextSocketLinkState(7);
    EXPECT_FALSE(table->backgroundView());

    page->commentTool->commentLiveTextNBA.push_back(BaseObject::create<LiveTextElement>(Json{{"live_text", "开球"}}));
    tableviewAlertWithText(*table, "载入中...", 1);
    table->setPullTableIsRefreshing(true);
    page->liveTextSocketLinkState(1);
    EXPECT_FALSE(table->backgroundView());
    EXPECT_FALSE(table->pullTableIsRefreshing());
}

TEST_F(DetailTextLiveTest, BatchesWhileAnotherTabShowsOnlyEndTheIndicators) {
    auto page = textLivePage(2);
    const auto table = page->liveTextTable();
    // Fixes section 1 at zero rows before the list grows. The entry added below could then reach
    // the row count only through a reload, which the last check rules out.
    table->reloadData();
    page->currentOpention = 2048;
    page->commentTool->commentLiveTextNBA.push_back(BaseObject::create<LiveTextElement>(Json{{"live_text", "开球"}}));
    table->setPullTableIsRefreshing(true);
    table->setPullTableIsLoadingMore(true);
    page->liveTextSocketDidReceive(1, true);
    EXPECT_FALSE(table->pullTableIsRefreshing());
    EXPECT_FALSE(table->pullTableIsLoadingMore());
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);  // not reloaded
}

TEST_F(DetailTextLiveTest, TheSwitchConnectsAndCutsOnlyTextLivePages) {
    auto page = textLivePage(1);
    ASSERT_TRUE(peer.waitForConnection());
    page->socketLiveTextSwitch(false);
    ASSERT_TRUE(peer.waitForDisconnection());
    EXPECT_FALSE(SocketManager::shareManager()->socketIsConnect());
    page->socketLiveTextSwitch(true);
    EXPECT_TRUE(SocketManager::shareManager()->socketIsConnect());
    // Without the flag the switch does nothing, so the socket opened a step earlier stays up
    // although a cut is asked for.
    page->isTextLive = false;
    page->socketLiveTextSwitch(false);
    EXPECT_TRUE(SocketManager::shareManager()->socketIsConnect());
}

TEST_F(DetailTextLiveTest, TheTeardownRemovesTheSocketHooksAndThePendingReconnection) {
    const std::string entry = "zhibo.qv.quorvex.test:8989:127.0.0.1:" + std::to_string(commenttest::closedLoopbackPort());
    setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
    auto page = textLivePage(1);
    const auto socket = SocketManager::shareManager();
    ASSERT_TRUE(socket->socketReciveData());
    // The refused connection leaves a reconnection pending in 10 s.
    ASSERT_TRUE(qvtest::runUntil([&] { return !socket->socketIsConnect(); }, 10));
    const std::weak_ptr<QVDetailViewController> weakPage = page;
    // The window holds the view and the test holds the page. Both have to let go before the page
    // can be destroyed, and the weak pointer then proves that no hook or timer keeps it.
    page->view()->removeFromSuperview();
    page.reset();
    ASSERT_TRUE(weakPage.expired());
    EXPECT_FALSE(socket->socketReciveData());
    EXPECT_FALSE(socket->socketLinkStatus());
    EXPECT_FALSE(socket->socketPongData());
    std::vector<std::int64_t> states;
    // The page's own hook is gone, so the test installs one to watch the manager. A reconnection
    // that outlived the page would report kLinkConnecting within the 11 s below, just past its 10
    // s delay.
    socket->setSocketLinkStatus([&](std::int64_t state) { states.push_back(state); });
    qvtest::advance(11);
    EXPECT_TRUE(std::find(states.begin(), states.end(), SocketManager::kLinkConnecting) == states.end());
    EXPECT_FALSE(socket->socketIsConnect());
    // The hook captures states by reference and the manager outlives this function, so it has to
    // go before the vector does.
    socket->setSocketLinkStatus(nullptr);
}

TEST_F(DetailTextLiveTest, APageThatGoesLeavesTheNextPagesFeedAlone) {
    auto first = textLivePage(1);
    // Made while the first page is alive, so the second takes the feed over. When the first page
    // is then torn down, it must not clear hooks that now serve another page.
    auto second = textLivePage(1);
    first->view()->removeFromSuperview();
    first.reset();
    EXPECT_TRUE(SocketManager::shareManager()->socketReciveData());
}

TEST_F(DetailTextLiveTest, PoppingASecondTextLivePageHandsTheFeedBackToThePageBeneath) {
    AppConfig::sharedManager().textLiveVersion = 1;
    for (const char* id : {"77", "78"}) {
        Json item = detailtest::liveItem();
        item["match_id"] = id;
        serveJson(std::string("/m/ios/json/quorvex/2026/qv-") + id + ".htm", item);
        serveJson(std::string("/json/match/") + id + ".htm", detailtest::liveMatchFile());
    }
    // The requests the peer received for a match, counted over all connections.
    const auto requestsFor = [&](const std::string& id) {
        std::size_t count = 0;
        for (const auto& frame : peer.frames()) {
            const Json request = Json::parse(frame.payload, nullptr, false);
            // The order of the conditions matters: a payload that fails to parse yields a value
            // that is no object, and value() may be called only on an object. A match adds one, as
            // the bool converts to 1.
            count += frame.kind == qvtest::WebSocketPeer::Frame::Kind::Binary && request.is_object() &&
                     request.value("saishi_id", "") == id;
        }
        return count;
    };
    std::shared_ptr<ui::NavigationController> nav;
    auto first = makePage("/quorvex/2026/qv-77.htm");
    ASSERT_TRUE(detailtest::pushServedPage(window, first, nav));
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("77") > 0; }));

    auto second = makePage("/quorvex/2026/qv-78.htm");
    nav->pushViewController(second, false);
    ASSERT_TRUE(qvtest::runUntil([&] { return second->switchBtn != nullptr; }));
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("78") > 0; }));
    EXPECT_TRUE(second->ownsLiveTextFeed());

    // Taken before the pop, since the count includes earlier connections: only a higher number
    // proves that 77 was asked for again.
    const std::size_t firstRequests = requestsFor("77");
    const std::weak_ptr<QVDetailViewController> weakSecond = second;
    nav->popViewControllerAnimated(false);
    second.reset();
    qvtest::advance(1.1);  // the second stop of its update timer held it until then
    EXPECT_TRUE(weakSecond.expired());
    EXPECT_TRUE(first->ownsLiveTextFeed());
    EXPECT_TRUE(SocketManager::shareManager()->socketReciveData());

    // The page beneath asks for its own match again and shows what comes.
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("77") > firstRequests; }));
    peer.sendText(Json{{"type", "loaddata"}, {"data", textLiveLines(1, 3)}}.dump());
    ASSERT_TRUE(qvtest::runUntil([&] { return shownSids(*first).size() == 3; }));
    EXPECT_EQ(shownSids(*first), (std::vector<std::int64_t>{3, 2, 1}));
}

TEST_F(DetailTextLiveTest, TheNewsWebViewFollowsItsContentAndThePictureBridge) {
    auto page = loadedPage(QVDetailViewController::kNews, "/zuqiu/2026-12-13/n1.htm");
    window->addSubview(page->view());
    page->createSignalScrollVWithDic({{"title", "新闻"}});
    const auto table = std::dynamic_pointer_cast<ui::TableView>(page->viewInScrollVIndex(0));
    ASSERT_TRUE(table);
    auto header = ui::View::create({0, 0, 320, 100});
    page->webViewNews = ui::WebView::create({0, 40, 200, 10});
    header->addSubview(page->webViewNews);
    table->setTableHeaderView(header);
    page->newsVoteView = KRTNewsVoteView::create({0, 0, 320, 50});
    const double width = page->view()->bounds().size.width;

    page->webViewNews->scrollView()->setContentSize({width, 600});
    // Called by hand in place of a change notice. The web view keeps y = 40 and ends at 40 + 600 =
    // 640, the vote view starts 8 below at 648, and its height of 50 brings the header to 698.
    page->observeValueForKeyPath();
    EXPECT_EQ(page->webViewNews->frame(), (gfx::Rect{0, 40, width, 600}));
    EXPECT_EQ(page->newsVoteView->frame().origin.y, 648);
    EXPECT_EQ(table->tableHeaderView()->frame().size.height, 698);

    // A height that is not a number: the page's own body height.
    page->webViewNews->setScriptHandler([](ui::WebView&, const std::string& script) -> std::optional<std::string> {
        if (script == "document.body.offsetHeight;") return "321.5";
        return std::nullopt;
    });
    page->webViewNews->scrollView()->setContentSize({width, std::nan("")});
    page->observeValueForKeyPath();
    EXPECT_EQ(page->webViewNews->frame().size.height, 321.5);

    KRTPhotoBrowser::sharedInstance().reset();
    page->addJavascriptBridge();
    page->webViewNews->navigateFromScript(ui::ScriptBridge::callURL("imageClick", {{"foo", "http://img.qvcdn.quorvex.test/n1.jpg"}}));
    EXPECT_EQ(KRTPhotoBrowser::sharedInstance().shownUrl(), std::optional<std::string>("http://img.qvcdn.quorvex.test/n1.jpg"));
    EXPECT_EQ(page->webViewNews->frame().size.height, 10);
    // The height is already 10, so it is raised to 500 first; only then can the next check show
    // that imageFinish shrinks it too.
    page->webViewNews->setFrame({0, 40, width, 500});
    page->webViewNews->navigateFromScript(ui::ScriptBridge::callURL("imageFinish", Json::object()));
    EXPECT_EQ(page->webViewNews->frame().size.height, 10);
    // A picture message without "foo" opens nothing.
    KRTPhotoBrowser::sharedInstance().reset();
    page->webViewNews->navigateFromScript(ui::ScriptBridge::callURL("imageClick", Json::object()));
    EXPECT_FALSE(KRTPhotoBrowser::sharedInstance().shownUrl());

    page->removeJaveScriptBridge();
    page->webViewNews->navigateFromScript(ui::ScriptBridge::callURL("imageClick", {{"foo", "http://img.qvcdn.quorvex.test/n2.jpg"}}));
    EXPECT_FALSE(KRTPhotoBrowser::sharedInstance().shownUrl());
}

}  // namespace
