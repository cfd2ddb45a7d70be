/*
 * Runs picture downloads with a limit on how many are under way. download() puts a token in
 * `queue_`, startNext() moves tokens to `running_` while there is room, start() creates the
 * network task, and finished() frees the place and calls startNext() again. Each started token
 * must reach finished() once, even when cancelled or given a bad address, or its place stays
 * taken. The lists are used without a lock, so calls must not overlap between threads.
 */
#include "platform/ui/imageloader/ImageDownloader.h"

#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/UrlSession.h"

#include <algorithm>

namespace ui {

// The handlers are dropped before the task is cancelled, so the caller hears nothing more. A
// waiting token stays in the queue until startNext() skips it; a running one keeps its place until
// its task ends.
void ImageDownloader::Token::cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    progress_ = nullptr;
    completion_ = nullptr;
    if (task_) task_->cancel();
}

ImageDownloader& ImageDownloader::shared() {
    static ImageDownloader downloader;
    return downloader;
}

std::shared_ptr<ImageDownloader::Token> ImageDownloader::download(const std::string& url, ImageLoadOptions options,
                                                                  Progress progress, Completion completion) {
    const bool lowPriority = (options & ImageLoadOption::LowPriority) != 0;
    auto token = std::make_shared<Token>();
    token->url_ = url;
    token->progress_ = std::move(progress);
    token->completion_ = std::move(completion);
    token->lowPriority_ = lowPriority;
    token->outsideContent_ = (options & ImageLoadOption::OutsideContent) != 0;
    if (lowPriority) {
        queue_.push_back(token);
    } else {
        const auto firstLow = std::find_if(queue_.begin(), queue_.end(), [](const auto& t) { return t->lowPriority_; });
        // Goes behind the waiting normal tokens and ahead of the low ones: adding N2 to N1, L1
        // gives N1, N2, L1. With no low token waiting this is the end of the queue.
        queue_.insert(firstLow, token);
    }
    startNext();
    return token;
}

void ImageDownloader::setMaxConcurrentDownloads(int count) {
    // At least one, or nothing would ever start. Raising the limit starts waiting downloads at
    // once; lowering it leaves the running ones alone.
    maxConcurrent_ = std::max(1, count);
    startNext();
}

void ImageDownloader::startNext() {
    while (running_.size() < std::size_t(maxConcurrent_) && !queue_.empty()) {
        // A copy, since pop_front() destroys the queue's own pointer.
        auto token = queue_.front();
        queue_.pop_front();
        if (token->cancelled_) continue;
        start(token);
    }
}

void ImageDownloader::start(const std::shared_ptr<Token>& token) {
    const auto url = fnd::Url::parse(token->url_);
    // Counted as running before the address is checked, so a bad one also holds a place until its
    // posted failure runs.
    running_.push_back(token);
    token->started_ = true;
    if (!url || !url->isHttp()) {
        // Not loadable: fail on the next turn of the loop, like a transport error.
        fnd::RunLoop::main().post([this, token] {
            if (!token->cancelled_ && token->completion_) {
                token->completion_("", 0, fnd::makeUrlError(fnd::kUrlErrorUnsupportedUrl, token->url_));
            }
            finished(token);
        });
        return;
    }
    fnd::UrlRequest request(*url, fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData, timeout_);
    request.setValue("image/webp,image/*;q=0.8", "Accept");
    request.allowsLocalNetwork = !token->outsideContent_;
    // The token owns the task and the task is given these handlers, so a strong capture could keep
    // both alive; meanwhile `running_` holds the token.
    std::weak_ptr<Token> weak = token;
    token->task_ = fnd::UrlSession::dataTask(
        std::move(request), [this, weak](const fnd::UrlResponse& response, const std::string& data,
                                         const std::optional<fnd::Error>& error) {
            // The task ends exactly once (cancelling ends it too), so the download always leaves
            // the running ones; a token already dropped by a reset is simply gone.
            const auto token = weak.lock();
            if (!token) return;
            // Runs while the token still holds its place, so a download requested from the handler
            // may have to wait until finished() makes room.
            if (!token->cancelled_ && token->completion_) token->completion_(data, response.statusCode, error);
            finished(token);
        });
    token->task_->setDownloadProgressHandler([weak](std::int64_t done, std::int64_t expected) {
        const auto strong = weak.lock();
        if (strong && !strong->cancelled_ && strong->progress_) strong->progress_(done, expected);
    });
    // The handlers and the size limit are set before resume(), so they apply from the first byte.
    token->task_->setMaximumBodyBytes(maximumBodyBytes_);
    token->task_->resume();
}

// Releases the handlers and what they captured even if the caller keeps the token.
void ImageDownloader::finished(const std::shared_ptr<Token>& token) {
    token->task_.reset();
    token->progress_ = nullptr;
    token->completion_ = nullptr;
    const auto running = std::find(running_.begin(), running_.end(), token);
    // The token may already be gone from the list, as after a reset.
    if (running != running_.end()) running_.erase(running);
    startNext();
}

void ImageDownloader::resetForTesting() {
    // Clearing the lists alone would not stop a download whose token a caller still holds.
    for (const auto& token : queue_) token->cancel();
    for (const auto& token : running_) token->cancel();
    queue_.clear();
    running_.clear();
    maxConcurrent_ = 6;
    timeout_ = 15;
    maximumBodyBytes_ = gfx::kMostDownloadedPictureBytes;
}

}  // namespace ui
