/*
 * Turns a link into a screen and pushes it. The public entry points differ only in how they find
 * the starting screen, the title and the outside-content mark, and all end in displayLink. That
 * asks nativeTypesAsWebURL for the type and then takes one of three ways: a coupon item is fetched
 * and given to the trade kit, a web page gets the in-app browser, and the other types get a native
 * screen from routerScreenFor.
 */
#include "web/Router.h"

#include "ui/ApplicationShell.h"
#include "forum/KRTBBSForumDetailViewController.h"
#include "forum/KRTBBSViewController.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVAPIHelperMall.h"
#include "mall/QVActivityDetailWebViewController.h"
#include "mall/QVGoodesDetailWebViewController.h"
#include "mall/QVMallProductsItem.h"
#include "mall/QVMallTopicViewController.h"
#include "mall/QVMallViewController.h"
#include "match/QVDetailViewController.h"
#include "net/QVStatisModel.h"
#include "news/KRTSpecialViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controller/ViewController.h"
#include "ui/Tosat.h"
#include "ui/ToastExtensions.h"
#include "web/WebViewController.h"

namespace {

// Builds the native screen for a type and fills it from the link, without pushing it. It returns
// null for kWebPage and kMallCouponItem, which displayLink deals with beforehand. A new native
// type needs a case here, because displayLink uses the result without a null test.
std::shared_ptr<ui::ViewController> routerScreenFor(unsigned long type, const std::string& urlString) {
    switch (type) {
    case Router::kLive:
    case Router::kVideo:
    case Router::kNews: {
        auto page = ui::ViewController::create<QVDetailViewController>();
        // The floor is read from the full link, since insidePageLink below cuts the fragment off.
        if (const auto floor = Router::floorFragment(urlString)) page->setFloor(floor->floor, floor->showId);
        // The type travels along as a number, 0 live, 1 video or 2 news, because the three kinds
        // share this screen.
        page->setNeiyeLinkURL(Router::insidePageLink(urlString), static_cast<long>(type));
        return page;
    }
    case Router::kForumHome: {
        auto layout = ui::CollectionViewFlowLayout::create();
        layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
        auto page = KRTBBSViewController::initWithCollectionViewLayout(layout);
        auto statis = std::make_shared<QVStatisModel>();
        statis->name = "Web-论坛";
        page->setStatisModel(statis);
        return page;
    }
    case Router::kForumBoard: {
        auto page = ui::ViewController::create<KRTBBSForumDetailViewController>();
        // A link without "fid" gives 0, as integerValue turns a missing value into 0. "tid" below
        // behaves the same way.
        page->setFid(Router::integerValue(Router::valueForURL(urlString, "fid")));
        return page;
    }
    case Router::kForumTopic: {
        auto page = ui::ViewController::create<KRTBBsTopicPostDetailViewController>();
        page->setTid(Router::integerValue(Router::valueForURL(urlString, "tid")));
        // Without this test a link that names no position would still set a jump, to position 0.
        if (fnd::contains(urlString, "post_position")) {
            page->setJumpToPosition(Router::integerValue(Router::valueForURL(urlString, "post_position")));
        }
        return page;
    }
    case Router::kSpecialTopic: {
        auto page = ui::ViewController::create<KRTSpecialViewController>();
        // The id is passed on as optional text, so a link without "id" hands over none and not 0.
        page->setTopicID(Router::valueForURL(urlString, "id"));
        page->barExit = true;
        return page;
    }
    case Router::kMallHome:
        return ui::ViewController::create<QVMallViewController>();
    case Router::kMallCoupons: {
        // The same screen as the mall home, with index 1 set to tell the coupon list apart.
        auto page = ui::ViewController::create<QVMallViewController>();
        page->setShowIndex(1);
        return page;
    }
    case Router::kMallSubjectItem: {
        auto page = ui::ViewController::create<QVMallTopicViewController>();
        page->setTopicId(Router::lastPathItem(urlString));
        return page;
    }
    case Router::kMallProductItem: {
        auto page = ui::ViewController::create<QVGoodesDetailWebViewController>();
        // For "/product/item/123#floor_2_9" this sets floor 2 and show id 9, and lastPathItem then
        // gives "123", as it cuts at the first "?" or "#".
        if (const auto floor = Router::floorFragment(urlString)) page->setFloor(floor->floor, floor->showId);
        page->setItemId(Router::lastPathItem(urlString));
        return page;
    }
    case Router::kMallPromotionItem: {
        auto page = ui::ViewController::create<QVActivityDetailWebViewController>();
        if (const auto floor = Router::floorFragment(urlString)) page->setFloor(floor->floor, floor->showId);
        page->setActivityID(Router::lastPathItem(urlString));
        return page;
    }
    default:
        return nullptr;
    }
}

// Type 9: the coupon item is fetched, then the trade kit opens its coupon page.
void routerOpenCouponItem(const std::shared_ptr<ui::ViewController>& controller, const std::string& urlString) {
    auto& helper = QVAPIHelper::sharedInstance();
    // The answer comes later, so the handler holds the controller strongly and keeps it alive
    // until the reply has been handled.
    QVAPIHelperMall::fetchMallGruopBuyingDetailWithItemId(helper, Router::lastPathItem(urlString))
        .then(
            [controller](const fnd::Json& reply) {
                // The reply must be an object before its "data" field can be looked up. A missing
                // "data" is replaced by a default Json value, so fromJson still runs.
                if (!reply.is_object()) {
                    showToast("数据异常，请重试！");
                    return 0;
                }
                const auto item = QVMallProductsItem::fromJson(reply.contains("data") ? reply["data"] : fnd::Json());
                QVALiTradeHelper::openSharePageURLWithString(item.coupon_url, item.title, item.pict_url, controller);
                return 0;
            },
            [](const fnd::Error& error) {
                QVAPIHelper::sharedInstance().handleApiError(error);
                return 0;
            });
}

}  // namespace

// Walks from the shell to the tab bar, the selected tab and its first screen, any of which may be
// absent. The starting screen then stays null and displayLink pushes nothing, although a coupon
// item is still fetched and a malformed web address still shows its toast.
void Router::displayWebViewOrNativeFromURLString(const std::string& urlString) {
    std::shared_ptr<ui::ViewController> first;
    const auto shell = ApplicationShell::current();
    const auto tabs = shell ? shell->tabBarController() : nullptr;
    const auto selected = tabs ? tabs->selectedViewController() : nullptr;
    if (const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(selected)) {
        if (!navigation->viewControllers().empty()) first = navigation->viewControllers().front();
    }
    displayWebViewOrNativeFromViewController(first, urlString);
}

void Router::displayWebViewOrNativeFromViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                      const std::string& urlString) {
    displayWebViewOrNativeFromViewController(controller, urlString, "");
}

void Router::displayWebViewOrNativeFromViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                      const std::string& urlString, const std::string& title) {
    displayLink(controller, urlString, title, false);
}

void Router::displayOutsideLinkFromViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                  const std::string& urlString) {
    // The mark affects only links that end in the browser page. Native screens open just as for
    // any other link.
    displayLink(controller, urlString, "", true);
}

void Router::displayLink(const std::shared_ptr<ui::ViewController>& controller, const std::string& urlString,
                         const std::string& title, bool outsideContent) {
    const unsigned long type = nativeTypesAsWebURL(urlString);
    // Handled first because its page needs fetched data and is opened by the trade kit, not pushed
    // here.
    if (type == kMallCouponItem) {
        routerOpenCouponItem(controller, urlString);
        return;
    }
    std::shared_ptr<ui::ViewController> page;
    if (type == kWebPage) {
        // Only web pages need a parsed URL; native screens take what they need from the text. A
        // failed parse ends here, before any page is created.
        const auto url = fnd::Url::parse(urlString);
        if (!url) {
            Tosat::showToast("URL错误");
            return;
        }
        auto browserPage = ui::ViewController::create<WebViewController>();
        // The address and the outside-content mark are set before the push, so the page has both
        // by the time it is shown.
        browserPage->data = *url;
        browserPage->showsOutsideContent = outsideContent;
        page = browserPage;
    } else {
        // Never null here, since the two types without a native screen have been dealt with above.
        // The title is given to native screens only.
        page = routerScreenFor(type, urlString);
        page->setTitle(title);
    }
    // A null controller, or one outside a navigation stack, is accepted: the page just built is
    // released and nothing opens.
    const auto navigation = controller ? controller->navigationController() : nullptr;
    if (!navigation) return;
    // Has to come before the push, which is when the bottom bar gets hidden.
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, true);
}
