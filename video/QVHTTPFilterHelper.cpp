#include "video/QVHTTPFilterHelper.h"

#include "core/AppConfig.h"
#include "net/URLRequest.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/net/UrlInterception.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/text/StringFunctions.h"
#include "video/QVPlayConfigModel.h"

#include <chrono>
#include <condition_variable>
#include <utility>

namespace {

constexpr double kFetchDelaySeconds = 0.2;
constexpr double kStopDelaySeconds = 0.25;
constexpr double kFetchTimeoutSeconds = 20;

// The cycle a test on this loading thread has just held its request for, for the answer maker
// that the interception facility runs next on the same thread.
thread_local std::shared_ptr<void> heldCycle;

}  // namespace

// One interception cycle: the requests held until one own fetch has a result.
struct QVHTTPFilterHelper::Cycle {
    std::mutex mutex;
    std::condition_variable fetched;
    bool done = false;
    bool failed = false;
    std::string body;
    fnd::HttpHeaders headers;
};

QVHTTPFilterHelper::QVHTTPFilterHelper() : fetchQueue_(std::make_unique<fnd::WorkQueue>("qv.play-filter", 1)) {
    initial();
}

QVHTTPFilterHelper& QVHTTPFilterHelper::sharedInstance() {
    static QVHTTPFilterHelper helper;
    return helper;
}

void QVHTTPFilterHelper::initial() {
    isFirst_ = true;
    isSelfRequest_ = false;
}

std::string QVHTTPFilterHelper::type() const {
    const std::lock_guard lock(mutex_);
    return type_;
}

void QVHTTPFilterHelper::setType(const std::string& type) {
    const std::lock_guard lock(mutex_);
    type_ = type;
}

std::optional<std::string> QVHTTPFilterHelper::jsonStr() const {
    const std::lock_guard lock(mutex_);
    return jsonStr_;
}

fnd::Json QVHTTPFilterHelper::HTTPHeaders() const {
    const std::lock_guard lock(mutex_);
    return headers_ ? *headers_ : fnd::Json();
}

std::shared_ptr<QVPlayConfigModel> QVHTTPFilterHelper::ruleFor(const Rules& rules, const std::string& type,
                                                               const std::string& address) {
    for (const auto& rule : rules) {
        if (!rule) continue;
        if (address.find(rule->domain) != std::string::npos && rule->type == type &&
            rule->playmode == "adv_compatible" && address.find(rule->data.pre_str) != std::string::npos) {
            return rule;
        }
    }
    return nullptr;
}

void QVHTTPFilterHelper::startHTTPFilter() {
    // The rules are read here, on the main thread where the configuration lives; the test runs
    // on loading threads and uses this copy.
    auto rules = std::make_shared<const Rules>(AppConfig::sharedManager().play_configs);
    fnd::WorkQueue::global().async([this, rules] {
        fnd::UrlInterception::shared().addRule(
            [this, rules](const fnd::UrlRequest& request) { return test(*rules, request); },
            [this](const fnd::UrlRequest&) { return answer(); });
    });
}

void QVHTTPFilterHelper::stopHTTPFilter() {
    {
        const std::lock_guard lock(mutex_);
        jsonStr_.reset();
        headers_.reset();
    }
    fnd::UrlInterception::shared().removeAll();
}

bool QVHTTPFilterHelper::test(const Rules& rules, const fnd::UrlRequest& request) {
    heldCycle.reset();
    if (rules.empty() || isSelfRequest_) return false;
    const std::string address = request.url.absoluteString();
    const auto rule = ruleFor(rules, type(), address);
    if (!rule) return false;
    std::shared_ptr<Cycle> cycle;
    bool startsFetch = false;
    {
        const std::lock_guard lock(mutex_);
        if (isFirst_ || !cycle_) {
            isFirst_ = false;
            cycle_ = std::make_shared<Cycle>();
            startsFetch = true;
        }
        cycle = cycle_;
    }
    if (startsFetch) {
        fnd::RunLoop::main().postAfter(kFetchDelaySeconds, [this, cycle, rule, address] {
            ownFetch(cycle, rule, address);
        });
    }
    heldCycle = cycle;
    return true;
}

std::optional<fnd::InterceptedResponse> QVHTTPFilterHelper::answer() {
    const auto cycle = std::static_pointer_cast<Cycle>(std::exchange(heldCycle, nullptr));
    if (!cycle) return std::nullopt;
    std::unique_lock lock(cycle->mutex);
    ++held_;
    const bool done = cycle->fetched.wait_for(lock, std::chrono::duration<double>(holdLimitSeconds_.load()),
                                              [&] { return cycle->done; });
    --held_;
    // Without a fetched answer the request goes on to the network as it was.
    if (!done || cycle->failed) return std::nullopt;
    fnd::RunLoop::main().postAfter(kStopDelaySeconds, [this] { stopHTTPFilter(); });
    fnd::InterceptedResponse response;
    response.statusCode = 200;
    response.headers = cycle->headers;
    response.body = cycle->body;
    return response;
}

void QVHTTPFilterHelper::ownFetch(const std::shared_ptr<Cycle>& cycle, const std::shared_ptr<QVPlayConfigModel>& rule,
                                  const std::string& address) {
    isSelfRequest_ = true;
    const auto url = fnd::Url::parse(URLRequest::escapeWholeURL(address));
    if (!url) {
        finishCycle(cycle, *rule, true, "", nullptr);
        return;
    }
    fnd::UrlRequest request(*url, fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData, kFetchTimeoutSeconds);
    request.setValue(URLRequest::defaultUserAgent(), "User-Agent");
    // Sent from the filter's own queue and waited for there: held requests occupy loading
    // threads, and a synchronous load needs none of them.
    fetchQueue_->async([this, cycle, rule, request] {
        auto result = fnd::UrlSession::sendSynchronousRequest(request);
        fnd::RunLoop::main().post([this, cycle, rule, result = std::move(result)] {
            // An error page is no answer to pass on: the held requests then meet the server themselves.
            const int status = result.response.statusCode;
            const bool failed = result.error.has_value() || status < 200 || status >= 300;
            finishCycle(cycle, *rule, failed, result.data, failed ? fnd::Json() : result.response.allHeaderFields());
        });
    });
}

void QVHTTPFilterHelper::finishCycle(const std::shared_ptr<Cycle>& cycle, const QVPlayConfigModel& rule, bool failed,
                                     const std::string& body, const fnd::Json& headers) {
    std::string text = failed ? std::string() : body;
    if (!rule.data.o.empty()) text = fnd::replaceAll(text, rule.data.o, rule.data.r);
    {
        const std::lock_guard lock(mutex_);
        jsonStr_ = text;
        headers_ = failed ? nullptr : std::make_shared<const fnd::Json>(headers);
    }
    // The flags change before the held requests go: a request that a freed loading thread
    // tests next must not meet the finished fetch as still in flight.
    isSelfRequest_ = false;
    isFirst_ = true;
    {
        const std::lock_guard lock(cycle->mutex);
        cycle->done = true;
        cycle->failed = failed;
        cycle->body = text;
        if (headers.is_object()) {
            for (const auto& [name, value] : headers.items()) {
                // The body was decoded and rewritten: its old coding and length no longer hold.
                if (fnd::HttpHeaders::sameName(name, "Content-Encoding") ||
                    fnd::HttpHeaders::sameName(name, "Transfer-Encoding") ||
                    fnd::HttpHeaders::sameName(name, "Content-Length")) {
                    continue;
                }
                cycle->headers.add(name, value.is_string() ? value.get<std::string>() : value.dump());
            }
        }
        cycle->headers.set("Content-Length", std::to_string(text.size()));
    }
    cycle->fetched.notify_all();
    if (failed) {
        fnd::log("play filter: own fetch failed, held requests go on to the network");
        // The cycle ends here as after an answer.
        fnd::RunLoop::main().postAfter(kStopDelaySeconds, [this] { stopHTTPFilter(); });
    }
}

void QVHTTPFilterHelper::resetForTesting() {
    canStart_ = false;
    holdLimitSeconds_ = kHoldLimitSeconds;
    fetchQueue_->waitUntilIdle();
    stopHTTPFilter();
    std::shared_ptr<Cycle> cycle;
    {
        const std::lock_guard lock(mutex_);
        type_.clear();
        cycle = std::exchange(cycle_, nullptr);
        isFirst_ = true;
        isSelfRequest_ = false;
    }
    // Requests still held by an unfinished cycle go on to the network now, freeing their threads.
    if (cycle) {
        {
            const std::lock_guard lock(cycle->mutex);
            if (!cycle->done) cycle->failed = true;
            cycle->done = true;
        }
        cycle->fetched.notify_all();
    }
}
