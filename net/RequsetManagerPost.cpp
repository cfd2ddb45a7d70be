/*
 * Sends form-encoded POSTs and gives a failed one a chance on a backup domain before its caller
 * hears of it. Both public overloads go to postWithRequest, which rewrites the URL on the calling
 * thread, then builds the body and request on a worker and starts a URLRequest. On failure,
 * backupUrl decides between running the whole path again with a new URL and reporting the error.
 */
#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "net/URLRequest.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/net/FormEncoding.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/text/StringFunctions.h"

namespace {

constexpr double kPostTimeout = 10.0;

// The URL a failed POST is tried again on, when the backup rule allows one more try.
std::optional<std::string> backupUrl(const std::string& failed, const std::string& given) {
    const auto& config = AppConfig::sharedManager();
    const std::string& domain = config.urlDomain();
    // An empty domain has to be ruled out first, because find() reports an empty string as present
    // in any text.
    if (domain.empty() || given.find(domain) == std::string::npos) return std::nullopt;
    const std::string backup = !config.bakMainURL.empty() ? config.bakMainURL
                                                          : ServiceKeys::value("postFallbackAddress");
    // A URL that already holds the backup has had its second try. With domain D and backup B, a
    // failed D/x is retried as B/x; a failed B/x contains B and is not retried.
    if (backup.empty() || failed.find(backup) != std::string::npos) return std::nullopt;
    return fnd::replaceAll(failed, domain, backup);
}

}  // namespace

std::string RequsetManager::formBody(const fnd::Json& parameter) {
    std::string body;
    if (parameter.is_object()) {
        for (const auto& [key, value] : parameter.items()) {
            if (!body.empty()) body += "&";
            // Every key and value is escaped here, so a value holding "&k=v" stays one value.
            body += fnd::formEncodeComponent(key) + "=" + fnd::formEncodeComponent(fnd::jsonTextOrDump(value));
        }
    }
    // The common fields are appended whatever the caller passed and replace nothing:
    // {"appname":"x"} gives appname=x&appname=quorvex and the rest.
    body += "&appname=quorvex&_platform=ios&version_code=" + appShortVersion();
    return body;
}

void RequsetManager::requestPostFeedBackBlock(FeedBackBlock block, const std::string& url, const fnd::Json& parameter) {
    postWithRequest(std::move(block), url, parameter, std::nullopt);
}

void RequsetManager::requestPostFeedBackBlock(FeedBackBlock block, const std::string& url, const fnd::Json& parameter,
                                              const fnd::Json& header) {
    postWithRequest(std::move(block), url, parameter, header);
}

void RequsetManager::postWithRequest(FeedBackBlock block, const std::string& url, const fnd::Json& parameter,
                                     const std::optional<fnd::Json>& header) {
    // The scheme setting is read on the caller's (main) thread, where the configuration lives.
    fnd::WorkQueue::global().async([block, url, parameter, header, rewritten = replacingCharForDomainWithURL(url)] {
        fnd::UrlRequest request;
        // A URL that does not parse leaves the default request, which is still filled in and
        // handed to URLRequest.
        if (const auto parsed = fnd::Url::parse(rewritten))
            request = fnd::UrlRequest(*parsed, fnd::UrlCachePolicy::UseProtocolCachePolicy, kPostTimeout);
        request.body = formBody(parameter);
        request.setValue("application/x-www-form-urlencoded", "Content-Type");
        if (header && header->is_object())
            for (const auto& [name, value] : header->items()) request.setValue(fnd::jsonTextOrDump(value), name);
        auto transfer = URLRequest::create();
        transfer->initURLRequsetMethodPostWithURlstr(std::move(request));
        transfer->getRequestStateFinishBlock(
            [block, url](const auto& value, const auto& text, const auto& bytes, const auto&, const auto& response) {
                if (block) block(RequestResultObj::create(1, value, std::nullopt, url, true, text, response, bytes));
            },
            [block, url, parameter, header, rewritten](const fnd::Error& error, const auto& response) {
                fnd::log(error.localizedDescription);
                // The retry is a fresh call, so the body is built again from the same parameters
                // and the result carries the retried URL, not the one first given. An empty block
                // stops neither the POST nor its retry.
                if (const auto retry = backupUrl(rewritten, url)) {
                    postWithRequest(block, *retry, parameter, header);
                    return;
                }
                if (block)
                    block(RequestResultObj::create(2, std::nullopt, error, url, true, std::nullopt, response,
                                                   std::nullopt));
            });
    });
}
