/*
 * Keeps one shared helper that sends API calls through a single HTTP client and turns failures
 * into toasts. The first use builds the instance, which creates the operation queue, collects the
 * default parameters and hands both to the client. Requests are then passed straight on to that
 * client. Error handling is separate: callers pass in a failed promise's error or a message text
 * themselves.
 */
#include "net/QVAPIHelper.h"

#include "core/BundleInfo.h"
#include "core/KRTOnlyCara.h"
#include "platform/foundation/Log.h"
#include "platform/ui/hud/Toast.h"

#include <mutex>

namespace {

std::mutex instanceMutex;
std::unique_ptr<QVAPIHelper> instance;

constexpr const char* kOfflineToast = "请检查你的网络连接,再试一次。";
constexpr const char* kGenericToast = "请求失败，请再试一次或联系我们如果问题依然存在。";

}  // namespace

// The lock covers creation and reset only. The returned reference stays valid until
// resetForTesting destroys the instance, so don't keep it across a reset.
QVAPIHelper& QVAPIHelper::sharedInstance() {
    const std::lock_guard lock(instanceMutex);
    if (!instance) instance.reset(new QVAPIHelper());
    return *instance;
}

void QVAPIHelper::resetForTesting() {
    const std::lock_guard lock(instanceMutex);
    instance.reset();
}

fnd::Json QVAPIHelper::defaultParameters() {
    // The selection is shifted up by one and sent as text, so a selection of 0 becomes "1".
    const long long care = KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelected() + 1;
    fnd::Json defaults = fnd::Json::object();
    defaults["version_code"] = appShortVersion();
    defaults["_only_care"] = std::to_string(care);
    defaults["appname"] = "quorvex";
    defaults["_platform"] = "ios";
    defaults["platform"] = "ios";
    return defaults;
}

// The queue must be declared before the client in the class: members are initialised in
// declaration order, and the client's initialiser uses the queue.
QVAPIHelper::QVAPIHelper()
    : httpOperationQueue_(std::make_shared<fnd::PromiseUrlClient>(kOperationQueueWidth)),
      httpClient_(std::make_unique<QVHTTPClient>(fnd::Json{{"queryParams", defaultParameters()}},
                                                 httpOperationQueue_, QVNetworkActivityInterface::create())) {}

fnd::Promise<fnd::NetworkResponse> QVAPIHelper::requestWithVerb(const std::string& verb, const std::string& baseUrl,
                                                                const std::string& path, const fnd::Json& headers,
                                                                const fnd::Json& queryParams,
                                                                const fnd::Json& jsonBody) {
    return httpClient_->requestWithVerb(verb, baseUrl, path, headers, queryParams, jsonBody);
}

fnd::Promise<fnd::NetworkResponse> QVAPIHelper::requestWithVerb(const std::string& verb, const std::string& baseUrl,
                                                                const std::string& path, const fnd::Json& headers,
                                                                const fnd::Json& queryParams,
                                                                const std::optional<std::string>& body,
                                                                const std::optional<std::string>& contentType) {
    return httpClient_->requestWithVerb(verb, baseUrl, path, headers, queryParams, body, contentType);
}

void QVAPIHelper::handleApiError(const fnd::Error& error) {
    // Both the code and the wording must match, and the wording is looked for in the error's
    // domain. Being tested first, the offline text wins over a "user_error".
    if (error.code == QVHTTPClient::kClientErrorCode &&
        error.domain.find("Internet connection unavailable") != std::string::npos) {
        ui::Toast::showText(kOfflineToast, kToastDuration);
        return;
    }
    // A userInfo that is not a dictionary yields end(), so it reaches the generic text without a
    // lookup.
    const auto userError = error.userInfo.is_object() ? error.userInfo.find("user_error") : error.userInfo.end();
    if (userError != error.userInfo.end() && userError->is_string() && !userError->get_ref<const std::string&>().empty()) {
        ui::Toast::showText(userError->get<std::string>(), kToastDuration);
        return;
    }
    ui::Toast::showText(kGenericToast, kToastDuration);
}

// The text becomes a Json string on the way, so an empty message ends in the log and shows no
// toast.
void QVAPIHelper::handleApiError(const std::string& message) { handleApiMsg(message); }

void QVAPIHelper::handleApiMsg(const fnd::Json& message) {
    if (message.is_string() && !message.get_ref<const std::string&>().empty()) {
        ui::Toast::showText(message.get<std::string>(), kToastDuration);
        return;
    }
    fnd::log("错误消息为空.");
}
