/*
 * Fetches the mall's pop-up banner, decides whether it may still be shown, and opens its target
 * when it is tapped. requestPopBanner asks the address in the app configuration and passes a good
 * answer to showPopBanners, which keeps a count per banner id in the user defaults. A tap on the
 * pop-up leads to openBanner, which picks one of three ways to open the link.
 */
#include "mall/QVMallViewController.h"

#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "app/QVPopBannerView.h"
#include "app/RequsetManagerBanner.h"
#include "core/AppConfig.h"
#include "mall/QVALiTradeHelper.h"
#include "net/RequestResultObj.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/TextValue.h"
#include "ui/ScreenInFront.h"
#include "web/Router.h"

void QVMallViewController::requestPopBanner() {
    const auto slot = AppConfig::sharedManager().bannerPopMallHomePage;
    // No request is sent if the slot is missing, switched off or has no address.
    if (!slot || !slot->enable || slot->url.empty()) return;
    const std::weak_ptr<QVMallViewController> weak = sharedAs<QVMallViewController>();
    RequsetManagerBanner::requestBannerWithUrl(slot->url, [weak](const RequestResultPtr& result) {
        const auto self = weak.lock();
        // A banner that comes after the user went on (to a product, say) does not pop over it.
        if (!self || !isOnTopAndVisible(*self)) return;
        // The answer counts only with flag 1 and an array as its data; otherwise nothing is shown
        // and no count changes.
        if (result && result->flag == 1 && result->data && result->data->is_array()) self->showPopBanners(*result->data);
    });
}

// The usable entries (those with a link) become the slot's content; the first is shown while
// its id has been shown fewer times than its `showTimes`, counted when shown.
void QVMallViewController::showPopBanners(const fnd::Json& list) {
    std::vector<KRTBannerContent> usable;
    for (const auto& element : list) {
        auto banner = KRTBannerContent::modelWithDictionary(element);
        if (banner && !banner->url.empty()) usable.push_back(std::move(*banner));
    }
    // Read again rather than carried over from the request, since the configuration is shared and
    // may have changed in the meantime.
    const auto slot = AppConfig::sharedManager().bannerPopMallHomePage;
    if (usable.empty() || !slot) return;
    // The slot gets the whole usable list even if the first banner has used up its showings and is
    // not popped.
    slot->content = usable;
    const auto banner = usable.front();
    auto& defaults = fnd::UserDefaults::standard();
    const std::string countKey = kPopBannerCountKey + banner.bid;
    const long long shown = defaults.integerForKey(countKey);
    // With showTimes "3" and 2 showings so far, the banner pops and 3 is stored; on the next visit
    // 3 >= 3 stops it. A limit of zero never shows.
    if (shown >= fnd::textIntegerValue(banner.showTimes)) return;
    defaults.setInteger(shown + 1, countKey);
    defaults.synchronize();
    const std::weak_ptr<QVMallViewController> weak = sharedAs<QVMallViewController>();
    // The block holds its own copy of the banner, because the local one is gone by the time the
    // user taps.
    QVPopBannerView::popWithBanner(banner, [weak, banner] {
        if (const auto self = weak.lock()) self->openBanner(banner);
    });
}

void QVMallViewController::openBanner(const KRTBannerContent& banner) {
    banner.didClick();
    const auto self = sharedAs<ui::ViewController>();
    // The item id wins over the other targets; next comes the trade kit page, which prefers the
    // coupon address to the plain one, and last the router with the plain address.
    if (!banner.open_iid.empty()) {
        QVALiTradeHelper::openPageWithItemID(banner.open_iid, self);
    } else if (banner.web_type == "baichuan") {
        const auto& address = banner.coupon_url.empty() ? banner.url : banner.coupon_url;
        QVALiTradeHelper::openSharePageURLWithString(address, banner.content, banner.img, self);
    } else {
        Router::displayWebViewOrNativeFromViewController(self, banner.url);
    }
}
