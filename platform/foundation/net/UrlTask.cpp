/*
 * Runs one URL load as a chain of exchanges, or hops: `resume` leads to `startHop`, which has an
 * interception rule answer the request or hands it to the transfer engine. Both routes report
 * through `hopResponse`, `hopData` and `hopFinished`, which store bytes, begin another hop for a
 * redirect, or call `complete`. Two pieces of state keep the threads apart: `hop_`, compared under
 * `mutex_` so that late events of an older exchange are ignored, and the atomic `phase_`, which
 * lets one ending win. Reports for asynchronous tasks are posted to the main loop; a synchronous
 * task gets its final one on the thread that ends it.
 */
#include "platform/foundation/net/UrlTask.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/foundation/net/TransferEngine.h"
#include "platform/foundation/net/UrlTaskGroup.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/text/StringFunctions.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace fnd {

namespace {

// `startHop` raises the count for each redirect it follows and the check is `>=`: the sixteenth
// redirect still sees 15 and is followed, the seventeenth sees 16 and ends the load.
constexpr int kMaxRedirects = 16;
// The most of a redirect's body kept for a delegate that refuses the redirect; the rest is let go.
constexpr std::size_t kMaxRedirectBodyBytes = 64 * 1024;

std::atomic<std::uint64_t> nextTaskIdentifier{1};

// The asynchronous tasks started so far, for abandonAllForTesting; ended ones expire.
struct StartedTasks {
    std::mutex mutex;
    std::vector<std::weak_ptr<UrlTask>> tasks;
};

// Built on first use, which C++ makes thread-safe. The entries are weak, so being listed does not
// keep a task alive.
StartedTasks& startedTasks() {
    static StartedTasks started;
    return started;
}

void rememberStarted(const std::shared_ptr<UrlTask>& task) {
    auto& started = startedTasks();
    const std::lock_guard lock(started.mutex);
    // Sweeping on each insertion keeps the list from growing with the number of tasks ever
    // started.
    std::erase_if(started.tasks, [](const std::weak_ptr<UrlTask>& weak) { return weak.expired(); });
    started.tasks.push_back(task);
}

// Interception rules may block, so they run here rather than on the network thread.
WorkQueue& loadingQueue() {
    static WorkQueue queue("fnd.url.loading", 4);
    return queue;
}

// Other 3xx codes, such as 304, count as ordinary answers and reach the caller as they are.
bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The request a redirect leads to, as browsers make it: 303 (and 301/302 after a POST)
// become a GET without body; 307 and 308 repeat the request.
std::optional<UrlRequest> redirectedRequest(const UrlRequest& current, const UrlResponse& response) {
    // An empty result means "treat this response as the final answer". That covers a missing
    // `Location` and a target that does not resolve to an http URL, so neither is an error.
    if (!isRedirectStatus(response.statusCode)) return std::nullopt;
    const auto location = response.headers.value("Location");
    if (!location) return std::nullopt;
    auto target = Url::resolve(*location, current.url);
    if (!target || !target->isHttp()) return std::nullopt;
    UrlRequest next = current;
    next.url = *target;
    const std::string method = asciiUppercased(current.method);
    // A POST answered with 302 becomes a GET, while a PUT answered with 302 stays a PUT and keeps
    // its body. With 303 the PUT becomes a GET too, but a HEAD stays a HEAD.
    const bool toGet = (response.statusCode == 303 && method != "HEAD") ||
                       ((response.statusCode == 301 || response.statusCode == 302) && method == "POST");
    if (toGet) {
        next.method = "GET";
        next.body.clear();
        next.headers.remove("Content-Type");
        next.headers.remove("Content-Length");
    }
    // The copied header was meant for the host first asked, so it does not follow the request to
    // another one.
    if (target->host() != current.url.host()) next.headers.remove("Authorization");
    return next;
}

// The head received, or an empty one when none came; either way without a copy.
const UrlResponse& headOrNone(const std::shared_ptr<const UrlResponse>& head) {
    // Static, so that the reference returned for a null head outlives the call. A reference to a
    // real head lasts only as long as the caller's pointer holds it.
    static const UrlResponse none;
    return head ? *head : none;
}

}  // namespace

// Connects one exchange of the engine to its task; stale exchanges are ignored by hop number.
class UrlTask::HopEvents final : public TransferEvents {
public:
    // The strong reference keeps the task alive while an exchange still holds its events, even
    // when nobody else holds the task.
    HopEvents(std::shared_ptr<UrlTask> task, std::uint64_t hop) : task_(std::move(task)), hop_(hop) {}
    void transferReceivedResponse(UrlResponse response) override { task_->hopResponse(hop_, std::move(response)); }
    bool transferReceivedData(std::string_view chunk) override { return task_->hopData(hop_, chunk); }
    void transferProgress(std::int64_t sent, std::int64_t toSend, std::int64_t, std::int64_t) override {
        task_->hopProgress(hop_, sent, toSend);
    }
    void transferFinished(const std::optional<Error>& error) override { task_->hopFinished(hop_, error); }

private:
    std::shared_ptr<UrlTask> task_;
    std::uint64_t hop_;
};

// Posts one event to the main thread, dropped there if the task was cancelled or completed in
// between. Each event is wrapped once, where it is posted.
template <typename Event>
void UrlTask::deliverEvent(Event event) {
    if (mode_ == Mode::Synchronous) return;
    RunLoop::main().post([self = shared_from_this(), event = std::move(event)] {
        // The phase is read when the event runs, not when it is posted. `Ending` still lets events
        // through: data queued before `complete` must reach the delegate ahead of the final
        // report.
        const Phase phase = self->phase_.load();
        if (phase != Phase::Cancelled && phase != Phase::Completed) event();
    });
}

UrlTask::UrlTask(Mode mode, UrlRequest request)
    : mode_(mode),
      original_(std::move(request)),
      identifier_(nextTaskIdentifier++),
      // A sink takes the body instead of memory, and bounds what it writes itself.
      maxBodyBytes_(mode == Mode::Sink ? kUnboundedBodyBytes : kDefaultMaximumBodyBytes),
      current_(original_) {}

UrlTask::~UrlTask() = default;

UrlTask::State UrlTask::state() const {
    switch (phase_.load()) {
    case Phase::Suspended:
        return State::Suspended;
    case Phase::Completed:
        return State::Completed;
    default:
        // `Ending` and `Cancelled` land here as well, so a cancelled task reads as running until
        // its final report has run.
        return State::Running;
    }
}

// Does nothing when the phase is no longer `from`. Callers that ignore the result rely on this: a
// late Running to Redirecting change cannot undo a cancel.
bool UrlTask::movePhase(Phase from, Phase to) { return phase_.compare_exchange_strong(from, to); }

// When `complete` and `cancel` race, exactly one gets true, and that one queues the final report.
// The test depends on the declared order of `Phase`: whatever comes from `Ending` on counts as
// ended.
bool UrlTask::beginEnding(Phase ending) {
    Phase current = phase_.load();
    do {
        if (current >= Phase::Ending) return false;
    } while (!phase_.compare_exchange_weak(current, ending));
    return true;
}

void UrlTask::resume() {
    if (!movePhase(Phase::Suspended, Phase::Running)) return;
    // Listed before the group is asked, so a task still waiting for its turn is counted by
    // `runningCount` and reached by `abandonAllForTesting`.
    if (mode_ != Mode::Synchronous) rememberStarted(shared_from_this());
    if (group_ && !group_->enter(shared_from_this())) return;  // started when its turn comes
    startHop(original_, false);
}

void UrlTask::setGroup(std::shared_ptr<UrlTaskGroup> group) { group_ = std::move(group); }

// Called from each way of ending: `complete`, `cancel` and `abandon`. The task handed back was
// resumed earlier and is already in Running, so it goes straight to `startHop`.
void UrlTask::leaveGroup() {
    if (!group_) return;
    auto next = group_->leave(*this);
    if (!next) return;
    // A task that fails at once leaves in turn from inside this call: the tasks to start are
    // collected by the outermost call on this thread and started one after another, so that a
    // long run of such failures does not nest calls.
    thread_local std::deque<std::shared_ptr<UrlTask>>* starting = nullptr;
    // With a thousand waiting tasks whose URLs are invalid, each `startHop` completes at once and
    // comes back here. It only appends its successor and returns, so the stack stays at one nested
    // level instead of a thousand.
    if (starting) {
        starting->push_back(std::move(next));
        return;
    }
    std::deque<std::shared_ptr<UrlTask>> queue{std::move(next)};
    starting = &queue;
    while (!queue.empty()) {
        // Taken out of the queue before it starts, because `startHop` may append to the same
        // queue.
        const auto task = std::move(queue.front());
        queue.pop_front();
        task->startHop(task->original_, false);
    }
    // The pointer refers to a local queue and must be cleared before that queue is destroyed.
    starting = nullptr;
}

std::size_t UrlTask::runningCount() {
    auto& started = startedTasks();
    const std::lock_guard lock(started.mutex);
    return static_cast<std::size_t>(std::count_if(started.tasks.begin(), started.tasks.end(), [](const auto& weak) {
        const auto task = weak.lock();
        return task && task->phase_.load() != Phase::Completed;
    }));
}

void UrlTask::abandonAllForTesting() {
    std::vector<std::weak_ptr<UrlTask>> tasks;
    {
        auto& started = startedTasks();
        const std::lock_guard lock(started.mutex);
        // The list is taken whole and the lock released before anything is abandoned. Letting go
        // of a handler can run destructors that start other tasks, and `rememberStarted` needs
        // this same mutex.
        tasks.swap(started.tasks);
    }
    for (const auto& weak : tasks)
        if (const auto task = weak.lock()) task->abandon();
}

std::size_t UrlTask::unfinishedCountForTesting() { return unfinishedUrlsForTesting().size(); }

std::vector<std::string> UrlTask::unfinishedUrlsForTesting() {
    std::vector<std::weak_ptr<UrlTask>> tasks;
    {
        auto& started = startedTasks();
        const std::lock_guard lock(started.mutex);
        tasks = started.tasks;
    }
    // Read outside the lock: the last reference to a task may go here, and its owners'
    // destructors may start other tasks.
    std::vector<std::string> unfinished;
    for (const auto& weak : tasks) {
        if (const auto task = weak.lock(); task && task->phase_.load() != Phase::Completed)
            unfinished.push_back(task->original_.url.absoluteString());
    }
    return unfinished;
}

void UrlTask::abandon() {
    // Stored first and without a compare, so it overrides even a queued ending. If `leaveGroup`
    // hands this task's place to one abandoned earlier, `startHop` sees the phase and returns.
    phase_ = Phase::Completed;
    leaveGroup();
    std::uint64_t transfer = 0;
    {
        std::lock_guard lock(mutex_);
        transfer = std::exchange(transferId_, 0);
        ++hop_;
        uploadProgress_ = nullptr;
        downloadProgress_ = nullptr;
    }
    if (transfer) TransferEngine::shared().cancel(transfer);
    // A final report may already be queued; it finds no handler and skips its event.
    finalHandler_ = nullptr;
    completion_ = nullptr;
    delegate_.reset();
}

void UrlTask::cancel() {
    if (!beginEnding(Phase::Cancelled)) return;
    std::uint64_t transfer = 0;
    std::shared_ptr<const UrlResponse> response;
    std::string url;
    {
        std::lock_guard lock(mutex_);
        // `sendHop` starts transfers under the same mutex. Either the transfer exists and its
        // number is read here, or `sendHop` comes later, sees the ended phase and starts nothing.
        transfer = transferId_;
        ++hop_;  // whatever the current exchange still reports is ignored
        response = response_;
        url = current_.url.absoluteString();
    }
    if (transfer) TransferEngine::shared().cancel(transfer);
    leaveGroup();
    const Error error = makeUrlError(kUrlErrorCancelled, url);
    // The caller gets the last head received, if there was one, but no partial body.
    deliverFinal([self = shared_from_this(), error, response] {
        self->finalHandler_(headOrNone(response), std::string(), error);
    });
}

void UrlTask::startHop(const UrlRequest& request, bool redirected) {
    std::uint64_t hop = 0;
    {
        std::lock_guard lock(mutex_);
        // Also stops a task that was cancelled while waiting in its group or while its delegate
        // was deciding on a redirect.
        if (isEnding()) return;
        if (redirected) ++redirectCount_;
        current_ = request;
        hop = ++hop_;
        // Has no effect on the first hop, which is already Running.
        movePhase(Phase::Redirecting, Phase::Running);
        sent_ = 0;
        // Known before the engine reports progress. After a redirect that turned a POST into a GET
        // it is 0.
        toSend_ = static_cast<std::int64_t>(request.body.size());
    }
    // These endings come after the lock is released, because `complete` takes `mutex_` itself and
    // it is not recursive.
    if (!request.url.isValid()) return complete(makeUrlError(kUrlErrorBadUrl, request.url.absoluteString()));
    if (!request.url.isHttp()) return complete(makeUrlError(kUrlErrorUnsupportedUrl, request.url.absoluteString()));
    if (Reachability::isSimulated() && Reachability::machineStatus() == NetworkStatus::NotReachable)
        return complete(makeUrlError(kUrlErrorNotConnectedToInternet, request.url.absoluteString()));

    // Cookies go on this copy and not into `current_`. The next redirect is built from `current_`,
    // so each hop looks up the cookies for its own URL instead of repeating those of the last one.
    UrlRequest toSend = request;
    // A redirect a delegate rewrote stays as closed to the local network as the first request.
    toSend.allowsLocalNetwork = request.allowsLocalNetwork && original_.allowsLocalNetwork;
    if (request.shouldHandleCookies && !request.headers.has("Cookie"))
        if (auto cookies = CookieStore::shared().cookieHeaderForUrl(request.url)) toSend.headers.set("Cookie", *cookies);
    // Without rules there is nothing that can block, so the loading queue is skipped.
    if (!UrlInterception::shared().hasRules()) return sendHop(hop, std::move(toSend));

    auto consult = [self = shared_from_this(), hop, toSend] {
        if (auto answer = UrlInterception::shared().answer(toSend)) {
            self->answerHop(hop, toSend, *answer);
        } else {
            self->sendHop(hop, toSend);
        }
    };
    // A synchronous task consults the rules on the calling thread.
    if (mode_ == Mode::Synchronous) {
        consult();
    } else {
        loadingQueue().async(std::move(consult));
    }
}

void UrlTask::sendHop(std::uint64_t hop, UrlRequest toSend) {
    auto events = std::make_shared<HopEvents>(shared_from_this(), hop);
    // Held across `start` so that `transferId_` is set before a callback on the network thread can
    // get past its own lock. Otherwise `hopFinished` could clear the number first and this line
    // would put back a finished one. `start` must therefore not call the events on this thread
    // before it returns.
    std::lock_guard lock(mutex_);
    if (hop != hop_ || isEnding()) return;
    transferId_ = TransferEngine::shared().start(std::move(toSend), std::move(events));
}

// Replays a rule's answer in the order a real exchange reports: head, body, end. If `hopResponse`
// already followed a redirect or ended the load, the two later calls carry an old hop number or
// meet an ended task, and do nothing.
void UrlTask::answerHop(std::uint64_t hop, const UrlRequest& request, const InterceptedResponse& answer) {
    UrlResponse response(request.url, answer.statusCode, answer.headers);
    if (response.expectedContentLength < 0) response.expectedContentLength = static_cast<std::int64_t>(answer.body.size());
    hopResponse(hop, std::move(response));
    // The error passed here stands for a sink that refused. If the body was over the bound
    // instead, `hopFinished` sees `TooLong` first and reports that.
    if (!answer.body.empty() && !hopData(hop, answer.body))
        return hopFinished(hop, makeUrlError(kUrlErrorCannotWriteToFile, request.url.absoluteString()));
    hopFinished(hop, std::nullopt);
}

void UrlTask::hopResponse(std::uint64_t hop, UrlResponse received) {
    bool redirecting = false;
    bool tooLong = false;
    auto head = std::make_shared<const UrlResponse>(std::move(received));
    const UrlResponse& response = *head;
    {
        std::lock_guard lock(mutex_);
        if (hop != hop_ || isEnding()) return;
        response_ = head;
        body_.clear();
        received_ = 0;
        toReceive_ = response.expectedContentLength;
        // The sign is tested first because an unknown length of -1 would become a huge unsigned
        // number. With the default bound, a length of 16777216 is taken and 16777217 is refused.
        tooLong = response.expectedContentLength >= 0 &&
                  static_cast<std::uint64_t>(response.expectedContentLength) > maxBodyBytes_;
        redirecting = current_.followRedirects && redirectedRequest(current_, response).has_value();
        if (redirecting) {
            movePhase(Phase::Running, Phase::Redirecting);
        } else {
            movePhase(Phase::Redirecting, Phase::Running);
        }
        // Stored before the redirect is followed, so a cookie set by a login redirect goes out
        // with the next request.
        if (current_.shouldHandleCookies) CookieStore::shared().setCookiesFromResponse(response.headers, response.url);
    }
    // Only a delegate may refuse a redirect and take its body: without one it is followed now.
    if (redirecting && mode_ != Mode::Delegate) return followRedirectUnread(hop);
    // A delegate hears of the response first: one that wanted only its head (a probe of its type) has it.
    if (mode_ == Mode::Delegate)
        deliverEvent(
            [self = shared_from_this(), head] { self->delegate_->connectionDidReceiveResponse(*self, *head); });
    // A redirect met by a delegate is held to the bound too; without a delegate it was followed
    // above and its length does not matter.
    if (tooLong) return refuseAnnouncedBody();
    // A refusal only marks the phase. The next chunk then returns false, or `hopFinished` reports
    // the failure if no body follows.
    if (mode_ == Mode::Sink && !redirecting && !sink_->sinkBegin(response)) movePhase(Phase::Running, Phase::SinkFailed);
}

void UrlTask::followRedirectUnread(std::uint64_t hop) {
    std::optional<UrlRequest> proposed;
    std::uint64_t transfer = 0;
    bool tooManyRedirects = false;
    std::string url;
    {
        std::lock_guard lock(mutex_);
        if (hop != hop_ || isEnding()) return;
        transfer = std::exchange(transferId_, 0);
        ++hop_;  // the body on its way is ignored
        // Worked out again because the lock was released in between. The hop check above means
        // head and request are the pair `hopResponse` judged, so there is a value to dereference
        // below.
        proposed = redirectedRequest(current_, *response_);
        tooManyRedirects = redirectCount_ >= kMaxRedirects;
        url = current_.url.absoluteString();
    }
    if (transfer) TransferEngine::shared().cancel(transfer);
    if (tooManyRedirects) return complete(makeUrlError(kUrlErrorHttpTooManyRedirects, url));
    startHop(*proposed, true);
}

void UrlTask::refuseAnnouncedBody() {
    std::uint64_t transfer = 0;
    std::string url;
    {
        std::lock_guard lock(mutex_);
        transfer = std::exchange(transferId_, 0);
        // The cancelled transfer's own ending becomes stale as well, leaving the call to
        // `complete` below to give the reason.
        ++hop_;  // the body already on its way is ignored
        url = current_.url.absoluteString();
    }
    if (transfer) TransferEngine::shared().cancel(transfer);
    complete(makeUrlError(kUrlErrorDataLengthExceedsMaximum, url));
}

// False asks for the exchange to be stopped. A stale chunk returns true, since it is no failure of
// the current load.
bool UrlTask::hopData(std::uint64_t hop, std::string_view chunk) {
    std::int64_t received = 0;
    std::int64_t expected = -1;
    bool reportProgress = false;
    {
        std::lock_guard lock(mutex_);
        if (hop != hop_ || isEnding()) return true;
        reportProgress = static_cast<bool>(downloadProgress_);
        received_ += static_cast<std::int64_t>(chunk.size());
        received = received_;
        expected = toReceive_;
        const Phase phase = phase_.load();
        // Checked before the chunk is stored or passed on, and for redirect bodies too.
        if (static_cast<std::uint64_t>(received_) > maxBodyBytes_) {
            movePhase(phase, Phase::TooLong);
            body_ = std::string();
            return false;
        }
        // With 60 KiB kept, a 16 KiB chunk adds only 4 KiB and later ones add nothing. The inner
        // `min` keeps the unsigned subtraction from wrapping.
        if (phase == Phase::Redirecting) {
            // Read to its end (the delegate is asked once it is), but only its start is kept.
            body_.append(chunk.substr(0, kMaxRedirectBodyBytes - std::min(body_.size(), kMaxRedirectBodyBytes)));
            return true;
        }
        if (mode_ == Mode::Completion || mode_ == Mode::Synchronous) body_.append(chunk);
        if (phase == Phase::SinkFailed) return false;
    }
    // Called without the lock, so a slow write does not hold up `cancel` or the byte counters on
    // other threads.
    if (mode_ == Mode::Sink && !sink_->sinkWrite(chunk)) {
        movePhase(Phase::Running, Phase::SinkFailed);
        return false;
    }
    // `chunk` is only a view, so the event takes its own copy to outlive this call.
    if (mode_ == Mode::Delegate)
        deliverEvent([self = shared_from_this(), data = std::string(chunk)] {
            self->delegate_->connectionDidReceiveData(*self, data);
        });
    if (reportProgress)
        deliverEvent([self = shared_from_this(), received, expected] {
            // Tested again because the handler may have been replaced or cleared since the event
            // was posted.
            if (self->downloadProgress_) self->downloadProgress_(received, expected);
        });
    return true;
}

void UrlTask::hopProgress(std::uint64_t hop, std::int64_t sent, std::int64_t toSend) {
    std::int64_t delta = 0;
    bool reportProgress = false;
    {
        std::lock_guard lock(mutex_);
        // Repeated or lower totals are dropped, so the delta is positive: after 1000, a report of
        // 1500 gives 500, and a second 1500 gives nothing.
        if (hop != hop_ || isEnding() || sent <= sent_) return;
        reportProgress = static_cast<bool>(uploadProgress_);
        delta = sent - sent_;
        sent_ = sent;
        toSend_ = toSend;
    }
    if (mode_ == Mode::Delegate)
        deliverEvent([self = shared_from_this(), delta, sent, toSend] {
            self->delegate_->connectionDidSendBodyDataTotalBytesWrittenTotalBytesExpectedToWrite(*self, delta, sent, toSend);
        });
    if (reportProgress)
        deliverEvent([self = shared_from_this(), sent, toSend] {
            if (self->uploadProgress_) self->uploadProgress_(sent, toSend);
        });
}

void UrlTask::hopFinished(std::uint64_t hop, const std::optional<Error>& error) {
    std::optional<UrlRequest> proposed;
    std::shared_ptr<const UrlResponse> head;
    bool sinkFailed = false;
    bool tooLong = false;
    bool tooManyRedirects = false;
    std::string url;
    {
        std::lock_guard lock(mutex_);
        if (hop != hop_ || isEnding()) return;
        transferId_ = 0;
        // Never null from here on, even when the exchange failed before a head arrived.
        head = response_ ? response_ : std::make_shared<const UrlResponse>();
        const Phase phase = phase_.load();
        // Only a delegate's redirect gets this far; the other modes left this hop when the head
        // came.
        if (!error && phase == Phase::Redirecting) proposed = redirectedRequest(current_, *head);
        sinkFailed = phase == Phase::SinkFailed;
        tooLong = phase == Phase::TooLong;
        tooManyRedirects = proposed && redirectCount_ >= kMaxRedirects;
        url = current_.url.absoluteString();
    }
    const UrlResponse& response = *head;
    // Tested before `error`, because a refused chunk can arrive with an error of its own, as in
    // `answerHop`, that would hide the real cause.
    if (tooLong) return complete(makeUrlError(kUrlErrorDataLengthExceedsMaximum, url));
    if (error) return complete(error);
    if (tooManyRedirects) return complete(makeUrlError(kUrlErrorHttpTooManyRedirects, url));
    if (proposed) return followRedirect(*proposed, response);
    if (mode_ == Mode::Sink) {
        // Reached without an error when the sink refused the head and no chunk followed to stop
        // the exchange.
        if (sinkFailed) return complete(makeUrlError(kUrlErrorCannotWriteToFile, response.url.absoluteString()));
        if (auto failure = sink_->sinkFinish(response)) return complete(failure);
    }
    complete(std::nullopt);
}

void UrlTask::followRedirect(const UrlRequest& proposed, const UrlResponse& redirect) {
    if (mode_ != Mode::Delegate) return startHop(proposed, true);
    // The phase stays Redirecting while the question waits on the main loop. A cancel in that time
    // drops the event, and the delegate is not asked.
    deliverEvent([self = shared_from_this(), proposed, redirect] {
        auto decision = self->delegate_->connectionWillSendRequestRedirectResponse(*self, proposed, redirect);
        if (decision) return self->startHop(*decision, true);
        // Refused: the redirect response is the answer, with its own body.
        std::string body;
        {
            // The lock covers only taking the body. The delegate is called after it is released,
            // since it may call back into methods that lock, such as `cancel`.
            std::lock_guard lock(self->mutex_);
            body = std::move(self->body_);
            self->movePhase(Phase::Redirecting, Phase::Running);
        }
        // Called directly because this already runs on the main thread. The head was delivered by
        // `hopResponse`, so the delegate sees head, body and end in the usual order.
        if (!body.empty()) self->delegate_->connectionDidReceiveData(*self, body);
        self->complete(std::nullopt);
    });
}

void UrlTask::complete(const std::optional<Error>& error) {
    if (!beginEnding(Phase::Ending)) return;
    std::shared_ptr<const UrlResponse> head;
    std::string data;
    {
        std::lock_guard lock(mutex_);
        head = response_;
        data = std::move(body_);
        // A moved-from string has an unspecified value, so it is emptied explicitly.
        body_.clear();
    }
    // A failed load hands over no partial body.
    if (error) data.clear();
    // The place is given up before the report runs, so the next task in the group need not wait
    // for the main loop.
    leaveGroup();
    deliverFinal([self = shared_from_this(), head = std::move(head), data = std::move(data), error]() mutable {
        self->finalHandler_(headOrNone(head), std::move(data), error);
    });
}

void UrlTask::deliverFinal(std::function<void()> event) {
    auto finish = [self = shared_from_this(), event = std::move(event)] {
        // Set before the handler runs, so `state()` already reads Completed inside it.
        self->phase_ = Phase::Completed;
        if (self->finalHandler_) event();  // none once abandoned
        // The sink stays until the task goes: the network thread may still be in it.
        self->finalHandler_ = nullptr;
        self->completion_ = nullptr;
        self->delegate_.reset();
        std::lock_guard lock(self->mutex_);
        self->uploadProgress_ = nullptr;
        self->downloadProgress_ = nullptr;
    };
    if (mode_ == Mode::Synchronous) {
        finish();
    } else {
        RunLoop::main().post(std::move(finish));
    }
}

void UrlTask::setUploadProgressHandler(ProgressHandler handler) {
    std::int64_t sent = 0;
    std::int64_t toSend = 0;
    {
        std::lock_guard lock(mutex_);
        uploadProgress_ = std::move(handler);
        sent = sent_;
        toSend = toSend_;
    }
    // On loopback a small body can be out before the caller sets its handler: tell the
    // handler what has been sent so far, on the main thread as every progress call.
    if (sent <= 0) return;
    auto report = [self = shared_from_this(), sent, toSend] {
        if (self->uploadProgress_) self->uploadProgress_(sent, toSend);
    };
    // On the main thread the handler runs before this setter returns. Elsewhere the report is
    // posted and is dropped if the task ends first.
    if (RunLoop::isMainThread()) {
        report();
    } else {
        deliverEvent(std::move(report));
    }
}

void UrlTask::setDownloadProgressHandler(ProgressHandler handler) {
    std::lock_guard lock(mutex_);
    downloadProgress_ = std::move(handler);
}

// Returns a copy, since `startHop` may replace the request from another thread. Cookies added from
// the store do not appear in it.
UrlRequest UrlTask::currentRequest() const {
    std::lock_guard lock(mutex_);
    return current_;
}

// The latest head received, which may be a redirect's; empty until the first one arrives.
std::optional<UrlResponse> UrlTask::response() const {
    std::lock_guard lock(mutex_);
    if (!response_) return std::nullopt;
    return *response_;
}

int UrlTask::redirectCount() const {
    std::lock_guard lock(mutex_);
    return redirectCount_;
}

// Covers the current hop only: each `startHop` sets it back to 0.
std::int64_t UrlTask::countOfBytesSent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::int64_t UrlTask::countOfBytesExpectedToSend() const {
    std::lock_guard lock(mutex_);
    return toSend_;
}

// Counts the whole body of the latest response, including the part of a redirect's body that was
// not kept.
std::int64_t UrlTask::countOfBytesReceived() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// -1 before a head arrives or when the response gives no length; an answer from a rule falls back
// to its body's size.
std::int64_t UrlTask::countOfBytesExpectedToReceive() const {
    std::lock_guard lock(mutex_);
    return toReceive_;
}

}  // namespace fnd
