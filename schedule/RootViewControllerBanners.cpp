/*
 * Fetches the banners of each page kind, keeps them in the slots of the shared AppConfig and
 * places them in the page lists. A request asks bannerUrlWith whether a kind may load,
 * didGetBanner fills the slot, and the insertBannerDataToDaily overloads read it back whenever a
 * list has been rebuilt. Because the slot outlives the list, rebuilding a list needs no new
 * request.
 */
#include "schedule/RootViewController.h"

#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "app/RequsetManagerBanner.h"
#include "core/AppConfig.h"
#include "platform/foundation/json/ModelMap.h"

namespace {

// Null for the forum (0) and unlisted kinds. Kind 6 is no page but the pop-up banner. The slot is
// shared with AppConfig, so writing its content changes what the whole app sees.
std::shared_ptr<KRTBannerItem> bannerSlotOfKind(std::int64_t showType) {
    auto& config = AppConfig::sharedManager();
    switch (showType) {
    case 1: return config.bannerHomePageNewsList;
    case 2: return config.bannerRootFocusHead;
    case 3: return config.bannerRootImportantHead;
    case 4: return config.bannerALl;
    case 5: return config.bannerOver;
    case 6: return config.bannerPopHomePage;
    default: return nullptr;
    }
}

}  // namespace

// Closed flags are keyed by the kind as decimal text, so kind 3 is looked up as "3". An enabled
// slot may still hold an empty URL, which the caller checks for.
std::optional<std::string> RootViewController::bannerUrlWith(std::int64_t showType) const {
    const auto closed = dictBannerIsClosed.find(std::to_string(showType));
    if (closed != dictBannerIsClosed.end() && closed->second) return std::nullopt;
    const auto slot = bannerSlotOfKind(showType);
    if (!slot || !slot->enable) return std::nullopt;
    return slot->url;
}

void RootViewController::requestBannerWithShowType(std::int64_t showType) {
    const auto url = bannerUrlWith(showType);
    if (!url || url->empty()) return;
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    RequsetManagerBanner::requestBannerWithUrl(*url, [weakSelf, showType](const RequestResultPtr& result) {
        const auto self = weakSelf.lock();
        if (!self || result->flag != 1 || !result->data || !result->data->is_array()) return;
        self->didGetBanner(*result->data, showType);
    });
}

// Banners without a URL are dropped. If none is left, the slot keeps its earlier content, so an
// empty reply does not clear banners already held.
void RootViewController::didGetBanner(const fnd::Json& banners, std::int64_t showType) {
    std::vector<KRTBannerContent> kept;
    for (auto& banner : fnd::modelsFromJson<KRTBannerContent>(banners)) {
        if (!banner.url.empty()) kept.push_back(std::move(banner));
    }
    const auto slot = bannerSlotOfKind(showType);
    if (kept.empty() || !slot) return;
    slot->content = std::move(kept);
    if (showType == 6) {
        showPopBanner();
        return;
    }
    if (!isRefresh) scrollEndUpdateTable();
}

// The list is recognised by its address, not its content: pass the member itself, since a copy
// matches no branch and gets no banners.
void RootViewController::insertBannerDataToDaily(LiveDayList& list) {
    auto& config = AppConfig::sharedManager();
    auto contentOf = [](const std::shared_ptr<KRTBannerItem>& slot) {
        return slot ? slot->content : std::vector<KRTBannerContent>();
    };
    if (&list == &listALl && !contentOf(config.bannerALl).empty()) {
        home_lists::placeAllBanners(list, config.bannerALl->content);
    } else if (&list == &listImportance && !contentOf(config.bannerRootImportantHead).empty()) {
        home_lists::placePositionedBanners(list, config.bannerRootImportantHead->content);
    } else if (&list == &listFocus && !contentOf(config.bannerRootFocusHead).empty()) {
        home_lists::placePositionedBanners(list, config.bannerRootFocusHead->content);
    }
}

void RootViewController::insertBannerDataToDaily(std::vector<std::shared_ptr<LiveOverObj>>& list) {
    const auto& slot = AppConfig::sharedManager().bannerOver;
    if (&list == &listOver && slot && !slot->content.empty()) home_lists::placeOverBanners(list, slot->content);
}

void RootViewController::insertBannerDataToDaily(std::vector<NewsElement>& list) {
    const auto& slot = AppConfig::sharedManager().bannerHomePageNewsList;
    if (&list == &listNews && slot && !slot->content.empty()) insertBanerList(slot->content);
}

void RootViewController::insertBanerList(const std::vector<KRTBannerContent>& banners) {
    home_lists::placeNewsBanners(listNews, banners);
}
