#include "platform/foundation/net/TransferEngine.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PostBatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/foundation/net/CurlLibrary.h"
#include "platform/foundation/net/LocalHosts.h"
#include "platform/foundation/net/TransportSettings.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlInterception.h"
#include "platform/foundation/text/StringFunctions.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <sys/socket.h>

namespace fnd {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr long kMaxConnectionsPerHost = 16;
constexpr long kMaxIdleConnections = 32;
// Easy handles kept for the next transfers once theirs ended: enough for a burst of a hundred
// requests (a screen's worth) to reuse its handles, instead of making and freeing a third of
// them (and the memory that goes with them) each time.
constexpr std::size_t kMaxIdleHandles = 128;

std::string_view headerTrimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// Easy handles of ended transfers, reset and kept for the next ones: a handle keeps the buffers
// it allocated, so that a burst of small transfers does not allocate and free them each time.
class EasyHandlePool {
public:
    EasyHandlePool() = default;
    EasyHandlePool(const EasyHandlePool&) = delete;
    EasyHandlePool& operator=(const EasyHandlePool&) = delete;
    ~EasyHandlePool() { clear(); }

    // A handle with every option at its default; null when none can be made.
    CURL* take() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                CURL* easy = idle_.back();
                idle_.pop_back();
                return easy;
            }
        }
        return curl().curl_easy_init();
    }

    // A handle no longer in a multi handle.
    void giveBack(CURL* easy) {
        if (!easy) return;
        {
            std::lock_guard lock(mutex_);
            if (idle_.size() >= kMaxIdleHandles) {
                release(easy);
                return;
            }
        }
        curl().curl_easy_reset(easy);
        // Kept from signals as every transfer is: cleaning up a handle without it sets and
        // restores the process's handler of SIGPIPE, two system calls.
        curl().curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        std::lock_guard lock(mutex_);
        idle_.push_back(easy);
    }

    void clear() {
        std::vector<CURL*> idle;
        {
            std::lock_guard lock(mutex_);
            idle.swap(idle_);
        }
        for (CURL* easy : idle) release(easy);
    }

private:
    static void release(CURL* easy) { curl().curl_easy_cleanup(easy); }

    std::mutex mutex_;
    std::vector<CURL*> idle_;
};

// One exchange in flight: its curl handle, the lists it points to, and the response head
// being read.
struct Transfer {
    TransferEngine::TransferId id = 0;
    UrlRequest request;
    std::shared_ptr<TransferEvents> events;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_slist* connectTo = nullptr;
    curl_slist* resolve = nullptr;
    std::optional<Error> setupError;

    int status = 0;
    HttpHeaders responseHeaders;
    bool headDelivered = false;
    SteadyClock::time_point lastActivity = SteadyClock::now();
    curl_off_t lastSent = -1;
    curl_off_t lastReceived = -1;
    // A connection to an address of the local network was refused (allowsLocalNetwork false).
    bool refusedLocalAddress = false;

    explicit Transfer(EasyHandlePool& pool) : handles(pool) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        handles.giveBack(easy);
        curl().curl_slist_free_all(headerList);
        curl().curl_slist_free_all(connectTo);
        curl().curl_slist_free_all(resolve);
    }

    EasyHandlePool& handles;

    bool idleTooLong(SteadyClock::time_point now) const {
        const double timeout = request.timeoutInterval;
        return timeout > 0 && std::chrono::duration<double>(now - lastActivity).count() > timeout;
    }
    std::optional<SteadyClock::time_point> deadline() const {
        if (request.timeoutInterval <= 0) return std::nullopt;
        return lastActivity + std::chrono::duration_cast<SteadyClock::duration>(
                                  std::chrono::duration<double>(request.timeoutInterval));
    }
};

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    transfer.lastActivity = SteadyClock::now();
    const std::string_view line = headerTrimmed(std::string_view(data, length));
    if (line.substr(0, 5) == "HTTP/") {
        const auto space = line.find(' ');
        transfer.status = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
        transfer.responseHeaders = HttpHeaders();
        transfer.headDelivered = false;
        return length;
    }
    if (transfer.headDelivered) return length;  // trailers
    if (line.empty()) {
        if (transfer.status >= 100 && transfer.status < 200) return length;  // an interim response
        transfer.headDelivered = true;
        // The head goes whole to the response: nothing reads it here after (trailers are
        // skipped, and the next head starts afresh).
        transfer.events->transferReceivedResponse(
            UrlResponse(transfer.request.url, transfer.status, std::exchange(transfer.responseHeaders, {})));
        return length;
    }
    if (const auto colon = line.find(':'); colon != std::string_view::npos)
        transfer.responseHeaders.add(headerTrimmed(line.substr(0, colon)), headerTrimmed(line.substr(colon + 1)));
    return length;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    transfer.lastActivity = SteadyClock::now();
    return transfer.events->transferReceivedData(std::string_view(data, length)) ? length : 0;
}

int onProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal, curl_off_t uploaded) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (uploaded == transfer.lastSent && downloaded == transfer.lastReceived) return 0;
    transfer.lastActivity = SteadyClock::now();
    transfer.lastSent = uploaded;
    transfer.lastReceived = downloaded;
    const auto toSend = uploadTotal > 0 ? uploadTotal : static_cast<curl_off_t>(transfer.request.body.size());
    transfer.events->transferProgress(uploaded, toSend, downloaded, downloadTotal > 0 ? downloadTotal : -1);
    return 0;
}

void refuseLocalAddress(Transfer& transfer) {
    if (!transfer.refusedLocalAddress)
        log("network: outside content may not reach the local network: " + transfer.request.url.absoluteString().substr(0, 200));
    transfer.refusedLocalAddress = true;
}

// Opens the socket of each address tried, unless it lies in the local network: then nothing is
// sent there, and the next address (if any) is tried.
curl_socket_t openOutsideSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (isLocalNetworkAddress(address->addr)) {
        refuseLocalAddress(transfer);
        return CURL_SOCKET_BAD;
    }
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// Runs before the request goes out on a connection, a reused one included: one that another
// transfer opened to the local network is not used either.
int checkConnectedAddress(void* user, char* peerAddress, char*, int, int) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (!isLocalNetworkHost(peerAddress)) return CURL_PREREQFUNC_OK;
    refuseLocalAddress(transfer);
    return CURL_PREREQFUNC_ABORT;
}

// The host (lower case, "" for any) and port ("" for any) a connect-to entry
// ("HOST:PORT:ADDR:PORT", HOST perhaps "[v6]") applies to.
std::optional<std::pair<std::string, std::string>> placedHostAndPort(const std::string& entry) {
    const bool bracketed = !entry.empty() && entry.front() == '[';
    const auto close = bracketed ? entry.find("]:") : std::string::npos;
    const auto hostEnd = bracketed ? (close == std::string::npos ? close : close + 1) : entry.find(':');
    if (hostEnd == std::string::npos) return std::nullopt;
    const std::string host = bracketed ? entry.substr(1, hostEnd - 2) : entry.substr(0, hostEnd);
    const auto portEnd = entry.find(':', hostEnd + 1);
    const auto portLength = portEnd == std::string::npos ? std::string::npos : portEnd - hostEnd - 1;
    return std::pair{asciiLowercased(host), entry.substr(hostEnd + 1, portLength)};
}

// Whether a connect-to entry sends this URL's host and port somewhere: where the operator
// placed a host is where it lives.
bool isPlacedByConnectTo(const Url& url, const std::vector<std::string>& connectTo) {
    const std::string host = asciiLowercased(url.host());
    const std::string port = std::to_string(url.effectivePort());
    return std::any_of(connectTo.begin(), connectTo.end(), [&](const std::string& entry) {
        const auto placed = placedHostAndPort(entry);
        return placed && (placed->first.empty() || placed->first == host) && (placed->second.empty() || placed->second == port);
    });
}

void keepToTheWeb(Transfer& transfer, const std::vector<std::string>& connectTo) {
    if (transfer.request.allowsLocalNetwork || isPlacedByConnectTo(transfer.request.url, connectTo)) return;
    CURL* easy = transfer.easy;
    curl().curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, openOutsideSocket);
    curl().curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &transfer);
    curl().curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, checkConnectedAddress);
    curl().curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
}

void setMethodAndBody(Transfer& transfer) {
    const std::string method = asciiUppercased(transfer.request.method.empty() ? "GET" : transfer.request.method);
    const std::string& body = transfer.request.body;
    CURL* easy = transfer.easy;
    if (method == "HEAD") {
        curl().curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        return;
    }
    if (method == "GET" && body.empty()) {
        curl().curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        return;
    }
    if (method == "POST") {
        curl().curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else {
        curl().curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (!body.empty() || method == "POST" || method == "PUT") {
        curl().curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl().curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
    }
}

void setHeaders(Transfer& transfer) {
    const auto& request = transfer.request;
    for (const auto& [name, value] : request.headers.fields()) {
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer.headerList = curl().curl_slist_append(transfer.headerList, line.c_str());
    }
    const bool sendsBody = !request.body.empty() || asciiUppercased(request.method) == "POST";
    if (sendsBody && !request.headers.has("Content-Type"))
        transfer.headerList = curl().curl_slist_append(transfer.headerList, "Content-Type: application/x-www-form-urlencoded");
    // No "Expect: 100-continue" round trip before large bodies.
    if (!request.headers.has("Expect")) transfer.headerList = curl().curl_slist_append(transfer.headerList, "Expect:");
    curl().curl_easy_setopt(transfer.easy, CURLOPT_HTTPHEADER, transfer.headerList);
}

bool hasReservedSuffix(const std::string& name, const std::string& label) {
    const std::string suffix = "." + label;
    return name == label ||
           (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0);
}

// Names under "invalid" and "test" never resolve (RFC 6761): they fail at once, without a
// lookup (so no query leaves this machine), unless a connect-to entry sends that host (or
// any host) somewhere or a resolve entry gives it an address.
bool isReservedUnresolvableName(const std::string& host, const std::vector<std::string>& connectTo,
                                const std::vector<std::string>& resolve) {
    std::string name = host;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!name.empty() && name.back() == '.') name.pop_back();
    if (!hasReservedSuffix(name, "invalid") && !hasReservedSuffix(name, "test")) return false;
    const auto namesHost = [&](const std::string& entry) {
        return entry.front() == ':' || entry.compare(0, host.size() + 1, host + ":") == 0;
    };
    return std::none_of(connectTo.begin(), connectTo.end(), namesHost) &&
           std::none_of(resolve.begin(), resolve.end(), namesHost);
}

void configure(Transfer& transfer) {
    const auto& request = transfer.request;
    if (!request.url.isValid()) {
        transfer.setupError = makeUrlError(kUrlErrorBadUrl, request.url.absoluteString());
        return;
    }
    if (!request.url.isHttp()) {
        transfer.setupError = makeUrlError(kUrlErrorUnsupportedUrl, request.url.absoluteString());
        return;
    }
    const auto connectTo = transport::connectToEntries();
    const auto resolve = transport::resolveEntries();
    if (isReservedUnresolvableName(request.url.host(), connectTo, resolve)) {
        transfer.setupError = makeUrlError(kUrlErrorCannotFindHost, request.url.absoluteString());
        return;
    }
    transfer.easy = transfer.handles.take();
    if (!transfer.easy) {
        transfer.setupError = makeUrlError(kUrlErrorUnknown, request.url.absoluteString());
        return;
    }
    CURL* easy = transfer.easy;
    curl().curl_easy_setopt(easy, CURLOPT_URL, request.url.withoutFragment().c_str());
    curl().curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl().curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl().curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const std::string bundle = transport::caBundlePath(); !bundle.empty()) {
        curl().curl_easy_setopt(easy, CURLOPT_CAINFO, bundle.c_str());
        // The bundle holds the system's authorities as well. Without a CA folder beside it the
        // library keeps the store it parsed for the next connections, instead of decoding the
        // whole file again for each one, a cost that grows into seconds on a busy machine.
        curl().curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    for (const auto& entry : connectTo)
        transfer.connectTo = curl().curl_slist_append(transfer.connectTo, entry.c_str());
    if (transfer.connectTo) curl().curl_easy_setopt(easy, CURLOPT_CONNECT_TO, transfer.connectTo);
    for (const auto& entry : resolve)
        transfer.resolve = curl().curl_slist_append(transfer.resolve, entry.c_str());
    if (transfer.resolve) curl().curl_easy_setopt(easy, CURLOPT_RESOLVE, transfer.resolve);
    if (request.timeoutInterval > 0)
        curl().curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutInterval * 1000.0 + 0.5));
    curl().curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl().curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl().curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl().curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Progress tells what a body sent: the bytes received are counted as they arrive (onBody).
    if (!request.body.empty()) {
        curl().curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl().curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        curl().curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    }
    curl().curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    keepToTheWeb(transfer, connectTo);
    setMethodAndBody(transfer);
    setHeaders(transfer);
}

}  // namespace

class TransferEngine::Impl {
public:
    Impl() {
        curl().curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl().curl_multi_init();
        // Like the platform, a few connections per host: further transfers wait for one
        // to come free instead of opening a burst of new connections.
        curl().curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
        curl().curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kMaxIdleConnections);
        thread_ = std::thread([this] { run(); });
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl().curl_multi_wakeup(multi_);
        thread_.join();
        for (auto& [id, transfer] : active_) curl().curl_multi_remove_handle(multi_, transfer->easy);
        active_.clear();
        incoming_.clear();
        handles_.clear();
        curl().curl_multi_cleanup(multi_);
        curl().curl_global_cleanup();
    }

    TransferId start(UrlRequest request, std::shared_ptr<TransferEvents> events) {
        auto transfer = std::make_unique<Transfer>(handles_);
        transfer->id = nextId_++;
        transfer->request = std::move(request);
        transfer->events = std::move(events);
        configure(*transfer);
        const TransferId id = transfer->id;
        bool wakeUp = false;
        {
            std::lock_guard lock(mutex_);
            // Arrivals already waiting have woken the network thread, which takes them all at
            // once: a burst of transfers wakes it once.
            wakeUp = incoming_.empty() && cancels_.empty();
            incoming_.push_back(std::move(transfer));
        }
        // A transfer started on the network thread itself (the next of a group, as one ends)
        // is admitted before the loop waits again: no wake-up needed.
        if (wakeUp && std::this_thread::get_id() != thread_.get_id()) curl().curl_multi_wakeup(multi_);
        return id;
    }

    void cancel(TransferId id) {
        bool wakeUp = false;
        {
            std::lock_guard lock(mutex_);
            wakeUp = incoming_.empty() && cancels_.empty();
            cancels_.push_back(id);
        }
        if (wakeUp) curl().curl_multi_wakeup(multi_);
    }

private:
    void run() {
        while (runTurn()) {
            if (hasArrivals()) continue;
            curl().curl_multi_poll(multi_, nullptr, 0, nextWaitMilliseconds(), nullptr);
        }
    }

    // Admits, cancels and moves the transfers on once; false when the engine stops. What the
    // transfers report to the main loop in one turn reaches it as one task.
    bool runTurn() {
        const PostBatch reports;
        std::deque<std::unique_ptr<Transfer>> arrived;
        std::vector<TransferId> cancelled;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return false;
            arrived.swap(incoming_);
            cancelled.swap(cancels_);
        }
        for (auto& transfer : arrived) admit(std::move(transfer));
        for (const TransferId id : cancelled) drop(id);
        int running = 0;
        curl().curl_multi_perform(multi_, &running);
        collectFinished();
        expireIdle();
        return true;
    }

    bool hasArrivals() {
        std::lock_guard lock(mutex_);
        return !incoming_.empty() || !cancels_.empty();
    }

    void admit(std::unique_ptr<Transfer> transfer) {
        if (transfer->setupError) {
            transfer->events->transferFinished(transfer->setupError);
            return;
        }
        transfer->lastActivity = SteadyClock::now();
        curl().curl_multi_add_handle(multi_, transfer->easy);
        const TransferId id = transfer->id;
        active_.emplace(id, std::move(transfer));
    }

    void drop(TransferId id) {
        const auto it = active_.find(id);
        if (it == active_.end()) return;
        curl().curl_multi_remove_handle(multi_, it->second->easy);
        active_.erase(it);
    }

    void finish(TransferId id, const std::optional<Error>& error) {
        const auto it = active_.find(id);
        if (it == active_.end()) return;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active_.erase(it);
        curl().curl_multi_remove_handle(multi_, transfer->easy);
        transfer->events->transferFinished(error);
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl().curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl().curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (!transfer) continue;
            const CURLcode result = message->data.result;
            std::optional<Error> error;
            if (result != CURLE_OK) {
                long osErrno = 0;
                curl().curl_easy_getinfo(transfer->easy, CURLINFO_OS_ERRNO, &osErrno);
                const long code = transfer->refusedLocalAddress ? kUrlErrorCannotConnectToHost
                                                                : urlErrorCodeForCurlCode(result, osErrno);
                error = makeUrlError(code, transfer->request.url.absoluteString());
            }
            finish(transfer->id, error);
        }
    }

    void expireIdle() {
        const auto now = SteadyClock::now();
        std::vector<std::pair<TransferId, std::string>> expired;
        for (const auto& [id, transfer] : active_)
            if (transfer->idleTooLong(now)) expired.emplace_back(id, transfer->request.url.absoluteString());
        for (const auto& [id, url] : expired) finish(id, makeUrlError(kUrlErrorTimedOut, url));
    }

    int nextWaitMilliseconds() {
        long curlTimeout = -1;
        curl().curl_multi_timeout(multi_, &curlTimeout);
        long wait = curlTimeout < 0 ? 1000 : std::min(curlTimeout, 1000L);
        const auto now = SteadyClock::now();
        for (const auto& [id, transfer] : active_) {
            if (const auto deadline = transfer->deadline()) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now).count() + 1;
                wait = std::min<long>(wait, std::max<long>(left, 0));
            }
        }
        return static_cast<int>(wait);
    }

    CURLM* multi_ = nullptr;
    // Before the transfers: they give their handles back to it.
    EasyHandlePool handles_;
    std::thread thread_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    std::vector<TransferId> cancels_;
    std::map<TransferId, std::unique_ptr<Transfer>> active_;
    std::atomic<TransferId> nextId_{1};
};

TransferEngine::TransferEngine() : impl_(std::make_unique<Impl>()) {}
TransferEngine::~TransferEngine() = default;

TransferEngine& TransferEngine::shared() {
    // What the network thread uses is made first, so that it outlives the thread at exit.
    RunLoop::main();
    CookieStore::shared();
    UrlInterception::shared();
    static TransferEngine engine;
    return engine;
}

TransferEngine::TransferId TransferEngine::start(UrlRequest request, std::shared_ptr<TransferEvents> events) {
    return impl_->start(std::move(request), std::move(events));
}

void TransferEngine::cancel(TransferId id) { impl_->cancel(id); }

}  // namespace fnd
