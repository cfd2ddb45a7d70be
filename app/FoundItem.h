#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <string>

// One entry of the discovery list.
struct FoundItem {
    std::string name;
    // "web" or "native"; other values make the entry inert.
    std::string type;
    std::string logo;
    std::string url;
    // The forum web entry's page.
    std::string web_url;

    static const fnd::ModelMap<FoundItem>& map();
};
