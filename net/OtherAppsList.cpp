#include "net/OtherAppsList.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/DataAESExtensions.h"
#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/json/JsonText.h"

namespace {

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
    Common::plistWriteDicToFile(*dic, AppConfig::kSchemeFileName);
    AppConfig::sharedManager().setSchemeInfoWithDic(*dic);
}

}  // namespace

void requestOtherAppsList(const std::string& url, const fnd::Json& form) {
    RequsetManager::requestPostFeedBackBlock(receiveSchemeList, url, form);
}
