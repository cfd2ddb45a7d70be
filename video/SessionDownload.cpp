/*
 * Runs one background download at a time and passes its events to the caller's blocks on the main
 * loop. A start makes a Transfer holding session, task, blocks and target, and that becomes the
 * current one; each task event looks it up by task and is dropped when it is no longer held. The
 * finished body is stored at once on the delegate queue, while success or failure is reported
 * later, from the completion event.
 */
#include "video/SessionDownload.h"

#include "ui/ApplicationShell.h"
#include "core/Common.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlError.h"
#include "core/AppNamedAddresses.h"
#include "platform/foundation/net/UrlRequest.h"
#include "video/SegmentDownloader.h"

#include <algorithm>
#include <atomic>

// Shared, so that an event which has already looked it up can go on using it after current_ is
// cleared or replaced.
struct SessionDownload::Transfer {
    std::shared_ptr<fnd::BackgroundDownloadSession> session;
    std::shared_ptr<fnd::BackgroundDownloadTask> task;
    ProgressBlock progress;
    FinishBlock finish;
    std::filesystem::path target;
    // Set on the delegate queue when the finished body could not be stored.
    std::atomic<bool> storeFailed{false};
};

namespace {

// Callers must rule out an expected size of zero or less. The division is done in double because
// float cannot hold large byte counts exactly; 30 of 120 gives 0.25, and 130 of 120 is held at 1.
float fractionOf(std::int64_t written, std::int64_t expected) {
    return static_cast<float>(std::clamp(static_cast<double>(written) / static_cast<double>(expected), 0.0, 1.0));
}

// Puts the body in place of any file of the same name. Moved when the two folders share a
// disk, as they usually do (a video is tens of megabytes); otherwise copied into a neighbour
// first, then renamed, so that the target is never half written.
bool storeDownloadedFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    fnd::FileSystem::createDirectory(to.parent_path());
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (!error) return true;
    // For "clip.mp4" the neighbour is "clip.mp4.part" in the same folder, so the last rename stays
    // on one disk. Any failed rename leads here, not only one across disks.
    auto partial = to;
    partial += ".part";
    error.clear();
    std::filesystem::copy_file(from, partial, std::filesystem::copy_options::overwrite_existing, error);
    if (!error) std::filesystem::rename(partial, to, error);
    if (error) {
        // A separate code, so that the log below still shows why the storing failed and not how
        // the clean-up went.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        fnd::log("video download: cannot store " + to.string() + ": " + error.message());
        return false;
    }
    // The result is not checked: the target is complete by now, and a leftover source does not
    // make the download a failure.
    std::filesystem::remove(from, error);
    return true;
}

}  // namespace

bool isCancelledDownloadError(const fnd::Error& error) {
    return error.code == fnd::kUrlErrorCancelled || error.localizedDescription.find("cancelled") != std::string::npos;
}

bool isTimedOutDownloadError(const fnd::Error& error) {
    return error.code == fnd::kUrlErrorTimedOut ||
           error.localizedDescription.find("The request timed out") != std::string::npos ||
           error.localizedDescription.find("请求超时") != std::string::npos;
}

SessionDownload& SessionDownload::sharedManager() {
    // Held by a shared_ptr because shared_from_this and weak_from_this need one; the private
    // constructor rules out make_shared.
    static const std::shared_ptr<SessionDownload> manager(new SessionDownload);
    return *manager;
}

std::shared_ptr<fnd::BackgroundDownloadSession> SessionDownload::backgroundSession() {
    return fnd::BackgroundDownloadSession::create("com.quorvex." + Common::getTimeIdentify(), shared_from_this());
}

void SessionDownload::startDownloadWithVideoURL(const std::string& url, ProgressBlock progress, FinishBlock finish,
                                                const std::string& saveFilename) {
    // Neither block is called in this case. The check and the later setCurrent lock separately, so
    // starts must all come from the main loop.
    if (isBusy()) return;
    // Only a plain file name is stored, inside the videos folder.
    auto target = pathInVideosFolder(saveFilename);
    if (!target) {
        if (finish) {
            // Posted, not called directly, so that finish does not run before this method has
            // returned.
            fnd::RunLoop::main().post([finish = std::move(finish), url] {
                finish(false, fnd::makeUrlError(fnd::kUrlErrorCannotWriteToFile, url));
            });
        }
        return;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->progress = std::move(progress);
    transfer->finish = std::move(finish);
    transfer->target = std::move(*target);
    transfer->session = backgroundSession();
    const auto address = fnd::Url::parse(url);
    fnd::UrlRequest request(address.value_or(fnd::Url()), fnd::UrlCachePolicy::UseProtocolCachePolicy, requestTimeout);
    // A file the app does not name itself (a page chose it) is outside content.
    request.allowsLocalNetwork = address && isAddressTheAppNames(*address);
    transfer->task = transfer->session->downloadTaskWithRequest(request);
    // Must come before resume: an event for a task that is not yet current would be dropped.
    setCurrent(transfer);
    transfer->task->resume();
}

void SessionDownload::cancelTask() {
    std::shared_ptr<Transfer> transfer;
    {
        const std::lock_guard lock(mutex_);
        // Taken out under the lock but cancelled after it is released, since the delegate methods
        // lock the same mutex. With current_ empty, the completion event finds no transfer and
        // calls no block.
        transfer = std::move(current_);
    }
    if (!transfer) return;
    // Nothing resumes a stopped transfer: its partial body goes with it.
    transfer->task->cancel();
}

std::shared_ptr<SessionDownload::Transfer> SessionDownload::heldTransfer(const fnd::BackgroundDownloadTask& task) const {
    const std::lock_guard lock(mutex_);
    // Compares the task's identity, so late events of an earlier task do not reach the blocks of a
    // newer transfer.
    return current_ && current_->task.get() == &task ? current_ : nullptr;
}

void SessionDownload::setCurrent(std::shared_ptr<Transfer> transfer) {
    const std::lock_guard lock(mutex_);
    current_ = std::move(transfer);
}

void SessionDownload::urlSessionDownloadTaskDidWriteData(fnd::BackgroundDownloadSession&,
                                                         fnd::BackgroundDownloadTask& task, std::int64_t,
                                                         std::int64_t totalBytesWritten,
                                                         std::int64_t totalBytesExpectedToWrite) {
    if (totalBytesExpectedToWrite <= 0) return;  // no fraction without a known total
    const float progress = fractionOf(totalBytesWritten, totalBytesExpectedToWrite);
    // The captured task stays alive until the block runs, so its address cannot be reused by a
    // newer task and match by mistake.
    fnd::RunLoop::main().post([weak = weak_from_this(), task = task.shared_from_this(), progress] {
        const auto self = weak.lock();
        const auto transfer = self ? self->heldTransfer(*task) : nullptr;
        if (transfer && transfer->progress) transfer->progress(progress);
    });
}

void SessionDownload::urlSessionDownloadTaskDidFinishDownloadingToURL(fnd::BackgroundDownloadSession&,
                                                                      fnd::BackgroundDownloadTask& task,
                                                                      const std::filesystem::path& location) {
    // The file lives only during this message: it is stored here, on the delegate queue.
    const auto transfer = heldTransfer(task);
    if (!transfer) return;
    // Only noted here; the completion event reads the flag and turns an otherwise successful
    // transfer into a failure.
    if (!storeDownloadedFile(location, transfer->target)) transfer->storeFailed = true;
}

void SessionDownload::urlSessionTaskDidCompleteWithError(fnd::BackgroundDownloadSession&,
                                                         fnd::BackgroundDownloadTask& task,
                                                         const std::optional<fnd::Error>& error) {
    fnd::RunLoop::main().post([weak = weak_from_this(), task = task.shared_from_this(), error] {
        const auto self = weak.lock();
        const auto transfer = self ? self->heldTransfer(*task) : nullptr;
        if (!transfer) return;
        // Cleared before any block runs, so that finish can start the next download without being
        // turned away as busy.
        self->setCurrent(nullptr);
        const auto expected = task->countOfBytesExpectedToReceive();
        if (transfer->progress && expected > 0) transfer->progress(fractionOf(task->countOfBytesReceived(), expected));
        // A cancelled transfer ends without calling finish, although the progress block above may
        // still have run once more.
        if (error && isCancelledDownloadError(*error)) return;
        if (!transfer->finish) return;
        if (error) return transfer->finish(false, error);
        if (transfer->storeFailed) {
            return transfer->finish(false, fnd::makeUrlError(fnd::kUrlErrorCannotWriteToFile,
                                                             task->originalRequest().url.absoluteString()));
        }
        transfer->finish(true, std::nullopt);
    });
}

void SessionDownload::urlSessionDidFinishEventsForBackgroundURLSession(fnd::BackgroundDownloadSession&) {
    fnd::RunLoop::main().post([] {
        const auto delegate = ApplicationShell::current();
        if (!delegate) return;
        const auto handler = delegate->backgroundSessionCompletionHandler();
        // Cleared before the call, so that the handler runs once and one it sets itself is not
        // wiped.
        delegate->setBackgroundSessionCompletionHandler(nullptr);
        if (handler) handler();
    });
}

void SessionDownload::resetForTesting() {
    // The task is not cancelled; its later events find no held transfer and are dropped.
    setCurrent(nullptr);
    requestTimeout = 60.0;
}
