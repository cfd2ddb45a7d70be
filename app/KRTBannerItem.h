#pragma once

#include "app/KRTBannerContent.h"
#include "platform/foundation/json/ModelMap.h"

#include <string>
#include <vector>

// One ad slot: its position name, its switch, entries given inline and the address of its
// entry list. Built by the JSON-to-model mapper; "content" holds KRTBannerContent entries.
struct KRTBannerItem {
    bool enable = false;
    std::vector<KRTBannerContent> content;
    std::string name;
    std::string url;

    static const fnd::ModelMap<KRTBannerItem>& map();
};
