// The mall home and group-buying pages against a loopback mall: paging, failures, row kinds
// and taps.

#include "mall/QVActivityDetailWebViewController.h"
#include "mall/QVCommodityViewCell.h"
#include "mall/QVGoodesDetailWebViewController.h"
#include "mall/QVGroupBuyingViewController.h"
#include "mall/QVMallActivityViewCell.h"
#include "mall/QVMallHomeViewController.h"
#include "mall/QVMallTopicViewController.h"
#include "platform/kits/TradeKit.h"
#include "platform/ui/controls/ImageCarousel.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "tests/mall/MallTestSupport.h"
#include "ui/AppEmptyDataSet.h"
#include "ui/QVTableView.h"
#include "web/QVWebViewController.h"

namespace {

using ui::IndexPath;

// Three carousel entries, one for each way a tap can be routed: a topic id, a "baichuan" shop page
// and a plain link. The home and group-buying replies both embed them, so the tests expect 3
// images or entries, and "second" reappears as an auto-scroll interval of 4.
fnd::Json focus() {
    return {{"second", 4},
            {"list",
             {{{"image", "http://p/1.png"}, {"type", "topic"}, {"topic_id", "301"}},
              {{"image", "http://p/2.png"}, {"type", "baichuan"}, {"url", "http://shop.quorvex.test/kit"}},
              {{"image", "http://p/3.png"}, {"type", "link"}, {"url", "http://www.qv.quorvex.test/a.html"}}}}};
}

// Merges extra over the defaults, so a key given by the caller wins: product("2", {{"type",
// "topic"}}) is a topic, no longer a product. The id is also appended to the title, which is why
// product "5" is later shared as "商品5".
fnd::Json product(const char* id, fnd::Json extra = fnd::Json::object()) {
    fnd::Json item{{"id", id}, {"title", std::string("商品") + id}, {"type", "product"}, {"m_price", "¥1"}};
    item.update(extra);
    return item;
}

// Builds one page whose row order the tests depend on. Promotions are a detail page, a "baichuan"
// page and a plain link; products are a plain item, an ad, a topic, a link and a "baichuan" link.
// The first id alone differs between two such pages, which marks where the second one begins. An
// empty nextId makes it the last page.
fnd::Json homePage(const std::string& nextId, const char* first) {
    return {{"status", "success"},
            {"data",
             {{"focus", focus()},
              {"promotion",
               {{"title_h1", "精选活动"},
                {"title_h2", "专享"},
                {"list",
                 {{{"id", "501"}, {"title", "球衣节"}, {"has_detail", true}, {"url", "http://m/501"}},
                  {{"id", "502"}, {"title", "特卖"}, {"promotion_type", "baichuan"}, {"url", "http://shop.quorvex.test/w"}},
                  {{"id", "503"}, {"title", "指南"}, {"url", "http://www.qv.quorvex.test/g.html"}}}}}},
              {"products",
               {{"title_h1", "热卖"},
                {"list",
                 {product(first), product("2", {{"mode", "ad"}, {"type", "topic"}}),
                  product("3", {{"type", "topic"}, {"topic_id", "302"}}),
                  product("4", {{"ab_url", "http://www.qv.quorvex.test/ab.html"}}),
                  product("5", {{"ab_url", "http://shop.quorvex.test/ab"}, {"open_type", "baichuan"}})}}}},
              {"next_id", nextId}}}};
}

class MallHomeTest : public malltest::MallScreenTest {
protected:
    // Returns once the first list request has been made and its effects have settled, so callers
    // can read the arrays at once. The reply must be registered before this is called. The check
    // is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<QVMallHomeViewController> open() {
        auto page = ui::ViewController::create<QVMallHomeViewController>();
        opened = page;
        push(page);
        EXPECT_TRUE(waitForRequests("/api/home/list/", 1));
        settle();
        return page;
    }
    std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }
    // Back to the page under test.
    void back() {
        // Pops to the remembered page instead of one level up, so a tap that stacked several pages
        // is undone in one call. It needs opened to be set first.
        navigation->popToViewController(opened, false);
        settle();
    }
    // Held as the base controller type so that the group-buying fixture can store its own page
    // here and reuse back().
    std::shared_ptr<ui::ViewController> opened;
};

// The second page carries a different carousel and a different promotion title on purpose: if
// appending took them over, the checks on the first image and on title_h1 would fail.
TEST_F(MallHomeTest, APageAppendsToBothSectionsAndOnlyARefreshSetsTheCarouselAndTitles) {
    serveJson("/api/home/list/", homePage("2", "1"));
    auto next = homePage("", "9");
    next["data"]["focus"]["list"] = fnd::Json::array({{{"image", "http://p/other.png"}}});
    next["data"]["promotion"]["title_h1"] = "别的标题";
    serveJson("/api/home/list/2", next);
    const auto page = open();
    EXPECT_EQ(page->promotionArray.size(), 3u);
    EXPECT_EQ(page->productsArray.size(), 5u);
    EXPECT_EQ(page->cycleScrollView()->imageURLStringsGroup().size(), 3u);
    EXPECT_EQ(page->cycleScrollView()->autoScrollTimeInterval(), 4);
    EXPECT_EQ(page->tableView()->tableHeaderView(), page->cycleScrollView());
    // Passing false asks for the page after the last one loaded. The first reply's next_id of "2"
    // becomes the end of the path, and the counts grow from 3 to 6 promotions and from 5 to 10
    // products.
    page->fetchMallHomePageWithIsRefresh(false);
    ASSERT_TRUE(waitForRequests("/api/home/list/2", 1));
    EXPECT_EQ(page->promotionArray.size(), 6u);
    EXPECT_EQ(page->productsArray.size(), 10u);
    // Index 5 is the first slot after the five products of page one, so finding id "9" there shows
    // that new rows go at the end.
    EXPECT_EQ(page->productsArray[5].itemID, "9");
    EXPECT_EQ(page->cycleScrollView()->imageURLStringsGroup().at(0), "http://p/1.png");
    EXPECT_EQ(page->mallModel->promotion->title_h1, "精选活动");
    const auto footer = ui::refreshFooter(*page->tableView());
    ASSERT_TRUE(footer);
    // The second reply's empty next_id is what moves the footer to its final state.
    EXPECT_EQ(footer->state(), ui::RefreshState::NoMoreData);
    EXPECT_EQ(footer->titleForState(ui::RefreshState::NoMoreData), "没有更多商品了");
    // Asks the table itself, not the arrays, so a missing reload after the append would show up
    // here.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 6);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 10);
}

TEST_F(MallHomeTest, RowKindsAndHeights) {
    serveJson("/api/home/list/", homePage("2", "1"));
    const auto page = open();
    auto& table = *page->tableView();
    EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(table, {0, 0}), 90);
    // The heights assume a screen 375 wide. The topic row takes a third of the width less 16, plus
    // 16 again: (375 - 16) / 3 + 16 is about 135.67. It is compared as a double because it is not
    // a whole number.
    const struct {
        long row;
        const char* cellClass;
        double height;
    } rows[] = {{0, "QVCommodityViewCell", 120}, {1, "UITableViewCell", 70}, {2, "UITableViewCell", (375.0 - 16) / 3 + 16}};
    for (const auto& r : rows) {
        const IndexPath path{1, r.row};
        EXPECT_DOUBLE_EQ(page->tableViewHeightForRowAtIndexPath(table, path), r.height) << r.row;
        const auto cell = page->tableViewCellForRowAtIndexPath(table, path);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->className(), r.cellClass) << r.row;
    }
    // Ad and topic rows share the plain cell class, so the tag of the image view inside is what
    // tells them apart.
    EXPECT_TRUE(page->tableViewCellForRowAtIndexPath(table, {1, 1})->viewWithTag(QVMallHomeViewController::kAdImageTag));
    EXPECT_TRUE(page->tableViewCellForRowAtIndexPath(table, {1, 2})->viewWithTag(QVMallHomeViewController::kTopicImageTag));
    EXPECT_EQ(page->tableViewCellForRowAtIndexPath(table, {0, 0})->className(), "QVMallActivityViewCell");
    EXPECT_EQ(page->tableViewHeightForHeaderInSection(table, 0), 30);
    EXPECT_EQ(page->tableViewHeightForFooterInSection(table, 1), 8);
    const auto header = page->tableViewViewForHeaderInSection(table, 0);
    // Taking the front subview of an empty list would be undefined, so the test stops here if the
    // header has none.
    ASSERT_TRUE(header && !header->subviews().empty());
    const auto label = std::dynamic_pointer_cast<ui::Label>(header->subviews().front());
    ASSERT_TRUE(label);
    // The header joins title_h1 and title_h2 of the section with one space.
    EXPECT_EQ(label->text(), "精选活动 专享");
}

// The steps depend on their order. The trade kit is shared and its recorded calls add up: the
// promotion tap makes the first and product 5 the second, so a new kit tap placed between them
// would shift the sizes and indexes checked below.
TEST_F(MallHomeTest, TapsOpenTheirPages) {
    serveJson("/api/home/list/", homePage("2", "1"));
    const auto page = open();
    bool switched = false;
    page->switchToGroup = [&] { switched = true; };
    auto& table = *page->tableView();
    // Calls the delegate method directly, then settles so that top() is read after the push has
    // finished.
    const auto tapRow = [&](long section, long row) {
        page->tableViewDidSelectRowAtIndexPath(table, {section, row});
        settle();
    };
    tapRow(0, 0);
    const auto detail = std::dynamic_pointer_cast<QVActivityDetailWebViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->activityID(), "501");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    back();
    // Promotion 502 is of type "baichuan": its url goes to the trade kit, and the page pushed for
    // it takes the promotion's title.
    tapRow(0, 1);
    ASSERT_EQ(kit::TradeKit::shared().showCalls().size(), 1u);
    EXPECT_EQ(kit::TradeKit::shared().showCalls()[0].page.value, "http://shop.quorvex.test/w");
    EXPECT_EQ(top()->title(), "特卖");
    back();
    tapRow(1, 0);
    const auto goods = std::dynamic_pointer_cast<QVGoodesDetailWebViewController>(top());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->itemId(), "1");
    EXPECT_TRUE(goods->hidesBottomBarWhenPushed());
    back();
    // This row is both an ad and a topic, and the ad mode decides: the callback runs and nothing
    // is pushed, so no back() follows.
    tapRow(1, 1);
    EXPECT_TRUE(switched);
    EXPECT_EQ(top(), page);
    tapRow(1, 2);
    const auto topic = std::dynamic_pointer_cast<QVMallTopicViewController>(top());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->topicId(), "302");
    back();
    tapRow(1, 3);  // a link through the router: not the product page
    EXPECT_NE(top(), page);
    EXPECT_FALSE(std::dynamic_pointer_cast<QVGoodesDetailWebViewController>(top()) &&
                 kit::TradeKit::shared().showCalls().size() == 1u);
    back();
    // With open_type "baichuan" the ab_url is handed to the trade kit inside a product page, which
    // keeps the product's title for sharing.
    tapRow(1, 4);
    ASSERT_EQ(kit::TradeKit::shared().showCalls().size(), 2u);
    EXPECT_EQ(kit::TradeKit::shared().showCalls()[1].page.value, "http://shop.quorvex.test/ab");
    const auto shared = std::dynamic_pointer_cast<QVGoodesDetailWebViewController>(top());
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->shareTitle, "商品5");
    back();
    // The carousel: a topic (pushed as it is), a kit page titled "活动", a link.
    page->cycleScrollViewDidSelectItemAtIndex(0);
    settle();
    const auto focusTopic = std::dynamic_pointer_cast<QVMallTopicViewController>(top());
    ASSERT_TRUE(focusTopic);
    EXPECT_EQ(focusTopic->topicId(), "301");
    // Unlike the activity and product pages opened from rows above, a topic opened from the
    // carousel leaves the bottom bar setting off.
    EXPECT_FALSE(focusTopic->hidesBottomBarWhenPushed());
    back();
    page->cycleScrollViewDidSelectItemAtIndex(1);
    settle();
    EXPECT_EQ(top()->title(), "活动");
    EXPECT_EQ(kit::TradeKit::shared().showCalls().back().page.value, "http://shop.quorvex.test/kit");
}

// Runs three replies through one page: a server error, a good page, then a malformed one. The
// overlay appears for the first, goes with the second and stays away for the third, because
// products are already on screen.
TEST_F(MallHomeTest, TheErrorOverlayOnlyWhileNothingWasShown) {
    qvtest::ReplyGate failure;
    serveThrough(failure, "/api/home/list/", R"({"user_error":"维护中"})", 500);
    const auto page = ui::ViewController::create<QVMallHomeViewController>();
    opened = page;
    pushThenAnswer(page, failure, "/api/home/list/");
    EXPECT_TRUE(page->view()->viewWithTag(kEmptyDataSetTag));
    // The text comes from the reply's user_error, and this toast sits on the window; the format
    // error further down is looked for on the page's view.
    EXPECT_EQ(windowToast(), "维护中");
    EXPECT_TRUE(page->productsArray.empty());
    serveJson("/api/home/list/", homePage("2", "1"));
    page->fetchMallHomePageWithIsRefresh(true);
    // Request counts are totals for the path since the test began, so the refreshes wait for 2 and
    // then 3, even though the reply was replaced in between.
    ASSERT_TRUE(waitForRequests("/api/home/list/", 2));
    EXPECT_FALSE(page->view()->viewWithTag(kEmptyDataSetTag));
    EXPECT_EQ(page->productsArray.size(), 5u);
    serve("/api/home/list/", R"({"status":"fail"})");
    page->fetchMallHomePageWithIsRefresh(true);
    ASSERT_TRUE(waitForRequests("/api/home/list/", 3));
    EXPECT_FALSE(page->view()->viewWithTag(kEmptyDataSetTag));
    EXPECT_EQ(toastOn(page->view()), "数据格式不正确，请重试！");
    // A failed refresh must leave the old rows in place; clearing them before the reply is checked
    // would break this.
    EXPECT_EQ(page->productsArray.size(), 5u);
}

// Items are given type "product" and no ticket key, so a coupon flag seen on the rows cannot have
// come from the reply.
fnd::Json tuanPage(const std::string& nextId, std::vector<const char*> ids) {
    fnd::Json list = fnd::Json::array();
    for (const auto* id : ids) list.push_back(product(id, {{"type", "product"}, {"old_price", "¥9"}}));
    return {{"status", "success"},
            {"data", {{"focus", focus()}, {"tuan", {{"title_h1", "今日团购"}, {"title_h2", "省"}, {"list", list}}}, {"next_id", nextId}}}};
}

// Derives from the home fixture to reuse top(), back() and opened; the page itself must be opened
// with openGroupBuying(), which waits on the group-buying path.
class GroupBuyingTest : public MallHomeTest {
protected:
    std::shared_ptr<QVGroupBuyingViewController> openGroupBuying() {
        auto page = ui::ViewController::create<QVGroupBuyingViewController>();
        opened = page;
        push(page);
        EXPECT_TRUE(waitForRequests("/api/tuan/list/", 1));
        settle();
        return page;
    }
};

TEST_F(GroupBuyingTest, CouponsPageOnAndEveryRowIsACoupon) {
    serveJson("/api/tuan/list/", tuanPage("2", {"8801", "8802"}));
    auto last = tuanPage("", {"8803"});
    // Leaves the carousel out of page two, to check that an append without one keeps the three
    // entries already loaded.
    last["data"].erase("focus");
    last["data"]["tuan"]["title_h1"] = "别的";
    serveJson("/api/tuan/list/2", last);
    const auto page = openGroupBuying();
    ASSERT_EQ(page->groupsArray.size(), 2u);
    EXPECT_TRUE(page->groupsArray[0].isTicket);
    EXPECT_EQ(page->focusArray.size(), 3u);
    page->fetchGroupBuyWithIsRefresh(false);
    ASSERT_TRUE(waitForRequests("/api/tuan/list/2", 1));
    ASSERT_EQ(page->groupsArray.size(), 3u);
    EXPECT_EQ(page->groupsArray[2].itemID, "8803");
    EXPECT_EQ(page->mallModel->tuan->title_h1, "今日团购");
    EXPECT_EQ(page->focusArray.size(), 3u);
    EXPECT_EQ(ui::refreshFooter(*page->tableView())->state(), ui::RefreshState::NoMoreData);
    auto& table = *page->tableView();
    // Section 0 has no rows of its own; the coupons are in section 1, which is why the taps in the
    // next test use {1, row}.
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(table, 0), 0);
    EXPECT_EQ(page->tableViewHeightForFooterInSection(table, 0), 8);
    // The carousel keeps a 22 to 9 shape: 375 * 9 / 22 is about 153.4.
    EXPECT_DOUBLE_EQ(page->cycleScrollView()->frame().height(), 375.0 * 9 / 22);
}

TEST_F(GroupBuyingTest, ACouponsDetailIsFetchedBeforeItsPageOpens) {
    serveJson("/api/tuan/list/", tuanPage("", {"8801", "8802"}));
    serve("/api/tuan/detail/8801",
          R"({"status":1,"data":{"id":"8801","title":"主场球衣团购","pict_url":"http://p/8801.png","coupon_url":"http://shop.quorvex.test/c/8801"}})");
    // Valid JSON but an array, not an object, so it gets past parsing and must be turned down by
    // its shape.
    serve("/api/tuan/detail/8802", "[1]");
    const auto page = openGroupBuying();
    page->tableViewDidSelectRowAtIndexPath(*page->tableView(), {1, 0});
    // The tap merely starts a request; the coupon page is pushed after the reply, so the test
    // waits before it looks at top().
    ASSERT_TRUE(waitForRequests("/api/tuan/detail/8801", 1));
    settle();
    const auto coupon = std::dynamic_pointer_cast<QVGoodesDetailWebViewController>(top());
    ASSERT_TRUE(coupon);
    EXPECT_EQ(coupon->shareTitle, "主场球衣团购");
    EXPECT_EQ(coupon->thumbnail, "http://p/8801.png");
    EXPECT_EQ(kit::TradeKit::shared().showCalls().at(0).page.value, "http://shop.quorvex.test/c/8801");
    back();
    page->tableViewDidSelectRowAtIndexPath(*page->tableView(), {1, 1});
    ASSERT_TRUE(waitForRequests("/api/tuan/detail/8802", 1));
    settle();
    EXPECT_EQ(top(), page);
    EXPECT_EQ(toastOn(navigation->view()), "数据异常，请重试！");
    // A detail that comes after the user went on opens nothing over where they are.
    page->tableViewDidSelectRowAtIndexPath(*page->tableView(), {1, 0});
    // Pushed straight after the tap, before waiting for the request, so that another page is on
    // top when the detail is handled.
    const auto elsewhere = ui::ViewController::create<BaseViewController>();
    navigation->pushViewController(elsewhere, false);
    ASSERT_TRUE(waitForRequests("/api/tuan/detail/8801", 2));
    settle();
    EXPECT_EQ(top(), elsewhere);
    // Still the single call made by the first coupon: the late detail reached neither the stack
    // nor the trade kit.
    EXPECT_EQ(kit::TradeKit::shared().showCalls().size(), 1u);
}

// The body cannot be parsed at all and no rows exist yet, so both the overlay and the format
// message are expected.
TEST_F(GroupBuyingTest, AFailureBeforeAnyPageCoversThePage) {
    qvtest::ReplyGate failure;
    serveThrough(failure, "/api/tuan/list/", "not json");
    const auto page = ui::ViewController::create<QVGroupBuyingViewController>();
    opened = page;
    pushThenAnswer(page, failure, "/api/tuan/list/");
    EXPECT_TRUE(page->view()->viewWithTag(kEmptyDataSetTag));
    EXPECT_EQ(toastOn(page->view()), "数据格式不正确，请重试！");
}

}  // namespace
