#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <string>

// One service of the remote configuration (the forum, the gold-coin service, the mall): its
// switch, base domain, display type and a few numbers. Built by the JSON-to-model mapper.
struct QVAppProjectModel {
    std::string enable;
    std::string type;
    std::string web_url;
    long long version = 0;
    long long interval = 0;
    long long section_num = 0;

    const std::string& domain() const { return domain_; }
    // Stores the text as it is when it begins with "http://" or "https://", else "http://" + it.
    void setDomain(const std::string& domain);
    // True when `enable` is exactly "enable".
    bool isEnable() const { return enable == "enable"; }

    static const fnd::ModelMap<QVAppProjectModel>& map();

private:
    std::string domain_;
};

// The gold-coin service, with its ranking page.
struct QVAppEncourageProjectModel : QVAppProjectModel {
    std::string rank_url;

    static const fnd::ModelMap<QVAppEncourageProjectModel>& map();
};
