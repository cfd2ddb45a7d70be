/*
 * Runs blocking GETs for background threads and turns what was loaded into JSON, text or a MIME
 * type. The three loading methods pass their URL through replacingCharForDomainWithURL, add the
 * query fields they want, and give the text to load; bodyValue then reads the body for the two
 * content getters. Failures come back as an empty optional, with no error detail.
 */
#include "core/BundleInfo.h"
#include "core/KRTOnlyCara.h"
#include "net/RequsetManager.h"
#include "net/UserAgentCache.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/text/Unicode.h"

namespace {

constexpr double kMimeProbeTimeout = 1.0;
constexpr double kUserAgentGetTimeout = 12.0;

bool namesPlatform(const std::string& text) {
    return text.find("?_platform=") != std::string::npos || text.find("&_platform=") != std::string::npos;
}

std::string withCommonFields(std::string text) {
    // A URL that already names _platform gets none of the three fields. The leading ? or &
    // matters: my_platform=1 does not count, so the fields are still added.
    if (namesPlatform(text)) return text;
    text += text.find('?') != std::string::npos ? "&" : "?";
    text += "appname=quorvex&_platform=ios&version_code=" + appShortVersion();
    return text;
}

std::string withOnlyCare(std::string text) {
    auto& onlyCare = KRTOnlyCara::sharedInstance();
    if (!onlyCare.checkoutOnlyCaraSelectStatus()) return text;
    text += text.find('?') != std::string::npos ? "&_only_care=" : "?_only_care=";
    // The selection is sent one higher: 0 goes out as _only_care=1.
    return text + std::to_string(onlyCare.checkoutOnlyCaraSelected() + 1);
}

// Loads synchronously; none when the URL cannot be made or the caller is the main thread
// (the loader refuses there: the main loop must keep running).
std::optional<fnd::UrlSession::SyncResult> load(const std::string& text, double timeout, const std::string& agent) {
    const auto url = fnd::Url::parse(text);
    if (!url || fnd::RunLoop::isMainThread()) return std::nullopt;
    fnd::UrlRequest request(*url, fnd::UrlCachePolicy::UseProtocolCachePolicy, timeout);
    request.setValue(agent, "User-Agent");
    return fnd::UrlSession::sendSynchronousRequest(std::move(request));
}

// The parsed body (any JSON value when `fragments`, else a container), the text, or none.
std::optional<fnd::Json> bodyValue(const std::optional<fnd::UrlSession::SyncResult>& loaded, bool fragments) {
    // The HTTP status is not checked here, so an error page's body is returned like any other.
    if (!loaded || loaded->error || loaded->data.empty()) return std::nullopt;
    auto value = fnd::parseJson(loaded->data);
    // With fragments off, a bare 42 falls through and comes back as the text "42"; with it on, the
    // result is the number 42. A JSON null with fragments on is a value, not none.
    if (value && (fragments || value->is_object() || value->is_array())) return value;
    // Text that is not valid UTF-8 does not decode: none.
    if (!fnd::isValidUtf8(loaded->data)) return std::nullopt;
    return fnd::Json(loaded->data);
}

}  // namespace

std::string RequsetManager::defaultUserAgent() { return classUserAgentCache().userAgent(); }

std::optional<fnd::Json> RequsetManager::getContentWithStr(const std::string& url, double timeoutInterval) {
    if (fnd::RunLoop::isMainThread()) return std::nullopt;
    const auto text = withOnlyCare(withCommonFields(replacingCharForDomainWithURL(url)));
    return bodyValue(load(text, timeoutInterval, defaultUserAgent()), true);
}

std::optional<std::string> RequsetManager::getMIMETypeWithStr(const std::string& url, double /*timeoutInterval*/) {
    if (fnd::RunLoop::isMainThread()) return std::nullopt;
    const auto text = withCommonFields(replacingCharForDomainWithURL(url));
    const auto loaded = load(text, kMimeProbeTimeout, defaultUserAgent());
    // A valid response is enough; an error or an empty body beside it does not matter.
    if (!loaded || !loaded->response.isValid()) return std::nullopt;
    return loaded->response.mimeType;
}

std::optional<fnd::Json> RequsetManager::getContentWithStrWithUserAgent(const std::string& url,
                                                                        const std::string& userAgent) {
    // No common or _only_care fields are added, and the main-thread check is left to load.
    return bodyValue(load(replacingCharForDomainWithURL(url), kUserAgentGetTimeout, userAgent), false);
}
