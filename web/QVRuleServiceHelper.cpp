/*
 * Passes both query helpers straight to Router, so a change of its parsing applies here too.
 */
#include "web/QVRuleServiceHelper.h"

#include "web/Router.h"

std::optional<std::string> QVRuleServiceHelper::valueForURL(const std::string& url, const std::string& key) {
    return Router::valueForURL(url, key);
}

std::string QVRuleServiceHelper::removeUrlParameter(const std::string& url) { return Router::removeUrlParameter(url); }
