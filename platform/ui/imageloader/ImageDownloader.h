#pragma once

#include "platform/foundation/Error.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/ui/imageloader/ImageLoadTypes.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class UrlTask;
}  // namespace fnd

namespace ui {

// The download queue that image managers share: at most maxConcurrentDownloads transfers run
// at once; the others wait in order, low-priority ones behind all normal ones. Transfers go
// through fnd URL loading (cookies, redirects, certificate checks). A body longer than
// maximumBodyBytes (gfx::kMostDownloadedPictureBytes unless set), announced or not, is not
// read to its end: the download fails with -1103.
// Main thread only; the callbacks run on the main loop.
class ImageDownloader {
public:
    // Bytes so far and the expected length (-1 when unknown).
    using Progress = std::function<void(std::int64_t received, std::int64_t expected)>;
    // The body, the HTTP status (0 without a response) and the transport error, if any.
    using Completion = std::function<void(const std::string& data, int status, const std::optional<fnd::Error>&)>;

    // A queued or running download. cancel() drops it without calling its completion.
    class Token {
    public:
        void cancel();
        bool isCancelled() const { return cancelled_; }

    private:
        friend class ImageDownloader;
        std::string url_;
        Progress progress_;
        Completion completion_;
        std::shared_ptr<fnd::UrlTask> task_;
        bool lowPriority_ = false;
        bool outsideContent_ = false;
        bool cancelled_ = false;
        bool started_ = false;
    };

    static ImageDownloader& shared();

    // Of the options, LowPriority and OutsideContent apply.
    std::shared_ptr<Token> download(const std::string& url, ImageLoadOptions options, Progress progress,
                                    Completion completion);

    int maxConcurrentDownloads() const { return maxConcurrent_; }
    void setMaxConcurrentDownloads(int count);
    // Seconds without progress before a download fails with -1001.
    double downloadTimeout() const { return timeout_; }
    void setDownloadTimeout(double seconds) { timeout_ = seconds; }
    std::size_t maximumBodyBytes() const { return maximumBodyBytes_; }
    void setMaximumBodyBytes(std::size_t bytes) { maximumBodyBytes_ = bytes; }
    std::size_t runningCount() const { return running_.size(); }
    std::size_t queuedCount() const { return queue_.size(); }

    void resetForTesting();

private:
    void startNext();
    void start(const std::shared_ptr<Token>& token);
    void finished(const std::shared_ptr<Token>& token);

    std::deque<std::shared_ptr<Token>> queue_;
    // The downloader owns its running downloads; their tasks refer back to them weakly, so a
    // download whose task never ends (its transfers torn down) holds nothing alive.
    std::vector<std::shared_ptr<Token>> running_;
    int maxConcurrent_ = 6;
    double timeout_ = 15;
    std::size_t maximumBodyBytes_ = gfx::kMostDownloadedPictureBytes;
};

}  // namespace ui
