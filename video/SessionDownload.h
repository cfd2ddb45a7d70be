#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/net/BackgroundDownloadSession.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The single-file video download: one transfer at a time in a background download session,
// stored as Documents/videos/<file name>. Its callbacks run on the main loop.
class SessionDownload : public fnd::BackgroundDownloadDelegate, public std::enable_shared_from_this<SessionDownload> {
public:
    using ProgressBlock = std::function<void(float progress)>;
    using FinishBlock = std::function<void(bool success, const std::optional<fnd::Error>& error)>;

    static SessionDownload& sharedManager();

    // A new session "com.quorvex.<time key>" with this object as its delegate.
    std::shared_ptr<fnd::BackgroundDownloadSession> backgroundSession();
    // Ignored while a transfer is held. A save name that is no plain file name ("", "..", a
    // separator) fails at once with -3003.
    void startDownloadWithVideoURL(const std::string& url, ProgressBlock progress, FinishBlock finish,
                                   const std::string& saveFilename);
    // Stops the held transfer without any report.
    void cancelTask();
    // The time-out of a transfer's requests (seconds).
    double requestTimeout = 60.0;

    bool isBusy() const {
        const std::lock_guard lock(mutex_);
        return current_ != nullptr;
    }

    void urlSessionDownloadTaskDidWriteData(fnd::BackgroundDownloadSession& session, fnd::BackgroundDownloadTask& task,
                                            std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                                            std::int64_t totalBytesExpectedToWrite) override;
    void urlSessionDownloadTaskDidFinishDownloadingToURL(fnd::BackgroundDownloadSession& session,
                                                         fnd::BackgroundDownloadTask& task,
                                                         const std::filesystem::path& location) override;
    void urlSessionTaskDidCompleteWithError(fnd::BackgroundDownloadSession& session, fnd::BackgroundDownloadTask& task,
                                            const std::optional<fnd::Error>& error) override;
    void urlSessionDidFinishEventsForBackgroundURLSession(fnd::BackgroundDownloadSession& session) override;

    void resetForTesting();

private:
    struct Transfer;
    SessionDownload() = default;
    // The held transfer when it runs `task` (main loop).
    std::shared_ptr<Transfer> heldTransfer(const fnd::BackgroundDownloadTask& task) const;
    void setCurrent(std::shared_ptr<Transfer> transfer);

    // The held transfer: changed on the main loop, read on the delegate queue too.
    mutable std::mutex mutex_;
    std::shared_ptr<Transfer> current_;
};

// Whether an error is a cancel / a time-out: by code, by the description as a fall-back.
bool isCancelledDownloadError(const fnd::Error& error);
bool isTimedOutDownloadError(const fnd::Error& error);
