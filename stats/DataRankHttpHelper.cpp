/*
 * Requests the ranking menu through the shared request object and turns an object reply into a
 * module. A missing result, missing data and any other JSON type all reach the block as null, so a
 * caller has one failure case to test.
 */
#include "stats/DataRankHttpHelper.h"

#include "core/AppConfig.h"
#include "net/RequsetManager.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "stats/ZDataRankModule.h"

std::string DataRankHttpHelper::menuURL() {
    return fnd::stringWithFormat("%@/json/paihang/api/", AppConfig::sharedManager().urlDomain());
}

void DataRankHttpHelper::fetchDataRankWithResultBlock(std::function<void(std::shared_ptr<ZDataRankModule>)> block) {
    RequsetManager::sharedRequest()->requestFeedBackBlockOnInstance(
        [block = std::move(block)](const RequestResultPtr& result) {
            // An empty function would throw when called, so it is tested before the reply is
            // looked at.
            if (!block) return;
            if (result && result->data && result->data->is_object()) {
                block(BaseObject::create<ZDataRankModule>(*result->data));
            } else {
                block(nullptr);
            }
        },
        menuURL());
}
