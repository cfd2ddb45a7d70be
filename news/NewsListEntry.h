#pragma once

#include "platform/foundation/Json.h"

#include <memory>
#include <variant>
#include <vector>

class KRTGather;
struct KRTBannerContent;

// One row of a news list: a news item or an ad placed between the items.
using NewsListEntry = std::variant<std::shared_ptr<KRTGather>, std::shared_ptr<KRTBannerContent>>;
using NewsList = std::vector<NewsListEntry>;

// One slide of a top slider: a headline record ({"url", "lable", "thumbnail", "title"}) or an ad.
using TopSlide = std::variant<fnd::Json, std::shared_ptr<KRTBannerContent>>;
using TopList = std::vector<TopSlide>;

// The item of an entry, or null for an ad.
inline std::shared_ptr<KRTGather> gatherOfEntry(const NewsListEntry& entry) {
    const auto* gather = std::get_if<std::shared_ptr<KRTGather>>(&entry);
    return gather ? *gather : nullptr;
}
// The ad of an entry, or null for a news item.
inline std::shared_ptr<KRTBannerContent> bannerOfEntry(const NewsListEntry& entry) {
    const auto* banner = std::get_if<std::shared_ptr<KRTBannerContent>>(&entry);
    return banner ? *banner : nullptr;
}
