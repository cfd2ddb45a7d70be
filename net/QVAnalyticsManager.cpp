/*
 * Turns an event into a parameter dictionary and hands it to the shared API helper. The text
 * overloads wrap their arguments as JSON and pass null for what they lack, so every event is built
 * in one place.
 */
#include "net/QVAnalyticsManager.h"

#include "core/StripNulls.h"
#include "net/QVAPIHelperStatistics.h"
#include "net/QVAccount.h"

void QVAnalyticsManager::logWithName(const std::string& name) { logWithName(fnd::Json(name), nullptr, nullptr); }

void QVAnalyticsManager::logWithName(const std::string& name, const std::string& url) {
    logWithName(fnd::Json(name), fnd::Json(url), nullptr);
}

void QVAnalyticsManager::logWithName(const fnd::Json& name, const fnd::Json& url, const fnd::Json& matchId) {
    fnd::Json params = fnd::Json::object();
    // Null drops the key, while an empty text still adds it.
    if (!name.is_null()) params["name"] = stripNullWithString(name);
    if (!url.is_null()) params["url"] = stripNullWithString(url);
    if (!matchId.is_null()) params["match_id"] = stripNullWithString(matchId);
    params["type"] = "2";
    params["openudid"] = QVAccount::sharedInstance().udid();
    analyticsWithParams(QVAPIHelper::sharedInstance(), params);
}

void QVAnalyticsManager::logPreferences() { analyticsPreferences(QVAPIHelper::sharedInstance()); }
