/*
 * Follows links through the router to the screens they open, and checks the values each screen
 * receives. Most cases start from the shell's first screen: open() sends the link, lets the push
 * finish and returns the new top screen as the expected type, and popAll() clears the stack for
 * the next link. Ids and floors are cut from the link itself, while a coupon item first needs a
 * reply from the server, so those cases add a route before opening and wait for the result. Links
 * that cannot be opened must leave the stack as it was.
 */
#include "web/Router.h"

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/KRTBannerContent.h"
#include "forum/KRTBBSForumDetailViewController.h"
#include "forum/KRTBBSViewController.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "mall/QVActivityDetailWebViewController.h"
#include "mall/QVGoodesDetailWebViewController.h"
#include "mall/QVMallTopicViewController.h"
#include "mall/QVMallViewController.h"
#include "match/QVDetailViewController.h"
#include "net/QVStatisModel.h"
#include "news/KRTSpecialViewController.h"
#include "platform/foundation/Json.h"
#include "platform/kits/TradeKit.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/web/WebView.h"
#include "tests/web/WebTestShell.h"
#include "ui/BaseViewController.h"
#include "web/WebViewController.h"

namespace {

class RouterOpeningTest : public WebShellTest {
protected:
    // Opens the link from the first screen and answers the pushed screen as T.
    template <typename T>
    std::shared_ptr<T> open(const std::string& url, const std::string& title = "标题") {
        Router::displayWebViewOrNativeFromViewController(screen(), url, title);
        advance(1);
        // First screen plus the opened one. The count holds only when the stack starts at its
        // root, so a case that opens several links calls popAll() between them.
        EXPECT_EQ(navigation()->viewControllers().size(), 2u) << url;
        // Null when the top screen has another type. EXPECT does not stop the test, so callers
        // assert the result before they use it.
        auto page = std::dynamic_pointer_cast<T>(navigation()->topViewController());
        EXPECT_TRUE(page) << url;
        if (page) {
            EXPECT_TRUE(page->hidesBottomBarWhenPushed()) << url;
        }
        return page;
    }
    // Pops without animation, then advances the clock so the stack has settled before the next
    // open() counts its screens.
    void popAll() {
        navigation()->popToRootViewControllerAnimated(false);
        advance(1);
    }
};

}  // namespace

TEST_F(RouterOpeningTest, InsidePagesGetTheHostlessLinkAndTheFloor) {
    auto news = open<QVDetailViewController>("http://news.qv.quorvex.test/news/web/nba/2016-10-12/abc.htm#floor_3_9");
    ASSERT_TRUE(news);
    // The host, the "/news/web" prefix and the fragment are gone from the name; the fragment's 3
    // and 9 arrive separately as floor and show id.
    EXPECT_EQ(news->filename, "/nba/2016-10-12/abc.htm");
    EXPECT_EQ(news->viewCtrlType, QVDetailViewController::kNews);
    EXPECT_EQ(news->floor(), 3);
    EXPECT_EQ(news->showId(), 9);
    EXPECT_EQ(news->title(), "Quorvex");  // the inside page names itself when it loads
    popAll();
    auto live = open<QVDetailViewController>("https://www.qv.quorvex.test/quorvex/2026/live.htm#floor_4");
    ASSERT_TRUE(live);
    EXPECT_EQ(live->filename, "/quorvex/2026/live.htm");
    EXPECT_EQ(live->viewCtrlType, QVDetailViewController::kLive);
    EXPECT_EQ(live->floor(), 0);  // a two-part fragment sets no floor
}

TEST_F(RouterOpeningTest, ForumScreensGetTheirIds) {
    auto home = open<KRTBBSViewController>("http://bbs.qv.quorvex.test/main.html?x=1");
    ASSERT_TRUE(home);
    // The model is a pointer, so it is asserted before its name is read.
    ASSERT_TRUE(home->statisModel());
    EXPECT_EQ(home->statisModel()->name, "Web-论坛");
    const auto layout = std::dynamic_pointer_cast<ui::CollectionViewFlowLayout>(home->collectionViewLayout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->scrollDirection(), ui::CollectionViewScrollDirection::Vertical);
    popAll();
    auto board = open<KRTBBSForumDetailViewController>("https://bbs.qv.quorvex.test/list.html?fid=12");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->fid(), 12);
    popAll();
    auto topic = open<KRTBBsTopicPostDetailViewController>("http://bbs.qv.quorvex.test/topic.html?tid=5&post_position=3");
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->tid(), 5);
    // The position is optional, so a link without one stays distinct from position 0. A missing
    // tid has no such mark: it reads as 0, as the plain topic link below shows.
    EXPECT_EQ(topic->jumpToPosition(), std::optional<long>(3));
    popAll();
    auto plain = open<KRTBBsTopicPostDetailViewController>("http://bbs.qv.quorvex.test/topic.html");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->tid(), 0);
    EXPECT_FALSE(plain->jumpToPosition());
}

TEST_F(RouterOpeningTest, TopicAndMallScreensGetTheirValues) {
    auto special = open<KRTSpecialViewController>("http://zt.qv.quorvex.test/topic/index.html?id=77");
    ASSERT_TRUE(special);
    // The id is handed over as text, and stays unset when the link has no query.
    EXPECT_EQ(special->topicID(), std::optional<std::string>("77"));
    EXPECT_TRUE(special->barExit);
    popAll();
    auto noId = open<KRTSpecialViewController>("http://www.qv.quorvex.test/topic/index.html");
    ASSERT_TRUE(noId);
    EXPECT_FALSE(noId->topicID());
    popAll();
    auto mall = open<QVMallViewController>("http://mall.qv.quorvex.test/");
    ASSERT_TRUE(mall);
    // The mall root and the coupon list share one screen class; only the index, 0 or 1, tells them
    // apart.
    EXPECT_EQ(mall->showIndex(), 0);
    popAll();
    auto coupons = open<QVMallViewController>("http://mall.qv.quorvex.test/coupon");
    ASSERT_TRUE(coupons);
    EXPECT_EQ(coupons->showIndex(), 1);
    popAll();
    auto subject = open<QVMallTopicViewController>("http://mall.qv.quorvex.test/subject/item/55?from=a");
    ASSERT_TRUE(subject);
    // The id is the last path piece, cut before "?from=a".
    EXPECT_EQ(subject->topicId(), "55");
    popAll();
    auto product = open<QVGoodesDetailWebViewController>("http://mall.qv.quorvex.test/product/item/12345#floor_2_7");
    ASSERT_TRUE(product);
    // One fragment plays two parts here: the id ends at its "#", and "floor_2_7" still supplies
    // floor 2 and show id 7.
    EXPECT_EQ(product->itemId(), "12345");
    EXPECT_EQ(product->floor(), 2);
    EXPECT_EQ(product->showId(), 7);
    popAll();
    auto promotion = open<QVActivityDetailWebViewController>("http://mall.qv.quorvex.test/promotion/item/31?x=1");
    ASSERT_TRUE(promotion);
    EXPECT_EQ(promotion->activityID(), "31");
}

TEST_F(RouterOpeningTest, AnyOtherAddressOpensTheBrowserWithoutTitle) {
    auto page = open<WebViewController>("http://web.qv.quorvex.test/help/index.html", "帮助");
    ASSERT_TRUE(page);
    // The title given to open() is dropped for the browser page.
    EXPECT_TRUE(page->title().empty());
    // The page's data can hold more than one type; get_if gives null unless it holds a parsed URL.
    const auto* url = std::get_if<fnd::Url>(&page->data);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(), "http://web.qv.quorvex.test/help/index.html");
    // Not loading is also true of a view that has yet to start, so the wait asks for a request as
    // well.
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading() && page->webView()->request(); }));
    EXPECT_NE(page->webView()->pageContent().find("帮助中心"), std::string::npos);
}

TEST_F(RouterOpeningTest, BadTextsAndScreensOutsideAStackOpenNothing) {
    Router::displayWebViewOrNativeFromViewController(screen(), "not a url");
    // Text that is no URL is told to the user in a banner, exactly once.
    EXPECT_EQ(bannerTexts(), std::vector<std::string>{"URL错误"});
    // No screen at all, then a screen that is in no navigation stack: there is nothing to push
    // onto, so the count below stays 1.
    Router::displayWebViewOrNativeFromViewController(nullptr, "http://web.qv.quorvex.test/help/index.html");
    Router::displayWebViewOrNativeFromViewController(ui::ViewController::create(), "http://bbs.qv.quorvex.test/");
    advance(1);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
}

// No screen and no title are passed; the router finds the starting screen itself and the board's
// title stays empty.
TEST_F(RouterOpeningTest, TheOneArgumentFormOpensFromTheSelectedTabsFirstScreen) {
    Router::displayWebViewOrNativeFromURLString("http://bbs.qv.quorvex.test/list.html?fid=3");
    advance(1);
    const auto board = std::dynamic_pointer_cast<KRTBBSForumDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->fid(), 3);
    EXPECT_TRUE(board->title().empty());
}

TEST_F(RouterOpeningTest, ABannerOpensItsAddressThroughTheRouter) {
    KRTBannerContent banner;
    banner.url = "http://bbs.qv.quorvex.test/topic.html?tid=9";
    screen()->openBanner(banner);
    advance(1);
    const auto topic = std::dynamic_pointer_cast<KRTBBsTopicPostDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->tid(), 9);
}

TEST_F(RouterOpeningTest, ACouponItemIsFetchedThenOpenedInTheTradePage) {
    // The route uses the id cut from the link: "/coupon/item/8801?from=push" asks for detail 8801,
    // without the query.
    server->route("GET", "/api/tuan/detail/8801", [](const qvtest::ReceivedRequest&) {
        return qvtest::Reply::json(
            R"({"data":{"title":"飞鹰球衣团购","pict_url":"http://img.qvcdn.quorvex.test/8801.jpg","coupon_url":"http://mall.qv.quorvex.test/coupon/go/8801"}})");
    });
    Router::displayWebViewOrNativeFromViewController(screen(), "http://mall.qv.quorvex.test/coupon/item/8801?from=push");
    // The push happens only after the reply has arrived, so the case waits for the stack to grow
    // instead of advancing a fixed time.
    ASSERT_TRUE(waitFor([&] { return navigation()->viewControllers().size() == 2; }));
    const auto page = std::dynamic_pointer_cast<QVGoodesDetailWebViewController>(navigation()->topViewController());
    ASSERT_TRUE(page);
    // Each reply field has its own place: "title" becomes the share title, "pict_url" the
    // thumbnail, and "coupon_url" the address given to the trade kit.
    EXPECT_EQ(page->shareTitle, "飞鹰球衣团购");
    EXPECT_EQ(page->thumbnail, "http://img.qvcdn.quorvex.test/8801.jpg");
    ASSERT_FALSE(kit::TradeKit::shared().showCalls().empty());
    EXPECT_EQ(kit::TradeKit::shared().showCalls().back().page.value, "http://mall.qv.quorvex.test/coupon/go/8801");
    const auto request = server->lastRequest("/api/tuan/detail/8801");
    ASSERT_TRUE(request);
    // The request lands on the test server but still names the mall as its host.
    EXPECT_EQ(request->header("Host"), "mall.qv.quorvex.test");
}

// The id "a%20b" already holds a percent sign. It must be escaped again, to "a%2520b", or the
// server's single decoding would turn it into "a b" and miss the route.
TEST_F(RouterOpeningTest, ACouponItemIdIsEscapedIntoThePath) {
    server->route("GET", "/api/tuan/detail/a%20b", [](const qvtest::ReceivedRequest&) {
        return qvtest::Reply::json(R"({"data":{}})");
    });
    Router::displayWebViewOrNativeFromViewController(screen(), "http://mall.qv.quorvex.test/coupon/item/a%20b");
    ASSERT_TRUE(waitFor([&] { return server->requestCount() > 0; }));
    const auto requests = server->requests();
    // The server decodes the path once: the id arrives as written in the link.
    EXPECT_EQ(requests.front().path, "/api/tuan/detail/a%20b");
    // Lets the pending reply be handled while the fixture still stands. The result is not
    // asserted, since the case is about the path.
    waitFor([&] { return navigation()->viewControllers().size() == 2; });
}

TEST_F(RouterOpeningTest, ACouponItemReplyThatIsNoDictionaryOrAFailureShowsAToast) {
    // Valid JSON, but an array where a dictionary is needed, so it gets the data message and no
    // screen.
    server->route("GET", "/api/tuan/detail/1", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::json("[1,2]"); });
    Router::displayWebViewOrNativeFromViewController(screen(), "http://mall.qv.quorvex.test/coupon/item/1");
    ASSERT_TRUE(waitFor([&] { return !windowToastText().empty(); }));
    EXPECT_EQ(windowToastText(), "数据异常，请重试！");
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);

    // Lets the first toast run out. Were it still showing, the next wait would end at once on the
    // old text.
    advance(10);
    server->route("GET", "/api/tuan/detail/2", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("x", 500); });
    Router::displayWebViewOrNativeFromViewController(screen(), "http://mall.qv.quorvex.test/coupon/item/2");
    ASSERT_TRUE(waitFor([&] { return !windowToastText().empty(); }));
    // A failed request has its own message; the case only requires that it differs from the data
    // message.
    EXPECT_NE(windowToastText(), "数据异常，请重试！");
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
}
