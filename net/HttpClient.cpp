/*
 * Runs one API request per client and reports its start, success or failure through the client's
 * block. A factory fills the client, then startAsynchronous() resolves the address, builds the
 * request and queues it under the client's tag. The completion passes through handleCompletion(),
 * which ends in success(), finishDownload() or failure(). failure() may move the client to another
 * base address and start it again before giving up. inFlight() holds the client from the start
 * until finish() or a cancellation releases it, while the callbacks hold it only weakly.
 */
#include "net/HttpClient.h"

#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "net/QVAccount.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/FormEncoding.h"
#include "platform/foundation/net/HttpOperation.h"
#include "platform/foundation/net/HttpOperationClient.h"
#include "platform/foundation/net/HttpOperationQueue.h"
#include "platform/foundation/net/MultipartForm.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/foundation/text/PercentEncoding.h"

#include <cctype>
#include <map>
#include <mutex>

namespace {

// The first two texts serve both as the phrase disposeMessage() searches for and as the message it
// returns.
constexpr const char* kTimedOutText = "请求超时";
constexpr const char* kHostNotFoundText = "未能找到使用指定主机名的服务器";
constexpr const char* kUnknownText = "未知错误";
// The platform's "could not write the file" error.
constexpr const char* kFileWriteErrorDomain = "NSCocoaErrorDomain";
constexpr long kFileWriteErrorCode = 512;

// Clients whose request is in flight: the operation's hold on its client. Main thread only.
std::map<std::uint64_t, std::shared_ptr<HttpClient>>& inFlight() {
    static std::map<std::uint64_t, std::shared_ptr<HttpClient>> clients;
    return clients;
}

// The tag keys both inFlight() and the queue's cancellation, so no two clients may share one. The
// counter has no lock, so clients must not be created on several threads at once.
std::uint64_t nextTag() {
    static std::uint64_t counter = 0;
    return ++counter;
}

bool hasScheme(const std::string& text) { return text.find("://") != std::string::npos; }

// Lists and dictionaries become JSON text, and null becomes an empty string, so a null parameter
// is still sent, as "key=".
std::string describe(const fnd::Json& value) {
    if (value.is_string() || value.is_number() || value.is_boolean()) return fnd::parameterText(value);
    return value.is_null() ? std::string() : fnd::dumpJson(value);
}

// Anything but a dictionary is replaced by an empty one, so paramDict is a dictionary when either
// factory returns. The three common keys are set last and overwrite the caller's values of the
// same name.
fnd::Json withCommonParameters(const fnd::Json& parameters) {
    fnd::Json dict = parameters.is_object() ? parameters : fnd::Json::object();
    dict["appname"] = "quorvex";
    dict["_platform"] = "ios";
    dict["version_code"] = appShortVersion();
    return dict;
}

// The signed-in account's device identifier.
std::string deviceIdentifier() { return QVAccount::sharedInstance().udid(); }

std::string fallbackAddress() { return "http://" + ServiceKeys::value("postFallbackAddress"); }

// Used only to check replies, not to send anything. HTML and plain text pass the type check, so an
// HTML page sent in place of JSON is turned away later, when handleCompletion() cannot parse it.
const fnd::HttpOperationClient& replyRules() {
    static const fnd::HttpOperationClient rules = [] {
        fnd::HttpOperationClient client("");
        client.acceptableContentTypes = {"application/json", "text/json", "text/javascript",
                                         "text/html",        "text/xml",  "text/plain"};
        return client;
    }();
    return rules;
}

}  // namespace

HttpClient::HttpClient() : tag_(nextTag()) {}

std::shared_ptr<HttpClient> HttpClient::httpClient(std::int32_t method, const std::string& path,
                                                   const fnd::Json& paramDict,
                                                   std::shared_ptr<HttpClientResult> result, HttpBlock httpBlock) {
    std::shared_ptr<HttpClient> client(new HttpClient());
    client->data.privateUrl = path;
    client->data.httpMethod = method;
    client->paramDict = withCommonParameters(paramDict);
    // Set after the common parameters, so it replaces a udid the caller passed. The other factory
    // does not add one.
    client->paramDict["udid"] = deviceIdentifier();
    client->response.result = std::move(result);
    client->httpBlock = std::move(httpBlock);
    return client;
}

std::shared_ptr<HttpClient> HttpClient::httpClient(std::int32_t method, const std::string& path,
                                                   const std::shared_ptr<HttpClientParam>& param,
                                                   const fnd::Json& paramDict,
                                                   std::shared_ptr<HttpClientResult> result, HttpBlock httpBlock) {
    std::shared_ptr<HttpClient> client(new HttpClient());
    client->data.privateUrl = path;
    client->data.httpMethod = method;
    client->param_ = param;
    client->paramDict = withCommonParameters(paramDict);
    client->response.result = std::move(result);
    client->httpBlock = std::move(httpBlock);
    return client;
}

// All clients share this queue, which is what lets the static cancel method reach an operation by
// its tag alone.
fnd::HttpOperationQueue& HttpClient::sharedQueue() {
    static fnd::HttpOperationQueue queue;
    return queue;
}

void HttpClient::clearDelegatesAndCancel(std::uint64_t tag) {
    auto& clients = inFlight();
    if (const auto found = clients.find(tag); found != clients.end()) {
        // The flag is set before the erase, which may free the client. If something else still
        // holds it, a finish() already posted can run, but report() then stays silent.
        found->second->detached_ = true;
        clients.erase(found);
    }
    sharedQueue().cancelOperationsWithTag(tag);
}

// A longer error text is cut down to the known phrase it contains, with the timeout phrase tried
// first.
std::string HttpClient::disposeMessage(const std::string& errorText) {
    if (fnd::contains(errorText, kTimedOutText)) return kTimedOutText;
    if (fnd::contains(errorText, kHostNotFoundText)) return kHostNotFoundText;
    return kUnknownText;
}

std::string HttpClient::replacingCharForDomainWithURL(const std::string& address) {
    return Common::replacingCharForDomainWithURL(address);
}

// Despite its name this escapes: "a b" becomes "a%20b". Text outside ASCII is escaped byte by
// byte.
std::string HttpClient::stringByUnescapingFromURLArgument(const std::string& text) {
    std::string escaped;
    // The bytes are taken as unsigned because isalnum is undefined for negative values. The 0x80
    // test below keeps out high bytes that some locales count as letters.
    for (const unsigned char c : text) {
        const bool unreserved = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved && c < 0x80) {
            escaped += static_cast<char>(c);
        } else {
            fnd::appendPercentEscape(escaped, c);
        }
    }
    return escaped;
}

// Keys and values are both escaped, so an "&" or "=" inside one cannot split the list. {"a":"x
// y","b":null} gives "a=x%20y&b=".
std::string HttpClient::httpArguments(const fnd::Json& dictionary) const {
    std::string text;
    if (!dictionary.is_object()) return text;
    for (const auto& [key, value] : dictionary.items()) {
        if (!text.empty()) text += '&';
        text += stringByUnescapingFromURLArgument(key) + "=" + stringByUnescapingFromURLArgument(describe(value));
    }
    return text;
}

std::string HttpClient::httpArguments() const {
    // A dictionary here wins even when it is empty; the param object is asked only when paramDict
    // is not a dictionary.
    if (paramDict.is_object()) return httpArguments(paramDict);
    const auto owner = param();
    if (owner && owner->responds(HttpClientParam::Op::ParamDictionary)) {
        const fnd::Json dictionary = owner->paramDictionary();
        if (dictionary.is_object() && !dictionary.empty()) return httpArguments(dictionary);
    }
    return "";
}

// Only logs the headers; the request is left as it is. Cookie and Authorization values are masked
// so that they do not reach the log.
void HttpClient::buildRequestHeader(const fnd::UrlRequest& request) const {
    fnd::Json fields = fnd::Json::object();
    for (const auto& [name, value] : request.headers.fields()) {
        const bool secret = fnd::HttpHeaders::sameName(name, "Cookie") || fnd::HttpHeaders::sameName(name, "Authorization");
        fields[name] = secret ? std::string("<redacted>") : value;
    }
    fnd::log("allHTTPHeaderFields " + fnd::jsonDescription(fields));
}

void HttpClient::report(int state) {
    if (httpBlock && !detached_) httpBlock(state, *this);
}

// Also the entry point for a retry from switchBase(), so the block gets the start state once per
// attempt, and everything below must work when run again on the same client.
void HttpClient::startAsynchronous() {
    // A value the caller supplied is kept. On a retry the key is already there, so the first
    // attempt's choice is sent again even if the selection has changed since. The stored selection
    // is sent one higher, 0 as 1.
    if (paramDict.is_object() && !paramDict.contains("_only_care") &&
        KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelectStatus()) {
        paramDict["_only_care"] = KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelected() + 1;
    }
    const auto owner = param();
    fnd::Json bodyParameters = paramDict;
    if (bodyParameters.is_null() && owner && owner->responds(HttpClientParam::Op::ParamDictionary)) {
        bodyParameters = owner->paramDictionary();
    }
    // The body's parameters were copied above, while the query and the address are worked out only
    // after the block has seen the start state.
    report(kStateStart);
    const std::string query = httpArguments();
    const auto base = fnd::Url::parse(data.mainUrl());
    auto url = base ? fnd::Url::resolve(data.privateUrl.value_or(""), *base) : std::nullopt;
    std::string address = url ? url->absoluteString() : data.privateUrl.value_or("");
    const int method = data.httpMethod;
    // POST and multipart carry their parameters in the body; the other methods, PUT included,
    // carry them in the address. A path that already has a query is extended: "list?page=2" with
    // "a=b" becomes "list?page=2&a=b".
    if (url && !query.empty() && method != kMethodPost && method != kMethodMultipart) {
        address += (address.find('?') != std::string::npos ? "&" : "?") + query;
        url = fnd::Url::parse(address);
    }
    fnd::log("-----------httpClient--------");
    fnd::log(address);
    fnd::log("-----------httpClient--------");
    if (!url) {
        // The bad address is reported through the main loop, so the failure arrives after this
        // call has returned, as a network failure would. The posted task holds the client weakly,
        // so this entry is what keeps it alive until then.
        inFlight()[tag_] = shared_from_this();
        fnd::RunLoop::main().post([weak = weak_from_this(), address] {
            const auto client = weak.lock();
            if (client && !client->detached_) client->handleCompletion("", fnd::makeUrlError(fnd::kUrlErrorBadUrl, address));
        });
        return;
    }

    fnd::UrlRequest request(*url);
    if (method == kMethodPost) {
        request.method = "POST";
        request.body = fnd::formEncode(bodyParameters);
        request.setValue("application/x-www-form-urlencoded", "Content-Type");
    } else if (method == kMethodMultipart) {
        request.method = "POST";
        fnd::MultipartForm form;
        // Nested values go into a form field as JSON text, through describe().
        if (bodyParameters.is_object()) {
            for (const auto& [key, value] : bodyParameters.items()) form.addField(key, describe(value));
        }
        if (owner && owner->responds(HttpClientParam::Op::UploadArray)) {
            for (const auto& part : owner->uploadArray()) {
                // A part holds either a file path or the bytes themselves, and each goes into the
                // form by its own call.
                if (const auto* path = std::get_if<std::string>(&part.file)) {
                    form.addFile(part.name, *path, part.fileName, part.mimeType);
                } else if (const auto* bytes = std::get_if<fnd::Bytes>(&part.file)) {
                    form.addData(part.name, std::string(bytes->begin(), bytes->end()), part.fileName, part.mimeType);
                }
            }
        }
        request.body = form.body();
        request.setValue(form.contentType(), "Content-Type");
    } else if (method == kMethodPut) {
        request.method = "PUT";
    }
    buildRequestHeader(request);

    // Registered before the operation is queued, because its callbacks hold the client weakly and
    // the caller may keep no reference. On a retry the same tag simply overwrites the entry.
    inFlight()[tag_] = shared_from_this();
    auto operation = fnd::HttpOperation::create(
        request, [weak = weak_from_this()](fnd::HttpOperation&, const fnd::UrlResponse& reply, const std::string& body,
                                           const std::optional<fnd::Error>& error) {
            const auto client = weak.lock();
            if (!client || client->detached_) return;
            // A transport error takes precedence; the reply is checked against the rules only when
            // the transfer itself succeeded.
            auto failed = error;
            if (!failed) failed = replyRules().validate(reply, body);
            client->handleCompletion(body, failed);
        });
    operation->setTag(tag_);
    const auto progress = [weak = weak_from_this()](std::int64_t done, std::int64_t expected) {
        const auto client = weak.lock();
        if (!client || client->detached_ || !client->progressBlock) return;
        // The handlers deliver running totals, and the block also wants the bytes since its last
        // call: totals of 300 and then 1000 give steps of 300 and 700.
        const std::int64_t step = done - client->progressSoFar_;
        client->progressSoFar_ = done;
        client->progressBlock(*client, step, done, expected);
    };
    // A retry reuses the client, so the old total must go. If an earlier attempt had reached 1000,
    // a first total of 300 would otherwise give a step of -700.
    progressSoFar_ = 0;
    if (method == kMethodMultipart) operation->setUploadProgressHandler(progress);
    if (method == kMethodDownload) operation->setDownloadProgressHandler(progress);
    sharedQueue().addOperation(operation);
}

void HttpClient::handleCompletion(const std::string& body, const std::optional<fnd::Error>& error) {
    if (error) {
        failure(*error);
        return;
    }
    // A download's body is stored as it came and must not reach the JSON parser.
    if (data.httpMethod == 4) {
        finishDownload(body);
        return;
    }
    const auto parsed = fnd::parseJson(body);
    // Text that is not JSON goes through failure(), so it can lead to another attempt on a
    // different base. An empty body or a bare value, handled below, ends the request at once.
    if (!parsed && !body.empty()) {
        failure(fnd::Error{fnd::kJsonReadingErrorDomain, fnd::kJsonReadingErrorCode,
                           "The data couldn't be read because it isn't in the correct format.", nullptr});
        return;
    }
    if (!parsed || !(parsed->is_object() || parsed->is_array())) {
        // An empty body or a bare value still ends the request, as a failure.
        requestHTTPError = fnd::Error{fnd::kJsonReadingErrorDomain, fnd::kJsonReadingErrorCode,
                                      "The reply holds no dictionary or list.", nullptr};
        finish(kStateFailure);
        return;
    }
    success(*parsed);
}

void HttpClient::success(const fnd::Json& reply) {
    // The reply is parsed into the response first, because the block reads it from the client
    // during finish().
    response.parserResponse(reply);
    finish(kStateSuccess);
}

// The file is written on a background queue, and the outcome returns to the main loop, where
// inFlight() may be touched. Without a path nothing is stored and the download counts as a
// success. The task carries its own copies of path and body, so the write goes ahead even if the
// client is cancelled meanwhile; only the report is dropped.
void HttpClient::finishDownload(const std::string& body) {
    const auto owner = param();
    const std::string path = owner && owner->responds(HttpClientParam::Op::DownPath) ? owner->downPath() : "";
    response.response = nullptr;
    fnd::WorkQueue::global().async([weak = weak_from_this(), path, body] {
        const bool written = path.empty() || fnd::AtomicFile::write(path, std::string_view(body));
        fnd::RunLoop::main().post(weak, [written, path](HttpClient& client) {
            if (written) {
                client.finish(kStateSuccess);
                return;
            }
            // A download that could not be stored is no success: the caller would read a missing file.
            fnd::log("error download not written to " + path);
            client.requestHTTPError = fnd::Error{kFileWriteErrorDomain, kFileWriteErrorCode,
                                                 "The file couldn't be saved.", nullptr};
            client.finish(kStateFailure);
        });
    });
}

void HttpClient::failure(const fnd::Error& error) {
    const AppConfig& config = AppConfig::sharedManager();
    fnd::log("main content domain " + config.urlDomain());
    const std::string& mainUrl = data.mainUrl();
    if (fnd::contains(mainUrl, config.urlDomain())) {
        const std::string& backup = config.bakMainURL;
        const std::string fallback = fallbackAddress();
        const std::string fallbackHost = ServiceKeys::value("postFallbackAddress");
        if (!backup.empty() && !fnd::contains(mainUrl, backup)) {
            switchBase(backup);
            return;
        }
        const bool onFallback = backup.empty() ? fnd::contains(mainUrl, fallbackHost) : fnd::contains(mainUrl, fallback);
        if (!onFallback && !fallbackHost.empty()) {
            switchBase(fallback);
            return;
        }
    }
    fnd::log("error " + error.localizedDescription);
    requestHTTPError = error;
    // Posted rather than called, so the block does not run inside the completion that failed.
    // inFlight() keeps the client alive until then.
    fnd::RunLoop::main().post(weak_from_this(), [](HttpClient& client) { client.finish(kStateFailure); });
}

void HttpClient::switchBase(const std::string& base) {
    const std::string newBase = hasScheme(base) ? base : "http://" + base;
    if (data.privateUrl) {
        std::string path = *data.privateUrl;
        const bool wasFull = hasScheme(path);
        path = fnd::replaceAll(path, data.mainUrl(), newBase);
        if (wasFull && !hasScheme(path)) path = "http://" + path;
        data.privateUrl = path;
    }
    // Must follow the path rewrite, which searches for the old base. The restart keeps the
    // client's tag, so the caller can still cancel by it.
    data.setMainUrl(newBase);
    startAsynchronous();
}

void HttpClient::finish(int state) {
    // Erasing the entry may drop the last other reference, so this one keeps the client alive
    // until the method returns. The block runs before the erase, while the client is still
    // registered.
    const auto keep = shared_from_this();
    report(state);
    inFlight().erase(tag_);
}
