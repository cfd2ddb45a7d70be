#pragma once

#include "platform/ui/imageloader/ImageCache.h"
#include "platform/ui/imageloader/ImageDownloader.h"
#include "platform/ui/imageloader/ImageLoadTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class ImageManager;

// A running load of an image manager; cancel() stops it and its completion never runs.
class ImageLoadOperation {
public:
    void cancel();
    bool isCancelled() const { return cancelled_; }
    const std::string& url() const { return url_; }

private:
    friend class ImageManager;
    std::string url_;
    ImageLoadOptions options_ = ImageLoadOption::None;
    ImageLoadProgress progress_;
    ImageLoadCompletion completion_;
    std::shared_ptr<ImageDownloader::Token> download_;
    std::weak_ptr<ImageManager> manager_;
    bool cancelled_ = false;
};

// Loads pictures by URL through a memory cache, a disk cache and the shared download queue.
//
// Order of a load: the memory cache (delivered at once, on the calling turn of the main loop);
// else the disk cache (read and decoded in the background); else a download, decoded in the
// background (PNG, JPEG, GIF and WebP, animated ones with all frames), passed through the
// manager's transform, then written to the disk cache (the original bytes, or PNG bytes of
// the transformed picture) and kept in memory. Results, progress included, are delivered on
// the main loop. Failures: a missing or invalid URL, a transport error (its URL-loading code),
// an HTTP status of 400 or more (the status as code), undecodable data
// (kImageLoaderErrorUndecodable); the caches keep nothing then. Main thread only.
class ImageManager : public std::enable_shared_from_this<ImageManager> {
public:
    // The default manager: its cache folder "default.images" in Library/Caches.
    static std::shared_ptr<ImageManager> shared();
    // A manager whose cache lives in Library/Caches/<cacheFolderName>; it downloads through the
    // shared queue.
    static std::shared_ptr<ImageManager> create(const std::string& cacheFolderName);

    // Applied to every downloaded picture before caching; unset: none.
    void setTransform(ImageTransform transform) { transform_ = std::move(transform); }
    bool hasTransform() const { return static_cast<bool>(transform_); }

    std::shared_ptr<ImageLoadOperation> loadImage(const std::string& url, ImageLoadOptions options,
                                                  ImageLoadProgress progress, ImageLoadCompletion completion);
    // Loads each URL into the caches at low priority, without delivering anything.
    void prefetch(const std::vector<std::string>& urls);
    // Cancels every running load of this manager (their completions never run).
    void cancelAll();

    ImageCache& cache() { return *cache_; }
    // Conveniences on the cache, keyed by the URL text.
    std::optional<gfx::Image> imageFromMemoryCache(const std::string& url) { return cache_->memoryImage(url); }
    bool diskImageExists(const std::string& url) const { return cache_->diskImageExists(url); }
    // Stores a picture under a URL (PNG bytes on disk unless toDisk is false).
    void storeImage(const gfx::Image& image, const std::string& url, bool toDisk = true);
    void removeImage(const std::string& url);
    void clearMemory() { cache_->clearMemory(); }
    void clearDisk() { cache_->clearDisk(); }
    std::uint64_t diskSize() const { return cache_->diskSize(); }

    // Drops the shared manager, the views' loads and the download queue's waiting work.
    static void resetForTesting();

private:
    friend class ImageLoadOperation;
    explicit ImageManager(std::filesystem::path folder);
    void loadFromDisk(const std::shared_ptr<ImageLoadOperation>& op, bool andThenDownload);
    void download(const std::shared_ptr<ImageLoadOperation>& op);
    void decodeDownload(const std::shared_ptr<ImageLoadOperation>& op, std::string data);
    void finish(const std::shared_ptr<ImageLoadOperation>& op, ImageLoadResult result, bool last = true);
    void fail(const std::shared_ptr<ImageLoadOperation>& op, fnd::Error error);
    void forget(const ImageLoadOperation* op);

    std::unique_ptr<ImageCache> cache_;
    ImageTransform transform_;
    std::vector<std::shared_ptr<ImageLoadOperation>> running_;
};

}  // namespace ui
