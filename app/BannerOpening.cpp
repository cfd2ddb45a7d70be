/*
 * Reports the tap first, then picks one target in fixed order: a non-empty open_iid wins over a
 * web_type of "baichuan", and the plain url is what remains.
 */
#include "app/BannerOpening.h"

#include "app/KRTBannerContent.h"
#include "ui/BaseScreenLinks.h"

void openBanner(const KRTBannerContent& banner, const std::shared_ptr<ui::ViewController>& from) {
    banner.didClick();
    if (!banner.open_iid.empty()) {
        BaseScreenLinks::openShopItem(banner.open_iid, from);
    } else if (banner.web_type == "baichuan") {
        const std::string& url = banner.coupon_url.empty() ? banner.url : banner.coupon_url;
        BaseScreenLinks::openSharePage(url, banner.content, banner.img, from);
    } else {
        BaseScreenLinks::displayWebViewOrNative(from, banner.url);
    }
}
