#pragma once

#include <memory>
#include <variant>

class MatchLinkInfo;
struct KRTBannerContent;

// One element of a schedule day's list: a match entry, or an ad entry placed among the matches.
// Readers that walk a day look at the kind of each.
using ScheduleElement = std::variant<std::shared_ptr<MatchLinkInfo>, std::shared_ptr<KRTBannerContent>>;

inline std::shared_ptr<MatchLinkInfo> matchOfElement(const ScheduleElement& element) {
    const auto* match = std::get_if<std::shared_ptr<MatchLinkInfo>>(&element);
    return match ? *match : nullptr;
}
