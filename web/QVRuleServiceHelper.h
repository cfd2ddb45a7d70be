#pragma once

#include <optional>
#include <string>

// The query helpers of the router, a second time, for the older classification.
struct QVRuleServiceHelper {
    static std::optional<std::string> valueForURL(const std::string& url, const std::string& key);
    static std::string removeUrlParameter(const std::string& url);
};
