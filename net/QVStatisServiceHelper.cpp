/*
 * Flattens a record into form parameters and posts them to the analytics host, one path for events
 * and one for settings. The dictionary is filled before the call and the callbacks capture
 * nothing, so the caller's record need not outlive it.
 */
#include "net/QVStatisServiceHelper.h"

#include "core/HostTable.h"
#include "core/StripNulls.h"
#include "net/QVStatisConfigInfo.h"
#include "net/QVStatisModel.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/json/JsonText.h"

void QVStatisServiceHelper::submitToServerWithStatisModel(const QVStatisModel& model) {
    fnd::Json parameters = fnd::Json::object();
    parameters["openudid"] = stripNullWithString(model.openUDID);
    parameters["url"] = stripNullWithString(model.URL);
    parameters["name"] = stripNullWithString(model.name);
    parameters["type"] = stripNullWithString(model.type);
    // The match id is free-form JSON and may be null, unlike the text fields above.
    parameters["match_id"] = stripNullWithString(model.matchId);
    parameters["platform"] = "ios";
    RequsetManager::requestPostFeedBackBlock(
        [](const RequestResultPtr& result) {
            // A missing result, or one without data, is logged as "(null)" rather than
            // dereferenced.
            fnd::log(result && result->data ? fnd::jsonDescription(*result->data) : std::string("(null)"));
        },
        HostTable::shared().host("analytics") + "/api/statis/add", parameters);
}

void QVStatisServiceHelper::submitConfigInfoToServerWithStatisModel(const QVStatisConfigInfo& model) {
    fnd::Json parameters = fnd::Json::object();
    // Only the identifier and type are taken from the record part; its URL, name and match id are
    // not sent.
    parameters["openudid"] = model.openUDID;
    parameters["type"] = model.type;
    model.addSettingsTo(parameters);
    parameters["platform"] = "ios";
    RequsetManager::requestPostFeedBackBlock(
        [](const RequestResultPtr& result) {
            fnd::log(result && result->data ? fnd::jsonDescription(*result->data) : std::string("(null)"));
        },
        HostTable::shared().host("analytics") + "/api/statis/config", parameters);
}
