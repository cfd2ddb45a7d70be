// The mall topic page against a loopback mall (the statistics host reaches the same server, so
// the page names it logs can be read): title, header picture, coupon rows, taps and failures.

#include "mall/QVCommodityViewCell.h"
#include "mall/QVGoodesDetailWebViewController.h"
#include "mall/QVMallTopicViewController.h"
#include "platform/kits/TradeKit.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/refresh/RefreshHeader.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "tests/mall/MallTestSupport.h"
#include "ui/AppEmptyDataSet.h"
#include "ui/QVTableView.h"

#include <algorithm>

namespace {

// Builds a topic answer with one "product" row and one "tuan" row. Both rows carry a product and a
// coupon address, so a tap that picked the wrong one would be noticed.
fnd::Json topic(bool titled) {
    fnd::Json data{{"topic_image", "http://img.qvcdn.quorvex.test/mall/topic-banner.png"},
                   {"list",
                    {{{"id", "9001"},
                      {"title", "主场球衣"},
                      {"type", "product"},
                      {"pict_url", "http://img.qvcdn.quorvex.test/mall/p1.png"},
                      {"product_url", "http://shop.quorvex.test/item/9001"},
                      {"coupon_url", "http://shop.quorvex.test/coupon/9001"}},
                     {{"id", "8801"},
                      {"title", "球衣券"},
                      {"type", "tuan"},
                      {"pict_url", "http://img.qvcdn.quorvex.test/mall/p2.png"},
                      {"product_url", "http://shop.quorvex.test/item/8801"},
                      {"coupon_url", "http://shop.quorvex.test/coupon/8801"}}}}};
    // The untitled topic lacks the key altogether; the page then has to fall back to its own
    // title.
    if (titled) data["topic_title"] = "球衣专题";
    return {{"status", "success"}, {"data", data}};
}

class MallTopicTest : public malltest::MallHostsTest {
protected:
    // Waits for the topic's first request and its answer, then lays the page out. The count covers
    // every request since the server started, so opening the same id twice in one test would not
    // wait for the second answer. Tests that fetch again count from a higher number instead.
    std::shared_ptr<QVMallTopicViewController> open(const std::string& id) {
        auto page = ui::ViewController::create<QVMallTopicViewController>();
        page->setTopicId(id);
        push(page);
        EXPECT_TRUE(waitForRequests("/api/topic/list/" + id, 1));
        settle();
        return page;
    }
};

}  // namespace

TEST_F(MallTopicTest, TheTopicListsItsProductsAsCouponRowsUnderAWideHeader) {
    serveJson("/api/topic/list/301", topic(true));
    serveJson("/api/topic/list/302", topic(false));
    // The two topics have different ids and so different paths, which lets open wait for one
    // request on each.
    const auto untitled = open("302");
    EXPECT_EQ(untitled->title(), "专题");
    navigation->popToRootViewControllerAnimated(false);

    const auto page = open("301");
    EXPECT_EQ(page->title(), "球衣专题");
    EXPECT_EQ(page->className(), "QVMallTopicViewController");
    const auto& table = page->tableView();
    EXPECT_EQ(table->style(), ui::TableViewStyle::Plain);
    EXPECT_EQ(table->tableHeaderView(), page->headerImageView());
    // The header is as wide as the 375 point window and keeps a 22:9 shape: 375 * 9 / 22 is about
    // 153.4 points high.
    EXPECT_EQ(page->headerImageView()->frame(), gfx::Rect(0, 0, 375, 375.0 * 9 / 22));
    ASSERT_EQ(page->commodityListArray.size(), 2u);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(page->commodityListArray[0].itemID, "9001");
    // Row 1 is the "tuan" item, which the page marks as a ticket.
    EXPECT_TRUE(page->commodityListArray[1].isTicket);
    const auto cell = page->tableViewCellForRowAtIndexPath(*table, ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->className(), "QVCommodityViewCell");
    EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 0)), 120);
    EXPECT_FALSE(ui::refreshFooter(*table));
    const auto names = loggedNames();
    // Looks for the name at least once rather than exactly once, since this test has opened two
    // topic pages.
    EXPECT_NE(std::find(names.begin(), names.end(), "商城-专题"), names.end());
}

TEST_F(MallTopicTest, ATapOpensTheProductOrItsCouponAsAPartnerPage) {
    serveJson("/api/topic/list/301", topic(true));
    const auto page = open("301");
    // Row 0 is a product and must open product_url; row 1 is a ticket and must open coupon_url.
    // The logged name differs in the same way.
    const struct {
        long row;
        const char* address;
        const char* title;
        const char* logged;
    } taps[] = {{0, "http://shop.quorvex.test/item/9001", "主场球衣", "商城-商品购买页"},
                {1, "http://shop.quorvex.test/coupon/8801", "球衣券", "商城-优惠券"}};
    for (const auto& tap : taps) {
        // Clears the calls of the previous tap, so that exactly one show call can be expected for
        // each row.
        kit::TradeKit::shared().resetForTesting();
        page->tableViewDidSelectRowAtIndexPath(*page->tableView(), ui::IndexPath::forRow(tap.row, 0));
        settle();
        const auto trade = std::dynamic_pointer_cast<QVGoodesDetailWebViewController>(navigation->topViewController());
        ASSERT_TRUE(trade) << tap.row;
        EXPECT_EQ(trade->shareTitle, tap.title);
        ASSERT_EQ(kit::TradeKit::shared().showCalls().size(), 1u);
        EXPECT_EQ(kit::TradeKit::shared().showCalls()[0].page.value, tap.address);
        const auto names = loggedNames();
        // The server's request log is not cleared between taps. The count still comes to one
        // because each tap logs a different name.
        EXPECT_EQ(std::count(names.begin(), names.end(), tap.logged), 1) << tap.logged;
        // Puts the topic page back on top, so the next tap starts from the same stack.
        navigation->popToViewController(page, false);
        settle();
    }
}

TEST_F(MallTopicTest, TheOverlayCoversTheTopicOnlyWhileItIsEmpty) {
    serve("/api/topic/list/301", "{}", 500);
    const auto page = open("301");
    const auto cover = page->view()->viewWithTag(kEmptyDataSetTag);
    ASSERT_TRUE(cover);
    EXPECT_TRUE(ui::refreshHeader(*page->tableView())->isHidden());
    // Replaces the failing answer for the same path, so the reload started by the tap on the
    // overlay succeeds.
    serveJson("/api/topic/list/301", topic(true));
    window->tap(cover);
    // The failed load made the first request, so the reload is the second.
    ASSERT_TRUE(waitForRequests("/api/topic/list/301", 2));
    settle();
    EXPECT_FALSE(page->view()->viewWithTag(kEmptyDataSetTag));
    EXPECT_FALSE(ui::refreshHeader(*page->tableView())->isHidden());
    // A later failure, or data that is no dictionary, keeps the list and shows no overlay.
    for (const char* reply : {R"({"status":"fail"})", R"({"status":"success","data":[]})"}) {
        // The first reply reports a failure and has no data; the second reports success but
        // carries an array where the page needs an object. Neither may clear the two rows already
        // shown.
        serve("/api/topic/list/301", reply);
        // Taken before each fetch, so the wait is for this round's request and not for one already
        // counted.
        const auto before = requestsFor("/api/topic/list/301");
        page->fetchMallTopic();
        ASSERT_TRUE(waitForRequests("/api/topic/list/301", before + 1));
        settle();
        EXPECT_EQ(page->commodityListArray.size(), 2u) << reply;
        EXPECT_FALSE(page->view()->viewWithTag(kEmptyDataSetTag)) << reply;
    }
}
