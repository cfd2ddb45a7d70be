/*
 * Keeps the list of other apps and builds the addresses that open them. The stored property list
 * is used when its version equals appSchemeVersion; otherwise a request goes out and this call
 * leaves the current list alone. Loading replaces version and list together, and look-ups then
 * work on the loaded entries.
 */
#include "core/AppConfig.h"

#include "core/Common.h"
#include "core/DeviceTypeManager.h"
#include "core/SchemeItem.h"
#include "core/SharedServices.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"

void AppConfig::updateSchemeClientInfoToLocal() {
    const auto stored = Common::plistReadDicFormFile(kSchemeFileName);
    // A missing file, or one without a version, counts as version 0. It therefore matches an
    // appSchemeVersion of 0, which is why the branch below still checks that something was stored.
    long long storedVersion = 0;
    if (stored && stored->is_object()) {
        const auto found = stored->find("version");
        if (found != stored->end()) storedVersion = fnd::jsonInteger(*found);
    }
    if (storedVersion == appSchemeVersion) {
        if (stored) setSchemeInfoWithDic(*stored);
        return;
    }
    const fnd::Json parameter = {{"_platform", "ios"}, {"dev", DeviceTypeManager::getDevicePlatform()}};
    // The answer goes to whichever configuration is current when it arrives (the composition's
    // request stores it).
    if (const auto& request = SharedServices::shared().requestOtherAppsList) {
        request(fnd::stringWithFormat("%@/pindao/client/", urlDomain_), parameter);
    }
}

void AppConfig::setSchemeInfoWithDic(const fnd::Json& dic) {
    if (!dic.is_object()) return;
    const auto version = dic.find("version");
    // The version is taken and the old entries are dropped before the list is looked at, so a
    // dictionary without a usable list leaves an empty list under the new version.
    appSchemeVersion = version == dic.end() ? 0 : fnd::jsonInteger(*version);
    appSchemeList.clear();
    const auto list = dic.find("list");
    if (list == dic.end() || !list->is_array()) return;
    for (const auto& element : *list) {
        if (element.is_object()) appSchemeList.push_back(BaseObject::create<SchemeItem>(element));
    }
}

std::shared_ptr<SchemeItem> AppConfig::getSchemeClientOpenURLWithAPPType(const std::string& appType,
                                                                        const std::vector<std::string>& dataList) const {
    for (const auto& entry : appSchemeList) {
        if (!entry || entry->itemName != appType) continue;
        // The filled address goes into a fresh object so that the entry keeps its unfilled
        // template for the next call with other data. The name is not copied over.
        auto item = std::make_shared<SchemeItem>();
        item->itemSchemeURL = SchemeItem::fillTemplate(entry->itemProtocol, dataList);
        item->itemAPPURL = entry->itemAPPURL;
        item->itemSchemeHEAD = entry->itemSchemeHEAD;
        item->itemTipInfo = entry->itemTipInfo;
        item->itemInstallInfo = entry->itemInstallInfo;
        return item;
    }
    return nullptr;
}
