/*
 * Takes a picture load from URL text to a delivered image, moving between the main loop and the
 * global work queue. A load is one ImageLoadOperation, kept in its manager's running_ list until
 * finish() or cancel() takes it out. Decoding, the transform and the disk write after a download
 * run in the background and then post back; cancelled_ and running_ are handled on the main loop,
 * so a cancelled load stops at its next step there. Success and failure both go through finish(),
 * which also decides whether the operation is over.
 */
#include "platform/ui/imageloader/ImageManager.h"

#include "platform/ui/imageloader/WebImage.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlResponse.h"

#include <algorithm>

namespace ui {

namespace {

// Returned by reference so that shared() can fill the slot and resetForTesting() can empty it.
std::shared_ptr<ImageManager>& sharedSlot() {
    static std::shared_ptr<ImageManager> manager;
    return manager;
}

fnd::Error loaderError(long code, std::string description, const std::string& url) {
    fnd::Error error{kImageLoaderErrorDomain, code, std::move(description), fnd::Json::object()};
    error.userInfo["NSErrorFailingURLStringKey"] = url;
    return error;
}

}  // namespace

void ImageLoadOperation::cancel() {
    if (cancelled_) return;
    // Set before anything is released, so steps already queued for this load see it and do
    // nothing.
    cancelled_ = true;
    progress_ = nullptr;
    completion_ = nullptr;
    if (download_) download_->cancel();
    download_.reset();
    // Must stay last: the running list may hold the last reference to this operation, which would
    // then be destroyed here.
    if (const auto manager = manager_.lock()) manager->forget(this);
}

ImageManager::ImageManager(std::filesystem::path folder) : cache_(std::make_unique<ImageCache>(std::move(folder))) {}

std::shared_ptr<ImageManager> ImageManager::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = create("default.images");
    return slot;
}

std::shared_ptr<ImageManager> ImageManager::create(const std::string& cacheFolderName) {
    // The constructor is private, so make_shared cannot be used; shared ownership is still
    // required, because the loads call shared_from_this().
    return std::shared_ptr<ImageManager>(new ImageManager(fnd::AppFolders::caches() / cacheFolderName));
}

void ImageManager::resetForTesting() {
    // The views' loads go first, since their table holds operations of its own; the shared manager
    // is dropped only after its loads are cancelled.
    resetWebImageForTesting();
    if (auto& slot = sharedSlot()) slot->cancelAll();
    sharedSlot().reset();
    ImageDownloader::shared().resetForTesting();
}

std::shared_ptr<ImageLoadOperation> ImageManager::loadImage(const std::string& url, ImageLoadOptions options,
                                                            ImageLoadProgress progress,
                                                            ImageLoadCompletion completion) {
    auto op = std::make_shared<ImageLoadOperation>();
    op->url_ = url;
    op->options_ = options;
    op->progress_ = std::move(progress);
    op->completion_ = std::move(completion);
    op->manager_ = weak_from_this();
    running_.push_back(op);
    if (url.empty() || !fnd::Url::parse(url)) {
        auto error = loaderError(kImageLoaderErrorBadUrl, "unsupported URL", url);
        // Posted rather than called, so the caller holds the operation before the failure arrives
        // and can still cancel it.
        fnd::RunLoop::main().post([self = shared_from_this(), op, error] { self->fail(op, error); });
        return op;
    }
    const bool refresh = (options & ImageLoadOption::RefreshCached) != 0;
    if (const auto image = cache_->memoryImage(url)) {
        // The completion runs before loadImage() returns. With RefreshCached this delivery is not
        // the last one, so the operation keeps its callbacks for the download.
        finish(op, ImageLoadResult{*image, std::nullopt, ImageCacheType::memory, true, url}, !refresh);
        // The completion just run may have cancelled this load, for example through cancelAll().
        if (refresh && !op->cancelled_) download(op);
        return op;
    }
    loadFromDisk(op, refresh);
    return op;
}

void ImageManager::loadFromDisk(const std::shared_ptr<ImageLoadOperation>& op, bool andThenDownload) {
    auto self = shared_from_this();
    // The job holds the manager and the operation, so both outlive the read; cancelling does not
    // stop the read, only what follows it.
    fnd::WorkQueue::global().async([self, op, andThenDownload] {
        gfx::Image image;
        if (const auto data = self->cache_->diskData(op->url_)) image = gfx::Image::decode(*data);
        fnd::RunLoop::main().post([self, op, image, andThenDownload] {
            if (op->cancelled_) return;
            if (!image.isNull()) {
                self->cache_->storeInMemory(op->url_, image);
                self->finish(op, ImageLoadResult{image, std::nullopt, ImageCacheType::disk, true, op->url_},
                             !andThenDownload);
                // A plain disk hit ends here. With RefreshCached the load goes on, so the
                // completion sees first a result of type disk and then one of type none, which may
                // be an error.
                if (!andThenDownload || op->cancelled_) return;
            }
            self->download(op);
        });
    });
}

void ImageManager::download(const std::shared_ptr<ImageLoadOperation>& op) {
    std::weak_ptr<ImageManager> weakSelf = weak_from_this();
    // The running list owns the operation; the download refers to it weakly, since the
    // operation holds the download (a cycle would outlive a download that never ends).
    std::weak_ptr<ImageLoadOperation> weakOp = op;
    op->download_ = ImageDownloader::shared().download(
        op->url_, op->options_,
        [weakOp](std::int64_t received, std::int64_t expected) {
            const auto op = weakOp.lock();
            if (op && !op->cancelled_ && op->progress_) op->progress_(received, expected);
        },
        [weakSelf, weakOp](const std::string& data, int status, const std::optional<fnd::Error>& error) {
            const auto self = weakSelf.lock();
            const auto op = weakOp.lock();
            if (!self || !op || op->cancelled_) return;
            // The transfer is over, so a cancel() during decoding has no download left to stop.
            op->download_.reset();
            // A transport error wins over the status. Without one, a status of 404 fails with code
            // 404, while anything below 400 goes on to decoding.
            if (error) return self->fail(op, *error);
            if (status >= 400) {
                return self->fail(op, loaderError(status, fnd::UrlResponse::localizedStringForStatusCode(status),
                                                  op->url_));
            }
            self->decodeDownload(op, data);
        });
}

void ImageManager::decodeDownload(const std::shared_ptr<ImageLoadOperation>& op, std::string data) {
    auto self = shared_from_this();
    // The transform is copied here, so a later setTransform() does not affect a picture already
    // being decoded.
    fnd::WorkQueue::global().async([self, op, data = std::move(data), transform = transform_] {
        gfx::Image image = gfx::Image::decode(data);
        if (image.isNull()) {
            auto error = loaderError(kImageLoaderErrorUndecodable, "the data is not a picture", op->url_);
            fnd::RunLoop::main().post([self, op, error] { self->fail(op, error); });
            return;
        }
        if (transform) {
            const gfx::Image transformed = transform(image, op->url_);
            // A transform that returns a null image leaves the downloaded picture as it is; the
            // disk copy is still written as PNG.
            if (!transformed.isNull()) image = transformed;
            const gfx::Bytes png = image.pngData();
            self->cache_->storeOnDisk(op->url_, std::string(png.begin(), png.end()));
        } else {
            // Without a transform the received bytes are stored as they came, which avoids
            // encoding the picture again.
            self->cache_->storeOnDisk(op->url_, data);
        }
        fnd::RunLoop::main().post([self, op, image] {
            // Checked only after the disk write: a load cancelled during decoding still leaves its
            // file on disk, but does not reach memory or the completion.
            if (op->cancelled_) return;
            self->cache_->storeInMemory(op->url_, image);
            self->finish(op, ImageLoadResult{image, std::nullopt, ImageCacheType::none, true, op->url_});
        });
    });
}

// Delivers a result. When `last` is set, the operation leaves running_ and loses its callbacks
// before the completion runs, so the completion sees a load that is already over.
void ImageManager::finish(const std::shared_ptr<ImageLoadOperation>& op, ImageLoadResult result, bool last) {
    if (op->cancelled_) return;
    result.url = op->url_;
    // Copied because the member is cleared below, or by a cancel() from inside the completion,
    // while the function is still running.
    ImageLoadCompletion completion = op->completion_;
    if (last) {
        op->completion_ = nullptr;
        op->progress_ = nullptr;
        forget(op.get());
    }
    if (completion) completion(result);
}

void ImageManager::fail(const std::shared_ptr<ImageLoadOperation>& op, fnd::Error error) {
    // Relies on the default last = true: a failure ends the load, even when a cached picture was
    // delivered before it.
    finish(op, ImageLoadResult{gfx::Image(), std::move(error), ImageCacheType::none, true, op->url_});
}

void ImageManager::forget(const ImageLoadOperation* op) {
    std::erase_if(running_, [op](const auto& item) { return item.get() == op; });
}

void ImageManager::prefetch(const std::vector<std::string>& urls) {
    // The returned operations can be dropped because running_ keeps them; the null completion is
    // skipped in finish(), and the caches are filled all the same.
    for (const auto& url : urls) loadImage(url, ImageLoadOption::LowPriority, nullptr, nullptr);
}

void ImageManager::cancelAll() {
    // Works on a copy, since each cancel() calls forget(), which erases from running_ and would
    // upset the loop.
    const auto running = running_;
    for (const auto& op : running) op->cancel();
    running_.clear();
}

void ImageManager::storeImage(const gfx::Image& image, const std::string& url, bool toDisk) {
    if (image.isNull() || url.empty()) return;
    cache_->storeInMemory(url, image);
    if (!toDisk) return;
    // The PNG is encoded on the calling thread, so a large picture holds up the caller.
    const gfx::Bytes png = image.pngData();
    cache_->storeOnDisk(url, std::string(png.begin(), png.end()));
}

void ImageManager::removeImage(const std::string& url) {
    cache_->removeFromMemory(url);
    cache_->removeFromDisk(url);
}

}  // namespace ui
