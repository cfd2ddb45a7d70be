/*
 * Downloads one video segment through a temporary file to its final name and reports progress and
 * outcome to a weakly held delegate. The factories only fill in address and paths; start builds
 * the request, whose callbacks act only while status is kRunning. After a success the status stays
 * kRunning; only stop, which the failure path also calls, sets kStopped.
 */
#include "video/SegmentDownloader.h"

#include "core/AppNamedAddresses.h"

#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/net/FileDownload.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/text/PercentEncoding.h"

#include <algorithm>
#include <filesystem>

std::string videosFolder() { return (fnd::AppFolders::documents() / "videos").string(); }

std::optional<std::string> pathInVideosFolder(const std::string& name) {
    // The explicit length 3 keeps the NUL in the set; without it the string would end after the
    // backslash. So "a/b" gives none, while "a.mp4" gives a path directly inside the folder.
    const std::string separators("/\\\0", 3);
    if (name.empty() || name == "." || name == ".." || name.find_first_of(separators) != std::string::npos) {
        return std::nullopt;
    }
    return videosFolder() + "/" + name;
}

std::shared_ptr<SegmentDownloader> SegmentDownloader::initWithUrl(const std::string& url, const std::string& filePath,
                                                                  const std::string& fileName) {
    const auto folder = std::filesystem::path(videosFolder()) / filePath;
    fnd::FileSystem::createDirectory(folder);
    return inFolder(folder.string(), url, filePath, fileName);
}

std::shared_ptr<SegmentDownloader> SegmentDownloader::inFolder(const std::string& folder, const std::string& url,
                                                               const std::string& filePath, const std::string& fileName) {
    std::shared_ptr<SegmentDownloader> segment(new SegmentDownloader());
    segment->downloadUrl = url;
    segment->filePath = filePath;
    segment->fileName = fileName;
    // For "3.ts" this is "3.ts_etc". start takes the destination folder back from this path, so it
    // must keep its folder part.
    segment->tmpFileName = (std::filesystem::path(folder) / (fileName + "_etc")).string();
    return segment;
}

void SegmentDownloader::start(std::shared_ptr<fnd::UrlTaskGroup> group) {
    // Beside the temporary file, in the folder the segment was made for.
    const auto destination = std::filesystem::path(tmpFileName).parent_path() / fileName;
    // Only what a URL cannot hold is escaped; escapes already in the address stay as they are.
    const auto url = fnd::Url::parse(fnd::percentEscapeUrl(downloadUrl));
    // Set before the request starts, because both callbacks ignore a segment that is not running.
    status = kRunning;
    failureCode = 0;
    // The segment owns the request, so a strong pointer in the request's callbacks would make a
    // cycle.
    const std::weak_ptr<SegmentDownloader> weak = weak_from_this();
    fnd::UrlRequest segmentRequest(url.value_or(fnd::Url()));
    // A segment's address is the playlist's choice: outside content unless the app names it.
    segmentRequest.allowsLocalNetwork = url && isAddressTheAppNames(*url);
    request = fnd::FileDownload::start(
        segmentRequest, tmpFileName, destination,
        [weak](std::int64_t written, std::int64_t expected) {
            const auto self = weak.lock();
            // Without a known total there is no fraction, and the check keeps zero out of the
            // division; 250 of 1000 bytes gives 0.25.
            if (!self || self->status != kRunning || expected <= 0) return;
            self->progress = std::clamp(static_cast<float>(written) / static_cast<float>(expected), 0.0f, 1.0f);
            const auto d = self->delegate.lock();
            if (d && d->responds(SegmentDownloadDelegate::Op::SegmentDownloadPartProgress)) {
                d->segmentDownloadPartProgress(*self);
            }
        },
        [weak](const fnd::UrlResponse&, const std::optional<fnd::Error>& error) {
            const auto self = weak.lock();
            if (!self || self->status != kRunning) return;  // stopped: no report
            // Released before the delegate hears of the end, so that a start made from inside the
            // report keeps its new request.
            self->request.reset();
            const auto d = self->delegate.lock();
            if (!error) {
                self->progress = 1;
                if (d && d->responds(SegmentDownloadDelegate::Op::SegmentDownloadFinished)) {
                    d->segmentDownloadFinished(*self);
                }
                return;
            }
            // Stored before the report so that the delegate can read it. The request is already
            // released here, so stop only changes the status.
            self->failureCode = error->code;
            self->stop();
            if (d && d->responds(SegmentDownloadDelegate::Op::SegmentDownloadFailed)) d->segmentDownloadFailed(*self);
        },
        kTimeoutRetries, std::move(group));
}

void SegmentDownloader::stop() {
    if (request && status == kRunning) {
        // Changed before the cancel, so that a callback arriving during or after it finds the
        // segment stopped and reports nothing.
        status = kStopped;
        request->cancel();
    }
    status = kStopped;
    request.reset();
}
