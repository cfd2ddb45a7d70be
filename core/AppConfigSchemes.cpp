#include "core/AppConfig.h"

#include "core/Common.h"
#include "core/DataAESExtensions.h"
#include "core/DeviceTypeManager.h"
#include "core/SchemeItem.h"
#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/json/JsonText.h"

namespace {

const char* const schemeFileName = "schemeApp.plist";

// The list dictionary carried by an answer body, or none when it does not decode, decrypt
// and parse to a dictionary.
std::optional<fnd::Json> decryptSchemeList(const std::string& body) {
    const auto bytes = fnd::base64Decode(body, fnd::Base64Decoding::ignoreUnknown);
    if (!bytes) return std::nullopt;
    const auto plain = AES256DecryptWithKey(*bytes, ServiceKeys::value("otherAppsListKey"));
    if (!plain) return std::nullopt;
    auto dic = fnd::parseJson(*plain);
    if (!dic || !dic->is_object()) return std::nullopt;
    return dic;
}

void receiveSchemeList(const RequestResultPtr& result) {
    if (!result) return;
    auto dic = decryptSchemeList(result->jsonStr.value_or(""));
    if (!dic) return;
    // A property list cannot hold nulls: without them the answer is stored whole (nulls read as
    // empty texts anyway). The write replaces the old file in one step, so a failed write
    // never leaves the list without a stored copy.
    stripNullValues(*dic);
    Common::plistWriteDicToFile(*dic, schemeFileName);
    AppConfig::sharedManager().setSchemeInfoWithDic(*dic);
}

}  // namespace

void AppConfig::updateSchemeClientInfoToLocal() {
    const auto stored = Common::plistReadDicFormFile(schemeFileName);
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
    // The answer goes to whichever configuration is current when it arrives.
    RequsetManager::requestPostFeedBackBlock(receiveSchemeList, fnd::stringWithFormat("%@/pindao/client/", urlDomain_),
                                             parameter);
}

void AppConfig::setSchemeInfoWithDic(const fnd::Json& dic) {
    if (!dic.is_object()) return;
    const auto version = dic.find("version");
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
