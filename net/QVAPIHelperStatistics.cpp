/*
 * Sends the statistics calls: each posts through the helper and passes the pending response to its
 * JSON parser, so callers receive a promise of parsed Json.
 */
#include "net/QVAPIHelperStatistics.h"

#include "core/HostTable.h"
#include "net/QVAnalyticsAppPreferences.h"

fnd::Promise<fnd::Json> analyticsWithParams(QVAPIHelper& helper, const fnd::Json& params) {
    // The two nulls stand for headers and query parameters; `params` travels in the body.
    const auto request = helper.requestWithVerb("POST", HostTable::shared().host("analytics"), "/api/statis/add",
                                                nullptr, nullptr, params);
    return helper.jsonParser().deserializePromise(request);
}

fnd::Promise<fnd::Json> analyticsPreferences(QVAPIHelper& helper) {
    const auto request = helper.requestWithVerb("POST", HostTable::shared().host("analytics"), "/api/statis/config",
                                                nullptr, nullptr, QVAnalyticsAppPreferences().body());
    return helper.jsonParser().deserializePromise(request);
}
