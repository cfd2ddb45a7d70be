/*
 * Fetches the banner slot list and spreads it over the slots of the shared AppConfig.
 * requestBanner starts a one-second timer and the request side by side, and both lead to
 * handleBannerWithDict: the answer passes its list, the timer passes none, which selects the copy
 * cached from an earlier answer. A received list is cached before it is applied, and one that
 * comes after the fallback is still applied over it. Filling the launch slot while
 * isShowStartScreen is set passes control on to the launch ad.
 */
#include "app/KRTAdViewController.h"

#include "app/KRTBannerItem.h"
#include "app/RequsetManagerBanner.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/HostTable.h"
#include "core/StripNulls.h"
#include "net/RequestResultObj.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ImageView.h"

#include <array>
#include <utility>

namespace {

using BannerSlot = std::shared_ptr<KRTBannerItem> AppConfig::*;

// Position names in the order they are tested, with the slot each fills. Two names share the
// followed and the important head slots.
const std::array<std::pair<const char*, BannerSlot>, 28>& bannerPositionTable() {
    // Pointers to members let one loop fill whichever slot a name selects. Where two names share a
    // slot, as 首页关注 and 关注赛程头条列表(带图) do, the one that comes later in the received list wins,
    // whatever its place here. The array size stands in the return type and here, and both must
    // change with the rows.
    static const std::array<std::pair<const char*, BannerSlot>, 28> table = {{
        {"首页关注", &AppConfig::bannerRootFocusHead},
        {"首页重要", &AppConfig::bannerRootImportantHead},
        {"首页全部", &AppConfig::bannerALl},
        {"首页已结束", &AppConfig::bannerOver},
        {"足球新闻内页", &AppConfig::bannerNewsZuqiuNeiye},
        {"篮球新闻内页", &AppConfig::bannerNewsNBANeiye},
        {"足球新闻顶", &AppConfig::bannerZuqiuNewsTop},
        {"篮球新闻顶", &AppConfig::bannerNBANewsTop},
        {"开屏", &AppConfig::startupScreen},
        {"篮球新闻焦点图", &AppConfig::bannerNBAFocusImage},
        {"足球新闻焦点图", &AppConfig::bannerZuqiuFocusImage},
        {"足球新闻列表", &AppConfig::bannerZuqiuNewsList},
        {"关注新闻列表", &AppConfig::bannerFocusNewsList},
        {"篮球新闻列表", &AppConfig::bannerNbaNewsList},
        {"首页新闻", &AppConfig::bannerHomePageNewsList},
        {"关注赛程头条列表(带图)", &AppConfig::bannerRootFocusHead},
        {"重要赛程头条列表(带图)", &AppConfig::bannerRootImportantHead},
        {"足球视频列表_推荐", &AppConfig::bannerVideoZuqiuRecommend},
        {"足球视频列表_最新", &AppConfig::bannerVideoZuqiuNewest},
        {"足球视频列表_录像", &AppConfig::bannerVideoZuqiuReplay},
        {"篮球视频列表_推荐", &AppConfig::bannerVideoNBARecommend},
        {"篮球视频列表_最新", &AppConfig::bannerVideoNBANewest},
        {"篮球视频列表_录像", &AppConfig::bannerVideoNBAReplay},
        {"关注视频列表", &AppConfig::bannerVideoFocus},
        {"篮球视频内页", &AppConfig::bannerVideoNBANeiye},
        {"足球视频内页", &AppConfig::bannerVideoZuqiuNeiye},
        {"首页弹窗", &AppConfig::bannerPopHomePage},
        {"商城弹窗", &AppConfig::bannerPopMallHomePage},
    }};
    return table;
}

// The mobile site's old configuration address, over plain http.
std::string oldBannerConfigURL(const char* path) {
    std::string host = HostTable::shared().host("mainContent");
    const auto scheme = host.find("://");
    if (scheme != std::string::npos) host = host.substr(scheme + 3);
    return "http://" + host + path;
}

bool namesLaunchSlot(const fnd::Json& element) {
    if (!element.is_object()) return false;
    const auto name = element.find("name");
    return name != element.end() && name->is_string() && name->get<std::string>() == KRTAdViewController::kLaunchSlotName;
}

// Keeps the slot list for a start without an answer. A property list holds no nulls, so they
// are stripped first (a null would make the write fail and leave the older list in place).
void cacheBannerSlots(const fnd::Json& slots) {
    // Stripping a copy leaves the caller's list as received. A failed write is just logged,
    // because the caller goes on to fill the slots from memory.
    fnd::Json storable = slots;
    stripNullValues(storable);
    if (!Common::plistWriteArrToFile(storable, KRTAdViewController::kAdCachePath)) {
        fnd::log("banner slot list not cached: the file could not be written");
    }
}

}  // namespace

bool KRTAdViewController::applyBannerSlot(const std::string& name, std::shared_ptr<KRTBannerItem> slot) {
    for (const auto& [position, member] : bannerPositionTable()) {
        if (name != position) continue;
        AppConfig::sharedManager().*member = std::move(slot);
        return true;
    }
    return false;
}

void KRTAdViewController::requestBanner() {
    auto& config = AppConfig::sharedManager();
    if (config.bannerURL == oldBannerConfigURL("/activities/ios.php")) {
        config.bannerURL = oldBannerConfigURL("/activities/config.php");
    }
    // Cancelling an earlier timer keeps two countdowns from reducing delayTime together. The new
    // timer holds the screen weakly because the screen owns it; a strong hold would keep both
    // alive.
    if (delayLoadTimer) delayLoadTimer->invalidate();
    const std::weak_ptr<KRTAdViewController> weak = sharedAs<KRTAdViewController>();
    delayLoadTimer = fnd::Timer::scheduled(1.0, true, [weak](fnd::Timer&) {
        if (const auto self = weak.lock()) self->delayLoadTimerAction();
    });
    // The request keeps the screen: an answer after its end still fills the slots.
    const auto self = sharedAs<KRTAdViewController>();
    RequsetManagerBanner::requestBannerWithUrl(config.bannerURL, [self](const RequestResultPtr& result) {
        // A missing answer or one that is not an array is dropped without stopping the timer,
        // which then falls back on the cache.
        if (result && result->data && result->data->is_array()) self->handleBannerWithDict(*result->data);
    });
}

void KRTAdViewController::delayLoadTimerAction() {
    // Starting from 2, the ticks leave 1 and then 0, so the fallback runs after about two seconds.
    // The exact test against 0 relies on delayTime starting as a whole number.
    delayTime -= 1;
    if (delayTime == 0) handleBannerWithDict(std::nullopt);
}

void KRTAdViewController::handleBannerWithDict(const std::optional<fnd::Json>& list) {
    // Stopping the countdown first keeps the cached list from being laid over a fresh answer.
    if (delayLoadTimer) delayLoadTimer->invalidate();
    delayLoadTimer.reset();
    fnd::Json slots;
    if (list) {
        slots = *list;
        cacheBannerSlots(slots);
    } else {
        const auto cached = Common::plistReadArrFormFile(kAdCachePath);
        if (!cached || !cached->is_array()) return;
        slots = *cached;
    }
    // The whole list is searched before any slot is filled, so the ad picture goes when no launch
    // entry exists. Without a usable cache the method has already returned, leaving picture and
    // slots untouched.
    bool hasLaunchSlot = false;
    for (const auto& element : slots) hasLaunchSlot = hasLaunchSlot || namesLaunchSlot(element);
    if (!hasLaunchSlot && adImageView) adImageView->removeFromSuperview();
    // Unusable elements are skipped one by one, so the rest still count. Slots that the list does
    // not name keep their earlier value.
    for (const auto& element : slots) {
        if (!element.is_object()) continue;
        const std::string name = stripNullWithString(element.contains("name") ? element["name"] : fnd::Json());
        auto slot = fnd::modelFromJson<KRTBannerItem>(element);
        if (!slot) continue;
        if (!applyBannerSlot(name, std::make_shared<KRTBannerItem>(std::move(*slot)))) continue;
        if (name == kLaunchSlotName && isShowStartScreen) showOrRequestStartUpScreen();
    }
}
