// The base screen's banner tap, defined beside the banner record it reads: ui/ declares the
// operation and does not know the shell's banner types.
#include "app/KRTBannerContent.h"
#include "ui/BaseScreenLinks.h"
#include "ui/BaseViewController.h"

void BaseViewController::openBanner(const KRTBannerContent& banner) {
    banner.didClick();
    const auto self = sharedAs<ui::ViewController>();
    if (!banner.open_iid.empty()) {
        BaseScreenLinks::openShopItem(banner.open_iid, self);
    } else if (banner.web_type == "baichuan") {
        const std::string& url = banner.coupon_url.empty() ? banner.url : banner.coupon_url;
        BaseScreenLinks::openSharePage(url, banner.content, banner.img, self);
    } else {
        BaseScreenLinks::displayWebViewOrNative(self, banner.url);
    }
}
