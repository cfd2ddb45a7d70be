#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/net/UrlRequest.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {

class BackgroundDownloadSession;
class BackgroundDownloadTask;

// The messages of a background download session, all optional, delivered in order on the
// session's own serial delegate queue (never on the main loop).
class BackgroundDownloadDelegate {
public:
    virtual ~BackgroundDownloadDelegate() = default;
    // Bytes written since the last message, in all, and expected (-1 when unknown).
    virtual void urlSessionDownloadTaskDidWriteData(BackgroundDownloadSession& session, BackgroundDownloadTask& task,
                                                    std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                                                    std::int64_t totalBytesExpectedToWrite) {
        (void)session, (void)task, (void)bytesWritten, (void)totalBytesWritten, (void)totalBytesExpectedToWrite;
    }
    // The finished body; the file is removed when this message returns.
    virtual void urlSessionDownloadTaskDidFinishDownloadingToURL(BackgroundDownloadSession& session,
                                                                 BackgroundDownloadTask& task,
                                                                 const std::filesystem::path& location) {
        (void)session, (void)task, (void)location;
    }
    virtual void urlSessionDownloadTaskDidResumeAtOffset(BackgroundDownloadSession& session,
                                                         BackgroundDownloadTask& task, std::int64_t fileOffset,
                                                         std::int64_t expectedTotalBytes) {
        (void)session, (void)task, (void)fileOffset, (void)expectedTotalBytes;
    }
    // The last message of a task: no error, or the transport error (-999 when cancelled).
    virtual void urlSessionTaskDidCompleteWithError(BackgroundDownloadSession& session, BackgroundDownloadTask& task,
                                                    const std::optional<Error>& error) {
        (void)session, (void)task, (void)error;
    }
    // After the messages of a task that ended while the application was in the background.
    virtual void urlSessionDidFinishEventsForBackgroundURLSession(BackgroundDownloadSession& session) {
        (void)session;
    }
};

// One download into a temporary file of the session.
class BackgroundDownloadTask : public std::enable_shared_from_this<BackgroundDownloadTask> {
public:
    void resume();
    // Ends the task with -999; the partial body is dropped.
    void cancel();
    // Ends the task with -999 and hands (on the delegate queue) data from which a new task
    // continues where this one stopped; empty when nothing was received.
    void cancelByProducingResumeData(std::function<void(const std::string& resumeData)> handler);

    const UrlRequest& originalRequest() const { return request_; }
    std::int64_t countOfBytesReceived() const { return received_; }
    std::int64_t countOfBytesExpectedToReceive() const { return expected_; }
    std::uint64_t taskIdentifier() const { return identifier_; }

private:
    friend class BackgroundDownloadSession;
    class Impl;
    BackgroundDownloadTask() = default;

    std::weak_ptr<BackgroundDownloadSession> session_;
    std::shared_ptr<Impl> impl_;
    UrlRequest request_;
    std::filesystem::path partial_;
    std::int64_t resumeOffset_ = 0;
    std::int64_t received_ = 0;
    std::int64_t expected_ = -1;
    std::uint64_t identifier_ = 0;
};

// A download session that goes on while the application is in the background. Each task
// writes into a temporary file; its messages go to the delegate on the session's serial queue.
// When a task ends while the application is in the background, the application's
// background-session handler runs first (on the main loop) and the finished-events message
// follows the task's last message.
class BackgroundDownloadSession : public std::enable_shared_from_this<BackgroundDownloadSession> {
public:
    // Answers whether the application is in the background and, when it is, hands it the
    // session identifier and the completion to keep (installed by the application object).
    using BackgroundEventsHook =
        std::function<bool(const std::string& identifier, std::function<void()> completion)>;

    static std::shared_ptr<BackgroundDownloadSession> create(std::string identifier,
                                                            std::shared_ptr<BackgroundDownloadDelegate> delegate);
    ~BackgroundDownloadSession();

    std::shared_ptr<BackgroundDownloadTask> downloadTaskWithRequest(UrlRequest request);
    std::shared_ptr<BackgroundDownloadTask> downloadTaskWithResumeData(const std::string& resumeData);
    const std::string& identifier() const { return identifier_; }

    static void setBackgroundEventsHook(BackgroundEventsHook hook);
    // Removes the temporary files that the tasks of an earlier run left behind (a process that
    // ended mid-transfer); called at launch, before any task of this run.
    static void removeLeftoverFiles();
    // Ends every running task without messages and waits for the delegate queues to drain.
    static void resetForTesting();
    // Waits until every delegate queue is empty (tests).
    static void waitForDelegateQueuesForTesting();

private:
    friend class BackgroundDownloadTask;
    class Queue;
    BackgroundDownloadSession() = default;
    // Runs on the delegate queue with the delegate, when there is one.
    void deliver(std::function<void(BackgroundDownloadDelegate&, BackgroundDownloadSession&)> message);
    void taskEnded(const std::shared_ptr<BackgroundDownloadTask>& task, const std::optional<Error>& error,
                   bool keepPartial);

    std::string identifier_;
    std::shared_ptr<BackgroundDownloadDelegate> delegate_;
    std::shared_ptr<Queue> queue_;
};

}  // namespace fnd
