#pragma once

#include <memory>
#include <optional>
#include <string>

namespace fnd {
class FileDownload;
class UrlTaskGroup;
}

class SegmentDownloader;

// The listener of one segment (the video's downloader); every message is optional.
class SegmentDownloadDelegate {
public:
    enum class Op { SegmentDownloadFinished, SegmentDownloadFailed, SegmentDownloadPartProgress };
    virtual ~SegmentDownloadDelegate() = default;
    virtual bool responds(Op op) const {
        (void)op;
        return true;
    }
    virtual void segmentDownloadFinished(SegmentDownloader& segment) { (void)segment; }
    virtual void segmentDownloadFailed(SegmentDownloader& segment) { (void)segment; }
    virtual void segmentDownloadPartProgress(SegmentDownloader& segment) { (void)segment; }
};

// Fetches one segment of an HLS video into Documents/videos/<folder>/<name>, through the
// temporary file <name>"_etc", which a later start continues. Main loop.
class SegmentDownloader : public std::enable_shared_from_this<SegmentDownloader> {
public:
    static constexpr int kTimeoutRetries = 2;
    static constexpr int kRunning = 0;
    static constexpr int kStopped = 1;

    // Makes the folder when it is missing.
    static std::shared_ptr<SegmentDownloader> initWithUrl(const std::string& url, const std::string& filePath,
                                                          const std::string& fileName);
    // The same for one of many segments of a video: `folder` is Documents/videos/<filePath>,
    // which the caller has made.
    static std::shared_ptr<SegmentDownloader> inFolder(const std::string& folder, const std::string& url,
                                                       const std::string& filePath, const std::string& fileName);
    // With a `group`, the request waits its turn among the group's requests.
    void start(std::shared_ptr<fnd::UrlTaskGroup> group = nullptr);
    // Ends the request without a report.
    void stop();

    float progress = 0;
    int status = kStopped;
    std::string filePath;
    std::string fileName;
    std::string tmpFileName;
    std::string downloadUrl;
    std::weak_ptr<SegmentDownloadDelegate> delegate;
    std::shared_ptr<fnd::FileDownload> request;
    // The code of the last failure (0 when none).
    long failureCode = 0;

private:
    SegmentDownloader() = default;
};

// The Documents/videos folder.
std::string videosFolder();
// Documents/videos/<name> when the name is a plain file name (not empty, not "." or "..", no
// separator), so that removing it touches one item strictly below the folder; none otherwise.
std::optional<std::string> pathInVideosFolder(const std::string& name);
