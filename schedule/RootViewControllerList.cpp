#include "schedule/RootViewController.h"

#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "app/QVPopBannerView.h"
#include "core/AppConfig.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/json/JsonReading.h"

void RootViewController::showPopBanner() {
    const auto& slot = AppConfig::sharedManager().bannerPopHomePage;
    if (!slot || slot->content.empty()) return;
    const KRTBannerContent banner = slot->content.front();
    auto& defaults = fnd::UserDefaults::standard();
    const std::string key = "popBannerShowTime" + banner.bid;
    const long long shown = defaults.integerForKey(key);
    const long long allowed = fnd::jsonAsLongLong(fnd::Json(banner.showTimes)).value_or(0);
    if (shown >= allowed) return;
    defaults.setObject(shown + 1, key);
    defaults.synchronize();
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    QVPopBannerView::popWithBanner(banner, [weakSelf, banner] {
        if (const auto self = weakSelf.lock()) self->openBanner(banner);
    });
}
