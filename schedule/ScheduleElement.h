#pragma once

#include <memory>
#include <variant>

class MatchLinkInfo;
class HotFocusInfo;
struct KRTBannerContent;

// One element of a schedule day's list: a match entry, an ad entry placed among the matches, or
// (in the headline day) a headline item. Readers that walk a day look at the kind of each.
using ScheduleElement =
    std::variant<std::shared_ptr<MatchLinkInfo>, std::shared_ptr<KRTBannerContent>, std::shared_ptr<HotFocusInfo>>;

inline std::shared_ptr<MatchLinkInfo> matchOfElement(const ScheduleElement& element) {
    const auto* match = std::get_if<std::shared_ptr<MatchLinkInfo>>(&element);
    return match ? *match : nullptr;
}

inline std::shared_ptr<KRTBannerContent> bannerOfElement(const ScheduleElement& element) {
    const auto* banner = std::get_if<std::shared_ptr<KRTBannerContent>>(&element);
    return banner ? *banner : nullptr;
}

inline std::shared_ptr<HotFocusInfo> headlineOfElement(const ScheduleElement& element) {
    const auto* item = std::get_if<std::shared_ptr<HotFocusInfo>>(&element);
    return item ? *item : nullptr;
}
