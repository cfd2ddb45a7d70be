/*
 * Builds one HTTP request, gathers its answer and reports the parsed result through the main run
 * loop. An init method fills request_ or marks the address as unusable in badUrl_, so one has to
 * run before getRequestStateFinishBlock, which stores the callbacks and starts the task. The
 * connection events then collect head and body under mutex_. When the transfer ends, the delegate
 * hears of it first, and a posted task takes the matching callback out and runs it. Callbacks and
 * delegate are called without the lock, so they may call back into the request.
 */
#include "net/URLRequest.h"

#include "core/BundleInfo.h"
#include "core/KRTOnlyCara.h"
#include "net/UserAgentCache.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/net/UrlTask.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/Unicode.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cctype>
#include <utility>

namespace {

constexpr double kGetTimeout = 20.0;
// The leading newline belongs to the match, so removing this text leaves no blank line behind. The
// comparison is exact: a tag with other spacing or attribute order stays in the body.
constexpr const char* kViewportLine =
    "\n<meta content=\"width=device-width, initial-scale=1.0, minimum-scale=1.0, maximum-scale=1.0,user-scalable=no\" "
    "name=\"viewport\" id=\"viewport\" />";

// Never destroyed: a request built on a worker thread may be waiting for the user agent while
// the process exits.
UserAgentCache& userAgentCache() {
    static UserAgentCache* const cache = new UserAgentCache;
    return *cache;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The percent sign is missing from the set because escapeWholeURL has to look at the two
// characters after it first.
bool allowedInUrl(unsigned char c) {
    if (std::isalnum(c)) return true;
    return std::string_view("-_.!~*'();/?:@&=+$,#").find(static_cast<char>(c)) != std::string_view::npos;
}

// Only containers count as a parsed body, as the platform's parser without fragments.
std::optional<fnd::Json> parseContainer(const std::string& text) {
    // A body such as 42 or "ok" gives no value here and reaches the callback as text alone.
    auto value = fnd::parseJson(text);
    if (value && (value->is_object() || value->is_array())) return value;
    return std::nullopt;
}

}  // namespace

// One platform parameter already in the address suppresses all three common ones. For example,
// "a?x=1" gains "&appname=..." and "a" gains "?appname=...", while "a?platform=ios" passes this
// step unchanged.
std::string URLRequest::commonParameterURL(const std::string& url) {
    std::string text = url;
    if (!fnd::contains(text, "&platform=") && !fnd::contains(text, "?platform=")) {
        text += fnd::contains(text, "?") ? "&" : "?";
        text += "appname=quorvex&platform=ios&version_code=" + appShortVersion();
    }
    auto& onlyCare = KRTOnlyCara::sharedInstance();
    if (onlyCare.checkoutOnlyCaraSelectStatus()) {
        text += fnd::contains(text, "?") ? "&_only_care=" : "?_only_care=";
        // The selection is sent one higher than it is stored, so a stored 0 goes out as 1.
        text += std::to_string(onlyCare.checkoutOnlyCaraSelected() + 1);
    }
    return text;
}

std::string URLRequest::escapeWholeURL(const std::string& url) {
    std::string out;
    out.reserve(url.size());
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        // The bound needs two characters after the percent sign. "a b%20%" becomes "a%20b%20%25":
        // the complete escape stays and the lone sign at the end is escaped. Escaping a result
        // again therefore changes nothing.
        const bool validEscape = c == '%' && i + 2 < url.size() && isHex(url[i + 1]) && isHex(url[i + 2]);
        if (allowedInUrl(c) || validEscape) {
            out += static_cast<char>(c);
        } else {
            fnd::appendPercentEscape(out, c);
        }
    }
    return out;
}

// Parameters are added before escaping, so the added text is escaped along with the rest.
void URLRequest::initURLRequsetWithURlstr(const std::string& url) { initGet(escapeWholeURL(commonParameterURL(url))); }

void URLRequest::initNoneParamURLRequsetWithURlstr(const std::string& url) { initGet(escapeWholeURL(url)); }

void URLRequest::initGet(const std::string& escapedUrl) {
    const auto parsed = fnd::Url::parse(escapedUrl);
    if (!parsed) {
        // request_ stays untouched here. The failure is reported when the transfer is started,
        // since no callback exists yet.
        badUrl_ = escapedUrl;
        return;
    }
    // This replaces the whole request, so the method and the user agent have to be set after it.
    request_ = fnd::UrlRequest(*parsed, fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData, kGetTimeout);
    request_.method = "GET";
    // Off the main thread this can block until the web view answers, for up to
    // userAgentWaitSeconds (3 by default).
    request_.setValue(defaultUserAgent(), "User-Agent");
}

void URLRequest::initURLRequsetMethodPostWithURlstr(fnd::UrlRequest request) {
    request_ = std::move(request);
    // The start checks whether badUrl_ is set, not what it holds.
    if (!request_.url.isValid()) badUrl_ = "";
    // The caller's own User-Agent and method are overwritten; nothing else in the prepared request
    // is changed here.
    request_.setValue(defaultUserAgent(), "User-Agent");
    request_.method = "POST";
}

void URLRequest::getRequestStateFinishBlock(FinishBlock finish, FailBlock fail) {
    {
        // The callbacks are in place before anything can report, so even an early event finds
        // them.
        const std::lock_guard lock(mutex_);
        finishBlock = std::move(finish);
        failBlock = std::move(fail);
    }
    if (badUrl_) {
        // Posting keeps the failure out of this call, even when the caller is on the main thread.
        // The captured pointer keeps the request alive until then.
        fnd::RunLoop::main().post([self = shared_from_this()] {
            self->failWith(fnd::Error{fnd::kUrlErrorDomain, fnd::kUrlErrorBadUrl, "unsupported URL", {}});
        });
        return;
    }
    auto task = fnd::UrlSession::connection(request_, shared_from_this(), false);
    {
        const std::lock_guard lock(mutex_);
        // Stored before resume, so that a cancelRequest during the transfer has a task to cancel.
        // The member is weak; the local pointer holds the task until it runs.
        urlConnecction = task;
    }
    task->resume();
}

void URLRequest::cancelRequest() {
    std::shared_ptr<fnd::UrlTask> task;
    {
        const std::lock_guard lock(mutex_);
        cancelled_ = true;
        // Clearing the callbacks also covers an ending that is already queued on the main loop:
        // its task finds an empty function and calls nothing.
        finishBlock = nullptr;
        failBlock = nullptr;
        task = std::exchange(urlConnecction, {}).lock();
    }
    // Cancelled outside the lock. If the task reported its failure from within cancel, failWith
    // would lock mutex_ again, which is not recursive, and hang.
    if (task) task->cancel();
}

std::optional<fnd::Json> URLRequest::allHeaderFidlds() const {
    const std::lock_guard lock(mutex_);
    // The latest answer's fields win; the saved ones are used when it has none.
    if (httpURLResponse && !httpURLResponse->headers.empty()) return httpURLResponse->allHeaderFields();
    return allHeaderFields;
}

std::string URLRequest::defaultUserAgent() { return userAgentCache().userAgent(); }

void URLRequest::resetForTesting() { userAgentCache().resetForTesting(); }

void URLRequest::connectionDidReceiveResponse(fnd::UrlTask&, const fnd::UrlResponse& response) {
    const std::lock_guard lock(mutex_);
    // The fields are made into a dictionary when asked for. An answer without fields leaves
    // those of the one before, which are kept as a dictionary now.
    if (response.headers.empty() && httpURLResponse && !httpURLResponse->headers.empty())
        allHeaderFields = httpURLResponse->allHeaderFields();
    // Overwrites the earlier head, so its fields have to be saved before this. If answer A has
    // fields and B and C have none, B saves A's fields and C leaves them as they are.
    httpURLResponse = response;
    // A new head starts a new body; bytes of an earlier answer would otherwise run into this one.
    jsonData.clear();
}

void URLRequest::connectionDidReceiveData(fnd::UrlTask&, const std::string& chunk) {
    const std::lock_guard lock(mutex_);
    jsonData += chunk;
}

// The caller must hold mutex_. The raw bytes are parsed first, and the text without the viewport
// line gets a second try, which rescues JSON that was unreadable only because of that line.
URLRequest::Parsed URLRequest::parseBody() const {
    Parsed parsed;
    parsed.value = parseContainer(jsonData);
    // A body that is not valid UTF-8 yields no text, though the first parse may still have given a
    // value.
    if (fnd::isValidUtf8(jsonData)) {
        std::string text = fnd::contains(jsonData, kViewportLine) ? fnd::replaceAll(jsonData, kViewportLine, "") : jsonData;
        if (!parsed.value) parsed.value = parseContainer(text);
        parsed.text = std::move(text);
    }
    return parsed;
}

void URLRequest::connectionDidFinishLoading(fnd::UrlTask&) {
    Parsed parsed;
    {
        const std::lock_guard lock(mutex_);
        if (cancelled_) return;
        parsed = parseBody();
        urlConnecction.reset();
    }
    // Runs before the callback is posted and without the lock. An observer that calls
    // cancelRequest here still prevents the finish callback.
    if (const auto observer = delegate.lock())
        observer->URLRequestFinishEvent(parsed.value ? *parsed.value : fnd::Json(parsed.text.value_or("")));
    fnd::RunLoop::main().post([self = shared_from_this(), parsed = std::move(parsed)] {
        FinishBlock finish;
        {
            const std::lock_guard lock(self->mutex_);
            // Moved out under the lock and called after it, so the callback may use this request
            // freely. The explicit null is needed because a moved-from function has no defined
            // content.
            finish = std::move(self->finishBlock);
            self->finishBlock = nullptr;
        }
        // The body and the head are final now, and only the main thread writes them: the
        // callback reads them in place.
        if (finish) finish(parsed.value, parsed.text, self->jsonData, self, self->httpURLResponse);
    });
}

void URLRequest::connectionDidFailWithError(fnd::UrlTask&, const fnd::Error& error) { failWith(error); }

void URLRequest::failWith(const fnd::Error& error) {
    {
        const std::lock_guard lock(mutex_);
        // The error that a cancelled task may report ends here, unseen by delegate and callback.
        if (cancelled_) return;
        urlConnecction.reset();
    }
    if (const auto observer = delegate.lock()) observer->URLRequestFailWithError(error);
    fnd::RunLoop::main().post([self = shared_from_this(), error] {
        FailBlock fail;
        std::optional<fnd::UrlResponse> response;
        {
            const std::lock_guard lock(self->mutex_);
            fail = std::move(self->failBlock);
            self->failBlock = nullptr;
            // The head that arrived before the failure, or none if the transfer broke off earlier.
            response = self->httpURLResponse;
        }
        if (fail) fail(error, response);
    });
}

void URLRequest::didGetData() {
    Parsed parsed;
    FinishBlock finish;
    std::string bytes;
    std::optional<fnd::UrlResponse> response;
    {
        const std::lock_guard lock(mutex_);
        parsed = parseBody();
        // A body cut off in the middle, such as an open brace without its end, gives no value, so
        // nothing is delivered yet.
        if (!parsed.value || !finishBlock) return;
        // Copied, not moved, so the finish callback remains for the end of the transfer. The bytes
        // are copied too, as more may be appended before the posted task runs.
        finish = finishBlock;
        bytes = jsonData;
        response = httpURLResponse;
    }
    fnd::RunLoop::main().post([self = shared_from_this(), parsed, finish, bytes, response] {
        finish(parsed.value, parsed.text, bytes, self, response);
    });
}

// Newlines at both ends are dropped and each inner run becomes one bar: "\na\r\nb\n" gives "a|b".
// Spaces and tabs stay.
std::string URLRequest::ReplacingNewLineAndWhitespaceCharactersFromJson(const std::string& text) {
    const auto isNewline = [](char c) { return c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isNewline(text[begin])) ++begin;
    while (end > begin && isNewline(text[end - 1])) --end;
    std::string out;
    for (std::size_t i = begin; i < end; ++i) {
        if (!isNewline(text[i])) {
            out += text[i];
            continue;
        }
        while (i + 1 < end && isNewline(text[i + 1])) ++i;
        out += '|';
    }
    return out;
}

// Escapes the content only and adds no surrounding quotes: a"b/c becomes a\"b\/c.
std::string URLRequest::JSONString(const std::string& text) {
    std::string out = text;
    // Backslashes first, so the escapes added below are not doubled.
    out = fnd::replaceAll(out, "\\", "\\\\");
    out = fnd::replaceAll(out, "\"", "\\\"");
    out = fnd::replaceAll(out, "/", "\\/");
    out = fnd::replaceAll(out, "\n", "\\n");
    out = fnd::replaceAll(out, "\b", "\\b");
    out = fnd::replaceAll(out, "\f", "\\f");
    out = fnd::replaceAll(out, "\r", "\\r");
    out = fnd::replaceAll(out, "\t", "\\t");
    return out;
}

// Gives the first IPv4 address found, as text. The lookup blocks the calling thread until the
// resolver answers.
std::optional<std::string> URLRequest::getIPWithHostName(const std::string& hostName) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (hostName.empty() || getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    // Frees the result list on both returns below.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> holder(found, &freeaddrinfo);
    char text[INET_ADDRSTRLEN] = {};
    // The cast holds because the hints ask for AF_INET alone.
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) return std::nullopt;
    return std::string(text);
}
