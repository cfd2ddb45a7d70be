/*
 * Fetches the TV channel list in two hops: the kit supplies its channels, then the channel server
 * receives them and sends back an encoded answer. fetchTvListByParams runs the first hop and
 * passes to uploadToServerForParams on the main loop, which decodes the reply with decodeAnswer
 * before calling the handler. A failure at any hop ends the chain without calling the handler.
 */
#include "video/KRTTvConfigHelper.h"

#include "core/AppConfig.h"
#include "core/DataAESExtensions.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/kits/TVPlayerKit.h"
#include "ui/ToastExtensions.h"
#include "video/KRTTvUploadServerParams.h"

#include <memory>
#include <string>
#include <utility>

namespace {

constexpr const char* kAnswerKeyName = "tvAnswerKey";

}  // namespace

KRTTvConfigHelper& KRTTvConfigHelper::sharedInstance() {
    // A function-local static is created once, safely from any thread.
    static KRTTvConfigHelper helper;
    return helper;
}

void KRTTvConfigHelper::regsiterSDK() {
    kit::TVPlayerKit::shared().registerApp(ServiceKeys::value("tvKitAppKey"), [](bool success) {
        fnd::log(success ? "register成功" : "register失败");
    });
}

std::string KRTTvConfigHelper::serverURL(const KRTTvUploadServerParams& params) {
    const std::string& domain = AppConfig::sharedManager().urlDomain();
    return domain + (params.channel_name.empty() ? "/pindao/api/list.php" : "/pindao/api/");
}

void KRTTvConfigHelper::fetchTvListByParams(const KRTTvUploadServerParams& params, CompletionHandler handler) {
    // The caller's parameters are const and may be gone when the kit answers, so a shared copy
    // receives the channel list and lives on through both callbacks.
    auto shared = std::make_shared<std::pair<KRTTvUploadServerParams, CompletionHandler>>(params, std::move(handler));
    kit::TVPlayerKit::shared().channelList(
        [shared](const std::optional<fnd::Json>& list, const std::optional<fnd::Error>& error) {
            // An error, a missing list or a non-array ends the fetch silently, so callers cannot
            // rely on the handler to end a waiting state.
            if (error || !list || !list->is_array()) return;
            // The kit may answer on any thread: the request is built and sent from the main loop.
            shared->first.channel_list = list->dump(4);
            fnd::RunLoop::main().post([shared] {
                KRTTvConfigHelper::sharedInstance().uploadToServerForParams(shared->first, shared->second);
            });
        });
}

void KRTTvConfigHelper::uploadToServerForParams(const KRTTvUploadServerParams& params, CompletionHandler handler) {
    RequsetManager::requestPostFeedBackBlock(
        [handler = std::move(handler)](const RequestResultPtr& result) {
            // Only a reply with flag 1 and a text goes on to decoding. Other replies are dropped
            // without a toast, which is kept for answers that fail to decode.
            if (!result || result->flag != 1 || !result->jsonStr) return;
            fnd::Json value;
            std::string error;
            if (!decodeAnswer(*result->jsonStr, value, error)) {
                showToast("请求失败");
                fnd::log(error);
                return;
            }
            // Its size only: the text is the server's, of any length and depth.
            fnd::log("TV channel answer: " + std::to_string(result->jsonStr->size()) + " bytes");
            if (handler) handler(value);
        },
        serverURL(params), params.params());
}

// Each step needs the one before it, and the first failure sets error and returns. Text that
// decodes to zero bytes counts as a Base64 failure.
bool KRTTvConfigHelper::decodeAnswer(const std::string& text, fnd::Json& value, std::string& error) {
    const auto bytes = fnd::base64Decode(text, fnd::Base64Decoding::ignoreUnknown);
    if (!bytes || bytes->empty()) {
        error = "The answer is not Base64 text.";
        return false;
    }
    const auto plain = AES256DecryptWithKey(*bytes, ServiceKeys::value(kAnswerKeyName));
    if (!plain) {
        error = "The answer does not decrypt.";
        return false;
    }
    auto parsed = fnd::parseJson(*plain);
    if (!parsed) {
        error = "The answer is not JSON.";
        return false;
    }
    // Written only after every step has succeeded, so a failed call leaves the caller's value
    // untouched.
    value = std::move(*parsed);
    return true;
}
