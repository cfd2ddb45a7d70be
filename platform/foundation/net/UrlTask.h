#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/net/UrlConnectionDelegate.h"
#include "platform/foundation/net/UrlInterception.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/net/UrlResponse.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

class UrlTaskGroup;

// The most bytes of one response's body that a load takes unless its reader names another
// bound: counted as the body arrives, after gzip, deflate, brotli or zstd is decoded, so that
// a small compressed answer cannot grow without end in memory.
inline constexpr std::size_t kDefaultMaximumBodyBytes = std::size_t{16} << 20;
// The bound a reader names to take a body of any size.
inline constexpr std::size_t kUnboundedBodyBytes = std::numeric_limits<std::size_t>::max();

// Takes a response body on the network thread instead of memory (file downloads).
class UrlBodySink {
public:
    virtual ~UrlBodySink() = default;
    // The head of the response whose body follows (redirects that are followed never get
    // here). False fails the transfer with -3003.
    virtual bool sinkBegin(const UrlResponse& response) = 0;
    virtual bool sinkWrite(std::string_view chunk) = 0;
    // After the last chunk; an error fails the transfer with it.
    virtual std::optional<Error> sinkFinish(const UrlResponse& response) = 0;
};

// One asynchronous URL load, made by UrlSession. It follows redirects (at most 16): without a
// delegate as soon as the redirect's head arrives, leaving its body unread; with one once the
// body has ended, keeping at most its first 64 KiB for a delegate that refuses the redirect. It sends
// and stores cookies through the shared CookieStore, asks UrlInterception before every
// exchange, decodes gzip and deflate, and reports on the main loop. It ends exactly once:
// with its completion or its delegate's finish or failure; cancel() ends it with -999.
// A running task keeps itself alive; dropping the handle does not stop it.
class UrlTask : public std::enable_shared_from_this<UrlTask> {
public:
    enum class State { Suspended, Running, Completed };
    using Completion = std::function<void(const UrlResponse&, const std::string& data, const std::optional<Error>&)>;
    using ProgressHandler = std::function<void(std::int64_t done, std::int64_t expected)>;

    ~UrlTask();
    UrlTask(const UrlTask&) = delete;
    UrlTask& operator=(const UrlTask&) = delete;

    // Starts a suspended task; later calls do nothing.
    void resume();
    // Ends the task with -999 "cancelled" unless it has already ended. Any thread.
    void cancel();

    // Main-loop progress reports: bytes of the body sent so far and the body's size; bytes
    // received so far and the expected length (-1 when unknown). Set before resume().
    void setUploadProgressHandler(ProgressHandler handler);
    void setDownloadProgressHandler(ProgressHandler handler);
    // The bound on each response's body: kDefaultMaximumBodyBytes unless set (0 keeps it), for
    // a task that keeps the body or hands it to a delegate; none for one whose body goes to a
    // sink. A response whose Content-Length passes it ends the load with -1103 before its body
    // is read (a delegate is told the response first); a body that grows past it ends the load
    // with -1103 as it does, and what came is let go. kUnboundedBodyBytes takes any body. Set
    // before resume().
    void setMaximumBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes == 0 ? kDefaultMaximumBodyBytes : bytes; }
    // Makes the task wait its turn in `group` when resumed (see UrlTaskGroup). Set before resume().
    void setGroup(std::shared_ptr<UrlTaskGroup> group);

    std::uint64_t taskIdentifier() const { return identifier_; }
    State state() const;
    const UrlRequest& originalRequest() const { return original_; }
    UrlRequest currentRequest() const;
    std::optional<UrlResponse> response() const;
    int redirectCount() const;
    std::int64_t countOfBytesSent() const;
    std::int64_t countOfBytesExpectedToSend() const;
    std::int64_t countOfBytesReceived() const;
    std::int64_t countOfBytesExpectedToReceive() const;

    // The asynchronous tasks resumed and not yet ended: a task counts until its last report has
    // run on the main loop (or it was abandoned). Any thread.
    static std::size_t runningCount();

    // Ends every running asynchronous task without a report: its transfer is cancelled and
    // its completion, delegate and handlers are let go unrun, so nothing they hold outlives
    // the test that started it. Main thread, between tests.
    static void abandonAllForTesting();
    // The asynchronous tasks started whose final report has not run yet on the main loop (a
    // test waits for none to be left to know that no answer is still on its way).
    static std::size_t unfinishedCountForTesting();
    // The addresses of those tasks, for a test's failure message.
    static std::vector<std::string> unfinishedUrlsForTesting();

private:
    friend class UrlSession;
    friend class UrlTaskGroup;
    class HopEvents;
    enum class Mode { Completion, Delegate, Sink, Synchronous };
    // Where the task is. It only moves forward, except Running <-> Redirecting between the
    // exchanges of one load. Every change is a compare-and-swap, so an end from any thread
    // (cancel) wins over a change the network thread makes at the same moment.
    enum class Phase : std::uint8_t {
        Suspended,    // made, not resumed
        Running,      // an exchange is under way
        Redirecting,  // this exchange's response is a redirect that will be followed
        SinkFailed,   // the sink refused the response or a chunk: the exchange fails with -3003
        TooLong,      // the body passed maxBodyBytes_: the exchange fails with -1103
        Ending,       // the final report is queued; later exchange events are ignored
        Cancelled,    // the same, ended by cancel(): queued events are dropped too
        Completed,    // the final report has run, or the task was abandoned
    };
    using FinalHandler = std::function<void(const UrlResponse&, std::string, const std::optional<Error>&)>;

    UrlTask(Mode mode, UrlRequest request);
    void startHop(const UrlRequest& request, bool redirected);
    void sendHop(std::uint64_t hop, UrlRequest toSend);
    void answerHop(std::uint64_t hop, const UrlRequest& request, const InterceptedResponse& answer);
    void hopResponse(std::uint64_t hop, UrlResponse response);
    // Follows the redirect `hop` received without reading its body (no delegate may refuse it).
    void followRedirectUnread(std::uint64_t hop);
    // Ends the load with -1103 at once: the response says its body passes maxBodyBytes_.
    void refuseAnnouncedBody();
    bool hopData(std::uint64_t hop, std::string_view chunk);
    void hopProgress(std::uint64_t hop, std::int64_t sent, std::int64_t toSend);
    void hopFinished(std::uint64_t hop, const std::optional<Error>& error);
    void followRedirect(const UrlRequest& proposed, const UrlResponse& redirect);
    void complete(const std::optional<Error>& error);
    template <typename Event>
    void deliverEvent(Event event);
    void deliverFinal(std::function<void()> event);
    void abandon();
    // Gives the task's place in its group to the next waiting task and starts that one.
    void leaveGroup();
    bool movePhase(Phase from, Phase to);
    // Moves to Ending or Cancelled unless the task is already there or further; false then.
    bool beginEnding(Phase ending);
    bool isEnding() const { return phase_.load() >= Phase::Ending; }

    // Fixed at creation.
    const Mode mode_;
    const UrlRequest original_;
    const std::uint64_t identifier_;
    // Set by UrlSession before resume(); then called and let go on the main thread only.
    Completion completion_;
    std::shared_ptr<UrlConnectionDelegate> delegate_;
    FinalHandler finalHandler_;
    // Set before resume(); written on the network thread, kept until the task goes.
    std::shared_ptr<UrlBodySink> sink_;
    // Set before resume(); read from any thread after.
    std::shared_ptr<UrlTaskGroup> group_;
    // A body longer than this ends the load with -1103.
    std::size_t maxBodyBytes_;
    // Assigned and cleared under mutex_; called on the main thread.
    ProgressHandler uploadProgress_;
    ProgressHandler downloadProgress_;

    // Guards the exchange state below (main, loading-queue and network threads).
    mutable std::mutex mutex_;
    UrlRequest current_;
    // Shared with the events that carry it to the main thread: a head is never changed once
    // received, and each event holds it without a copy.
    std::shared_ptr<const UrlResponse> response_;
    std::string body_;
    int redirectCount_ = 0;
    std::uint64_t hop_ = 0;  // the current exchange; events of older ones are ignored
    std::uint64_t transferId_ = 0;
    std::int64_t sent_ = 0;
    std::int64_t toSend_ = 0;
    std::int64_t received_ = 0;
    std::int64_t toReceive_ = -1;
    // Atomic, any thread; changed only through movePhase / beginEnding (abandon and the
    // final report store the last phase).
    std::atomic<Phase> phase_{Phase::Suspended};
};

}  // namespace fnd
