// The product, promotion and orders pages against a loopback mall whose host names (mall,
// comment counts, feedback) all reach the test's server: the page address, the bar, the comments
// with their positioned opening, sharing, the purchase through the trade kit, the offline
// overlay and the orders page's menu.

#include "account/QVFeedbackChatViewController.h"
#include "app/NetworkState.h"
#include "comments/CommentTool.h"
#include "comments/KRTCommentViewController.h"
#include "mall/MallDetailPage.h"
#include "mall/QVActivityDetailWebViewController.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVGoodesDetailWebViewController.h"
#include "mall/QVMallOrderViewController.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/TradeKit.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/SwipeGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/web/WebView.h"
#include "tests/mall/MallTestSupport.h"
#include "ui/AppEmptyDataSet.h"
#include "ui/PopoverView.h"
#include "web/QVMallSharingManager.h"
#include "web/ShareAuthor.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The pages build their addresses on this domain. The offline tests first put another one in its
// place and bring this one back before the retry.
constexpr const char* kMallDomain = "http://mall.qv.quorvex.test";

// The id goes into every address and into the filename, so expected values can be written down
// from it: 9001 gives /item/9001, /coupon/9001 and daogou_product_9001. Without `withIcon` the
// reply has no mall_icon key at all.
fnd::Json product(const std::string& id, const std::string& type, bool withIcon) {
    fnd::Json item{{"id", id},
                   {"title", "商品" + id},
                   {"type", type},
                   {"sale_num", "已售12件"},
                   {"pict_url", "http://img.qvcdn.quorvex.test/mall/" + id + ".png"},
                   {"product_url", "http://shop.quorvex.test/item/" + id},
                   {"coupon_url", "http://shop.quorvex.test/coupon/" + id},
                   {"filename", "daogou_product_" + id}};
    if (withIcon) item["mall_icon"] = "http://img.qvcdn.quorvex.test/mall/source-icon.png";
    return {{"status", "success"}, {"data", item}};
}

// The empty promotion_type makes this an ordinary promotion, whose button does not go through the
// trade kit.
fnd::Json promotion() {
    return {{"status", "success"},
            {"data",
             {{"id", "501"},
              {"title", "球衣节"},
              {"image", "http://img.qvcdn.quorvex.test/mall/promo-1.png"},
              {"url", "http://www.qv.quorvex.test/activities/501.html"},
              {"filename", "daogou_promotion_501"},
              {"promotion_type", ""}}}};
}

// Serves one product, one coupon and one promotion, each with a JSON detail for the bar and an
// HTML page for the web view. The two come from separate addresses, so a test can let one fail
// while the other loads.
class MallDetailTest : public malltest::MallHostsTest {
protected:
    void SetUp() override {
        MallHostsTest::SetUp();
        AppConfig::sharedManager().mall = fnd::Json{{"enable", "enable"}, {"domain", kMallDomain}};
        serveJson("/api/products/detail/9001", product("9001", "product", true));
        serveJson("/api/products/detail/8801", product("8801", "tuan", false));
        serveJson("/api/promotion/detail/501", promotion());
        for (const char* path : {"/api/products/show/9001", "/api/products/show/8801", "/api/promotion/show/501"}) {
            server.route("GET", path, [](const qvtest::ReceivedRequest&) {
                auto reply = qvtest::Reply::text("<html><body><p>球衣详情</p></body></html>");
                reply.contentType = "text/html; charset=utf-8";
                return reply;
            });
        }
        // Product 8801 gets no count here; the comment test relies on that to see a button showing
        // 0.
        serveCount("daogou_product_9001", 12);
        serveCount("daogou_promotion_501", 3);
    }
    // The feedback service accepts the device's report.
    void answerFeedback() {
        server.route("*", "/api/feedback/userinfo",
                     [](const qvtest::ReceivedRequest&) { return qvtest::Reply::json(R"({"status":true})"); });
    }
    // Both numbers are the same, so a test checks that the count arrives but not which of the two
    // the page reads.
    void serveCount(const std::string& file, int count) {
        serveJson("/json/" + file + "_count.htm", {{"all_num", count}, {"root_num", count}});
    }
    template <class Page>
    std::shared_ptr<Page> open(std::function<void(Page&)> setUp) {
        // The page is made, then set up, then pushed: its id and floor have to be there when the
        // view loads. `setUp` is called without a check, and an empty std::function would throw.
        auto page = ui::ViewController::create<Page>();
        setUp(*page);
        push(page);
        loaded();
        return page;
    }
    std::shared_ptr<QVGoodesDetailWebViewController> openProduct(const std::string& id,
                                                                 std::function<void(QVGoodesDetailWebViewController&)> more = {}) {
        // `more` may be left out, so it is tested here. It runs after the id is set and can still
        // change the page before it loads.
        return open<QVGoodesDetailWebViewController>([&](auto& page) {
            page.setItemId(id);
            if (more) more(page);
        });
    }
    void loaded() {
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        settle();
    }
    std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }
    std::string pageToast() const { return toastOn(navigation->view()); }
    // A missing button and a button without a title both read as "", so a comparison fails with a
    // message instead of ending the run on a null pointer.
    static std::string title(const std::shared_ptr<ui::Button>& button) {
        return button ? button->titleForState(ui::ControlStates::Normal).value_or("") : "";
    }
    // Empty as long as the web view has not been given a request.
    static std::string loadedAddress(QVWebViewController& page) {
        const auto& request = page.webView()->request();
        return request ? request->url.absoluteString() : std::string();
    }
    // Null when the view has no overlay, so tests use the result both as a check and as the view
    // to tap.
    static std::shared_ptr<ui::View> overlay(const std::shared_ptr<ui::View>& view) {
        return view->viewWithTag(kEmptyDataSetTag);
    }
    static bool swipesLeft(const ui::View& view) {
        for (const auto& recognizer : view.gestureRecognizers()) {
            const auto swipe = std::dynamic_pointer_cast<ui::SwipeGestureRecognizer>(recognizer);
            // Asks for left exactly; a recogniser set to several directions would not match.
            if (swipe && swipe->direction() == ui::SwipeDirections::Left) return true;
        }
        return false;
    }
    // The reference points into the sharing manager's own model, so tests read it before they hide
    // the sheet.
    static const QVUMengShareModel& sharedModel() {
        const auto& model = QVMallSharingManager::sharedInstance()->sharingModel();
        EXPECT_TRUE(model);
        // Stands in when nothing is being shared. The EXPECT above has then already failed, and
        // the checks that follow still have an object to read.
        static const QVUMengShareModel none(nullptr, nullptr, std::monostate{}, nullptr);
        return model ? *model : none;
    }
    // The thumbnail can hold other kinds of value than text; those read as "".
    static std::string picture(const QVUMengShareModel& model) {
        const auto* text = std::get_if<std::string>(&model.thumbImage);
        return text ? *text : std::string();
    }
};

}  // namespace

TEST_F(MallDetailTest, TheProductPageLoadsItsAddressAndFillsTheBarByKind) {
    // 9001 is a plain product with a source icon. 8801 is a coupon without one, so its bar keeps
    // the ticket picture.
    const struct {
        std::string id;
        const char* action;
        const char* colour;
        bool keepsTicketIcon;
    } cases[] = {{"9001", "立即购买", "#67B2FA", false}, {"8801", "领券抢购", "#ff7124", true}};
    for (const auto& c : cases) {
        const auto page = openProduct(c.id);
        EXPECT_EQ(page->title(), "商品详情");
        EXPECT_EQ(loadedAddress(*page), std::string(kMallDomain) + "/api/products/show/" + c.id);
        // The page can scroll 64 further, the height of the bar, so the bar does not hide its end.
        EXPECT_EQ(page->webView()->scrollView()->contentInset().bottom, 64);
        EXPECT_EQ(page->bottomBar()->frame(), gfx::Rect(0, page->view()->bounds().height() - 64, 375, 64));
        EXPECT_EQ(page->soldLabel()->text(), "已售12件");
        EXPECT_EQ(title(page->btn()), c.action) << c.id;
        EXPECT_EQ(page->btn()->backgroundColor(), gfx::Color::fromHexString(c.colour)) << c.id;
        // Placed from the right edge, at x = 247. The 10 above leaves 10 below as well, since 64 -
        // 10 - 44 = 10.
        EXPECT_EQ(page->btn()->frame(), gfx::Rect(375 - 8 - 120, 10, 120, 44));
        EXPECT_EQ(page->fromImageView()->image().sharesPixelsWith(gfx::ImageLibrary::shared().imageNamed("icon_ticket")),
                  c.keepsTicketIcon)
            << c.id;
        EXPECT_TRUE(swipesLeft(*page->webView()));
        // Back to the root, so that the next case starts from the same stack.
        navigation->popToRootViewControllerAnimated(false);
        settle();
    }
    // An id from outside stays one path segment of the page and of the request.
    const auto odd = openProduct("a/b?c");
    EXPECT_EQ(loadedAddress(*odd), std::string(kMallDomain) + "/api/products/show/a%2Fb%3Fc");
    // Found by its decoded path; the check below then reads the raw target, where the slash and
    // the question mark of the id must still be escaped.
    const auto request = server.lastRequest("/api/products/detail/a/b?c");
    ASSERT_TRUE(request);
    // rfind with position 0 is a test for the beginning. The unescaped question mark at the end
    // shows that the query starts only after the whole id.
    EXPECT_EQ(request->target.rfind("/api/products/detail/a%2Fb%3Fc?", 0), 0u) << request->target;
}

TEST_F(MallDetailTest, TheCommentCountShowsZeroForNoneAndRefreshesWhenThePageAppearsAgain) {
    // A count that is missing and one that is empty both read as zero.
    for (const auto& [count, shown] : std::vector<std::pair<std::optional<std::string>, std::string>>{
             {std::nullopt, "0"}, {"", "0"}, {"7", "7"}})
        EXPECT_EQ(malldetail::commentCountTitle(count), shown);
    const auto coupon = openProduct("8801");
    EXPECT_EQ(title(coupon->commentBtn()), "0");
    navigation->popToRootViewControllerAnimated(false);
    const auto page = openProduct("9001");
    EXPECT_EQ(title(page->commentBtn()), "12");
    EXPECT_GE(page->commentBtn()->frame().size.width, 40);
    // Centred on the 375 wide bar, whatever width the number needs.
    EXPECT_EQ(page->commentBtn()->center().x, 375.0 / 2);
    // The server's count changes while the page is open. Covering the page and coming back makes
    // it appear again, which has to fetch the new number.
    serveCount("daogou_product_9001", 13);
    navigation->pushViewController(ui::ViewController::create<BaseViewController>(), false);
    navigation->popViewControllerAnimated(false);
    loaded();
    EXPECT_EQ(title(page->commentBtn()), "13");
}

TEST_F(MallDetailTest, AFloorOpensTheCommentsOnItsPageOnceAfterTheProductArrived) {
    // The values fit a hundred floors to a page, with pages counted from 0: (250 - 1) / 100 = 2,
    // (1 - 1) / 100 = 0 and (101 - 1) / 100 = 1.
    for (const auto& [floor, jump] : std::vector<std::pair<std::int64_t, std::int64_t>>{{250, 2}, {1, 0}, {101, 1}})
        EXPECT_EQ(malldetail::commentPageForFloor(floor), jump) << floor;
    // Floors count from 1: a lower one (as a link may carry) opens nothing positioned.
    for (const std::int64_t none : {std::int64_t{0}, std::numeric_limits<std::int64_t>::min()}) {
        const auto plain = openProduct("9001", [none](auto& p) { p.setFloor(none, 77); });
        EXPECT_FALSE(plain->scrollToAssignCommentPosition()) << none;
        EXPECT_EQ(pageToast(), "") << none;
        // Longer than the delay before positioned comments open, so a late opening would be seen
        // here.
        qvtest::advance(0.6);
        EXPECT_EQ(top(), plain) << none;
        navigation->popToRootViewControllerAnimated(false);
        settle();
    }
    const auto page = openProduct("9001", [](auto& p) { p.setFloor(250, 77); });
    EXPECT_EQ(pageToast(), "评论定位中...");
    ASSERT_TRUE(page->hasCommentTool());
    // Floor 250 lies on page 2, and the tool is told so before the comments open.
    EXPECT_EQ(page->commentTool()->commentPageJump, 2);
    EXPECT_EQ(page->commentTool()->commentFilenameJijin, "daogou_product_9001");
    qvtest::advance(0.6);
    const auto comments = std::dynamic_pointer_cast<KRTCommentViewController>(top());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->showId(), 77);
    // The very same tool is handed on, so the comments page gets the page jump prepared on it.
    EXPECT_EQ(comments->commentTool, page->commentTool());
    EXPECT_EQ(comments->filename, "daogou_product_9001");
    EXPECT_EQ(comments->stitle, "商品9001");
    EXPECT_EQ(comments->segmentOption, 4);
    EXPECT_EQ(comments->shareCurrentURL, "http://shop.quorvex.test/item/9001");
    EXPECT_EQ(comments->thumbnail, "http://img.qvcdn.quorvex.test/mall/9001.png");
    EXPECT_TRUE(comments->hidesBottomBarWhenPushed());
    navigation->popViewControllerAnimated(false);
    settle();
    window->tap(page->commentBtn());
    settle();
    const auto second = std::dynamic_pointer_cast<KRTCommentViewController>(top());
    ASSERT_TRUE(second);
    // The position was used up by the first opening; the button now opens the comments from the
    // start, with no comment to show.
    EXPECT_EQ(second->showId(), 0);
}

TEST_F(MallDetailTest, APositionedOpeningWaitsWhileAnotherPageIsInFront) {
    const auto page = ui::ViewController::create<QVGoodesDetailWebViewController>();
    page->setItemId("9001");
    page->setFloor(250, 77);
    // Pushed by hand, because open() would wait for all loads, and the test has to step in between
    // the toast and the opening.
    navigation->pushViewController(page, false);
    // The toast marks the moment when the detail has arrived and the opening is due but not yet
    // done.
    ASSERT_TRUE(qvtest::runUntil([&] { return pageToast() == "评论定位中..."; }, 20));
    // The user opens another page (the trade page, say) before the comments are due.
    const auto trade = ui::ViewController::create<BaseViewController>();
    navigation->pushViewController(trade, false);
    loaded();
    qvtest::advance(0.6);
    settle();
    // The delay has run out, yet nothing may be pushed over the page the user is looking at.
    EXPECT_EQ(top(), trade);
    navigation->popViewControllerAnimated(false);
    settle();
    // Coming back does not open the comments by itself. The position is kept, and the tap below
    // uses it, so 77 is still passed on.
    EXPECT_EQ(top(), page);
    window->tap(page->commentBtn());
    settle();
    const auto comments = std::dynamic_pointer_cast<KRTCommentViewController>(top());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->showId(), 77);
}

TEST_F(MallDetailTest, NoCommentsOpenBeforeTheDetailArrivesAndATradePageHasNoSwipe) {
    // Takes the place of the good answer from SetUp(), and has to do so before the page asks.
    serve("/api/products/detail/9001", R"({"status":"fail"})");
    const auto page = openProduct("9001");
    // The button's action and the swipe are the two ways to the comments. Both need the filename
    // from the detail, so both must do nothing here.
    page->commentBtnAction();
    page->swipeGesture(*ui::SwipeGestureRecognizer::create());
    EXPECT_EQ(top(), page);
    EXPECT_FALSE(page->hasCommentTool());
    EXPECT_FALSE(page->btn()->titleForState(ui::ControlStates::Normal));

    auto trade = ui::ViewController::create<QVGoodesDetailWebViewController>();
    // Set before the push, as the page decides while loading whether it gets a bar and a swipe.
    trade->setIsOpenAli(true);
    push(trade);
    EXPECT_FALSE(swipesLeft(*trade->webView()));
    EXPECT_FALSE(trade->hasBottomBar());
    EXPECT_EQ(trade->webView()->scrollView()->contentInset().bottom, 0);
}

TEST_F(MallDetailTest, TheBuyButtonHandsTheProductOrCouponToTheKitInATradePage) {
    // The kind decides the address: the product goes to its product_url, the coupon to its
    // coupon_url.
    for (const auto& [id, address] : std::vector<std::pair<std::string, std::string>>{
             {"9001", "http://shop.quorvex.test/item/9001"}, {"8801", "http://shop.quorvex.test/coupon/8801"}}) {
        // Clears the calls of the case before, so that exactly one is expected below.
        kit::TradeKit::shared().resetForTesting();
        const auto page = openProduct(id);
        window->tap(page->btn());
        settle();
        const auto trade = std::dynamic_pointer_cast<QVGoodesDetailWebViewController>(top());
        // Both pages are of the same class, so the cast alone would also accept the product page
        // itself.
        ASSERT_TRUE(trade && trade != page) << id;
        EXPECT_TRUE(trade->isOpenAli());
        EXPECT_EQ(trade->title(), "商品详情");
        EXPECT_EQ(trade->webURL()->absoluteString(), address);
        EXPECT_EQ(trade->shareTitle, "商品" + id);
        EXPECT_EQ(trade->thumbnail, "http://img.qvcdn.quorvex.test/mall/" + id + ".png");
        EXPECT_FALSE(trade->hasBottomBar());
        ASSERT_EQ(kit::TradeKit::shared().showCalls().size(), 1u);
        EXPECT_EQ(kit::TradeKit::shared().showCalls()[0].page.value, address);

        trade->shareEvent();
        const auto& shared = sharedModel();
        EXPECT_EQ(shared.title, "商品" + id);
        // A trade page puts an extra line before the author. The product page, shared further
        // down, has the author alone.
        EXPECT_EQ(shared.content, "点击查看详情\n来自 " + shareAuthorMain());
        EXPECT_EQ(picture(shared), "http://img.qvcdn.quorvex.test/mall/" + id + ".png");
        EXPECT_EQ(shared.shareURL, address);
        QVMallSharingManager::sharedInstance()->hideShareView();
        navigation->popToRootViewControllerAnimated(false);
        settle();
    }
    const auto page = openProduct("9001");
    page->shareEvent();
    const auto& shared = sharedModel();
    EXPECT_EQ(shared.title, "商品9001");
    EXPECT_EQ(shared.content, "来自 " + shareAuthorMain());
    EXPECT_EQ(picture(shared), "http://img.qvcdn.quorvex.test/mall/9001.png");
    EXPECT_EQ(shared.shareURL, "http://shop.quorvex.test/item/9001");
    // The sheet's shopping feedback opens the feedback chat.
    answerFeedback();
    QVMallSharingManager::sharedInstance()->actionHandle()(1);
    // The chat is looked for only after its request has gone out, since it may open a little later
    // than the choice.
    ASSERT_TRUE(waitForRequests("/api/feedback/userinfo", 1));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVFeedbackChatViewController>(top()));
}

TEST_F(MallDetailTest, OfflineAFailedPageIsCoveredUntilARetryLoadsIt) {
    // Nothing answers at this address, so the load fails. The lost network is needed too, because
    // a failure while online shows no cover.
    AppConfig::sharedManager().mall = fnd::Json{{"enable", "enable"}, {"domain", "http://127.0.0.1:1"}};
    setNetworkLost(true);
    const auto page = openProduct("9001");
    const auto cover = overlay(page->webView());
    ASSERT_TRUE(cover);
    // Both the domain and the network are put right before the tap, so the retry has to build its
    // address anew and not repeat the failed one.
    AppConfig::sharedManager().mall = fnd::Json{{"enable", "enable"}, {"domain", kMallDomain}};
    setNetworkLost(false);
    window->tap(cover);
    loaded();
    EXPECT_FALSE(overlay(page->webView()));
    EXPECT_EQ(title(page->btn()), "立即购买");

    // Online a failure shows nothing; a trade page's retry reloads its trade address.
    page->webViewDidFailLoadWithError(*page->webView(), fnd::Error{fnd::kUrlErrorDomain, -1004, "x", nullptr});
    EXPECT_FALSE(overlay(page->webView()));
    auto trade = ui::ViewController::create<QVGoodesDetailWebViewController>();
    trade->setIsOpenAli(true);
    trade->setWebURL(fnd::Url::parse(std::string(kMallDomain) + "/api/products/show/8801"));
    push(trade);
    // Opening a trade page does not load its address into the web view; only the retry below does.
    EXPECT_FALSE(trade->webView()->request());
    setNetworkLost(true);
    trade->webViewDidFailLoadWithError(*trade->webView(), fnd::Error{fnd::kUrlErrorDomain, -1009, "offline", nullptr});
    ASSERT_TRUE(overlay(trade->webView()));
    window->tap(overlay(trade->webView()));
    loaded();
    EXPECT_EQ(loadedAddress(*trade), std::string(kMallDomain) + "/api/products/show/8801");
    EXPECT_FALSE(overlay(trade->webView()));
}

namespace {

// The same server and helpers as for the products, with a way to open promotion 501.
class PromotionPageTest : public MallDetailTest {
protected:
    std::shared_ptr<QVActivityDetailWebViewController> openPromotion(
        std::function<void(QVActivityDetailWebViewController&)> more = {}) {
        return open<QVActivityDetailWebViewController>([&](auto& page) {
            page.setActivityID("501");
            if (more) more(page);
        });
    }
};

}  // namespace

TEST_F(PromotionPageTest, ThePromotionShowsItsBarOnlyOnceTheDetailArrived) {
    // Valid JSON but no detail object, so the page address still loads while the bar has nothing
    // to show.
    serve("/api/promotion/detail/501", "[]");
    auto waiting = openPromotion();
    EXPECT_EQ(waiting->title(), "活动详情");
    EXPECT_EQ(loadedAddress(*waiting), std::string(kMallDomain) + "/api/promotion/show/501");
    // Unlike the product page, a promotion has no bar at all until its detail is there.
    EXPECT_FALSE(waiting->hasBottomBar());
    waiting->commentBtnAction();
    waiting->swipeGesture(*ui::SwipeGestureRecognizer::create());
    EXPECT_EQ(top(), waiting);
    EXPECT_FALSE(waiting->hasCommentTool());
    EXPECT_TRUE(swipesLeft(*waiting->webView()));
    navigation->popToRootViewControllerAnimated(false);
    settle();

    // Served before the second page is opened; the waiting page above was given the empty answer
    // and is gone by now.
    serveJson("/api/promotion/detail/501", promotion());
    const auto page = openPromotion();
    ASSERT_TRUE(page->hasBottomBar());
    EXPECT_EQ(title(page->btn()), "查看活动");
    EXPECT_EQ(page->btn()->backgroundColor(), gfx::Color::fromHexString("#67B2FA"));
    EXPECT_EQ(title(page->commentBtn()), "3");
    // Placed at a fixed 15 from the left, where the product page centres its button.
    EXPECT_EQ(page->commentBtn()->frame().origin.x, 15);
    page->shareEvent();
    const auto& shared = sharedModel();
    EXPECT_EQ(shared.title, "球衣节");
    EXPECT_EQ(shared.content, "来自 " + shareAuthorMain());
    EXPECT_EQ(picture(shared), "http://img.qvcdn.quorvex.test/mall/promo-1.png");
    // The address shared is the one in the detail, not the address of the page in the web view.
    EXPECT_EQ(shared.shareURL, "http://www.qv.quorvex.test/activities/501.html");
    QVMallSharingManager::sharedInstance()->hideShareView();
}

TEST_F(PromotionPageTest, TheActionGoesThroughTheKitForAPartnerPromotionElseThroughTheRouter) {
    // "baichuan" marks a partner promotion, and an empty type stands for an ordinary one.
    for (const char* kind : {"baichuan", ""}) {
        kit::TradeKit::shared().resetForTesting();
        serveJson("/api/promotion/detail/501",
                  {{"status", "success"},
                   {"data", {{"title", "特卖"}, {"url", "http://www.qv.quorvex.test/sale.html"}, {"promotion_type", kind}}}});
        const auto page = openPromotion();
        window->tap(page->btn());
        settle();
        const bool partner = !std::string(kind).empty();
        // A page opens in either case, so the count of kit calls below is what tells the two ways
        // apart.
        ASSERT_NE(top(), page) << kind;
        EXPECT_EQ(kit::TradeKit::shared().showCalls().size(), partner ? 1u : 0u) << kind;
        if (partner) EXPECT_EQ(top()->title(), "特卖");
        navigation->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(PromotionPageTest, AFloorOpensThePromotionsCommentsPositionedOnce) {
    const auto page = openPromotion([](auto& p) { p.setFloor(250, 9); });
    EXPECT_EQ(pageToast(), "评论定位中...");
    EXPECT_EQ(page->commentTool()->commentPageJump, 2);
    qvtest::advance(0.6);
    const auto comments = std::dynamic_pointer_cast<KRTCommentViewController>(top());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->showId(), 9);
    // Promotions pass 8 here and products 4, though both use the same comments page.
    EXPECT_EQ(comments->segmentOption, 8);
    EXPECT_EQ(comments->filename, "daogou_promotion_501");
    EXPECT_EQ(comments->shareCurrentURL, "http://www.qv.quorvex.test/activities/501.html");
    // Asked again after the opening, it answers false, so the comments cannot be opened at that
    // place twice.
    EXPECT_FALSE(page->scrollToAssignCommentPosition());
}

TEST_F(PromotionPageTest, OfflineAFailedPageIsCoveredAndARetryReloadsDetailAndPage) {
    AppConfig::sharedManager().mall = fnd::Json{{"enable", "enable"}, {"domain", "http://127.0.0.1:1"}};
    setNetworkLost(true);
    const auto page = openPromotion();
    ASSERT_TRUE(overlay(page->webView()));
    EXPECT_FALSE(page->hasBottomBar());
    AppConfig::sharedManager().mall = fnd::Json{{"enable", "enable"}, {"domain", kMallDomain}};
    setNetworkLost(false);
    window->tap(overlay(page->webView()));
    loaded();
    EXPECT_FALSE(overlay(page->webView()));
    // The first attempt went to the dead address and did not reach this server, so the one request
    // counted is the retry's.
    EXPECT_EQ(requestsFor("/api/promotion/detail/501"), 1u);
    EXPECT_EQ(title(page->btn()), "查看活动");
}

namespace {

// The popover the orders page shows, when one is on screen.
std::shared_ptr<PopoverView> shownPopover(const std::shared_ptr<ui::View>& root) {
    // Goes depth first: each child is tested before its own children, and the root itself is not
    // tested. The first popover found is the answer.
    for (const auto& child : root->subviews()) {
        if (auto popover = std::dynamic_pointer_cast<PopoverView>(child)) return popover;
        if (auto found = shownPopover(child)) return found;
    }
    return nullptr;
}

class OrdersPageTest : public MallDetailTest {
protected:
    // Opens the orders page and its menu; answers the menu.
    std::shared_ptr<QVMallOrderViewController> openMenu() {
        QVALiTradeHelper::openMyOrdersWithMyWebViewController(root);
        settle();
        auto page = std::dynamic_pointer_cast<QVMallOrderViewController>(top());
        // A function that returns a value cannot use ASSERT, so the failure is recorded here and
        // null tells the caller to stop.
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        window->tap(page->navButton());
        settle();
        return page;
    }
};

}  // namespace

TEST_F(OrdersPageTest, TheMenuOffersFeedbackAndCancelsTheAuthorisation) {
    // Opened and left again only so that the cart's name is logged; below, cart and orders must
    // each have been logged exactly once.
    QVALiTradeHelper::openShopCarWithViewController(root);
    settle();
    navigation->popToRootViewControllerAnimated(false);
    auto page = openMenu();
    ASSERT_TRUE(page);
    const auto names = loggedNames();
    for (const char* name : {"商城-购物车", "商城-订单"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    EXPECT_EQ(page->navigationItem().rightBarButtonItem()->customView(), page->navButton());
    auto menu = shownPopover(window);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titleArray, (std::vector<std::string>{"购物反馈", "取消授权"}));
    EXPECT_EQ(menu->imageArray, (std::vector<std::string>{"icon_feedback_access", "icon_user_switch"}));
    // Closed without a choice: nothing happens.
    menu->dismiss();
    settle();
    EXPECT_EQ(top(), page);
    EXPECT_EQ(kit::TradeLoginKit::shared().logoutCount(), 0);

    answerFeedback();
    window->tap(page->navButton());
    settle();
    // Looked up again after every opening, since the menu shown before was dismissed.
    menu = shownPopover(window);
    ASSERT_TRUE(menu);
    // The row is chosen through the table's delegate method: row 0 is the feedback and row 1
    // cancels the authorisation, in the order of titleArray.
    menu->tableViewDidSelectRowAtIndexPath(*menu->tableView, ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(waitForRequests("/api/feedback/userinfo", 1));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVFeedbackChatViewController>(top()));
    navigation->popToViewController(page, false);
    settle();

    // Someone has to be logged in first, or the check that nobody is logged in afterwards would
    // prove nothing.
    kit::TradeLoginKit::shared().setLoggedInForTesting("球迷");
    window->tap(page->navButton());
    settle();
    menu = shownPopover(window);
    ASSERT_TRUE(menu);
    menu->tableViewDidSelectRowAtIndexPath(*menu->tableView, ui::IndexPath::forRow(1, 0));
    settle();
    EXPECT_FALSE(QVALiTradeHelper::isLogin());
    // Cancelling also closes the orders page, which goes back to where it was opened from.
    EXPECT_EQ(top(), root);
    // Watches whether the page is freed. The test gives up its own reference but still holds the
    // menu, so the menu must not own the page through its callbacks.
    const std::weak_ptr<QVMallOrderViewController> gone = page;
    page.reset();
    // Gives closing animations and delayed work time to let go of the page.
    qvtest::advance(1);
    EXPECT_TRUE(gone.expired());
}
