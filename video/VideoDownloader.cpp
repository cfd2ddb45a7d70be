#include "video/VideoDownloader.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/StoredFile.h"
#include "platform/foundation/net/UrlTaskGroup.h"
#include "video/M3U8Playlist.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_set>

std::string localPlaylistText(const M3U8Playlist& playlist) {
    double longest = 0;
    for (const auto& segment : playlist.segments) longest = std::max(longest, segment.exactDuration);
    const auto target = std::max(30LL, static_cast<long long>(std::ceil(longest)));
    std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:" + std::to_string(target) +
                       "\n#EXT-X-VERSION:2\n#EXT-X-DISCONTINUITY\n";
    for (std::size_t i = 0; i < playlist.segments.size(); ++i) {
        text += "#EXTINF:" + std::to_string(playlist.segments[i].duration) + ",\n";
        text += "id" + std::to_string(i) + "\n";
    }
    return text + "#EXT-X-ENDLIST";
}

namespace {

// The names of what the folder holds (files, folders, links to existing ones).
std::unordered_set<std::string> namesIn(const std::filesystem::path& folder) {
    std::unordered_set<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->exists(ignored)) names.insert(it->path().filename().string());
    }
    return names;
}

// The folder keeps the addresses its segments came from, one a line (without query or
// fragment, which may carry a token that changes between readings of the same playlist).
constexpr const char* kSegmentListName = "segments.list";
// One line a segment: far more than any playlist of the answer's size cap holds.
constexpr std::size_t kMaximumSegmentListBytes = 16u << 20;
constexpr const char* kLocalPlaylistName = "movie.m3u8";

std::string segmentListText(const M3U8Playlist& playlist) {
    std::string text;
    for (const auto& segment : playlist.segments) {
        text += segment.locationUrl.substr(0, segment.locationUrl.find_first_of("?#")) + "\n";
    }
    return text;
}

bool isSegmentFileName(const std::string& name) {
    if (name.size() < 3 || name.rfind("id", 0) != 0) return false;
    const auto digits = name.ends_with("_etc") ? name.substr(2, name.size() - 6) : name.substr(2);
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Segments of another list (another resolution chosen since they were fetched) are removed,
// so that a finished video never mixes the two; true when the folder must then record the
// current list. A folder without a list keeps what it holds (a damaged list is set aside first);
// a list that cannot be opened now is neither judged nor written over.
bool removeSegmentsOfAnotherList(const std::filesystem::path& folder, const std::unordered_set<std::string>& onDisk,
                                 const std::string& listText) {
    const auto stored = fnd::readStoredFile(folder / kSegmentListName, fnd::textFormat(kMaximumSegmentListBytes));
    if (!stored.mayBeWritten()) return false;
    if (!stored.wasRead()) return true;
    if (stored.value.get_ref<const std::string&>() == listText) return false;
    for (const auto& name : onDisk) {
        std::error_code ignored;
        if (isSegmentFileName(name)) std::filesystem::remove(folder / name, ignored);
    }
    return true;
}

}  // namespace

std::shared_ptr<VideoDownloader> VideoDownloader::initWithM3U8List(std::shared_ptr<M3U8Playlist> playlist) {
    std::shared_ptr<VideoDownloader> downloader(new VideoDownloader());
    downloader->playlist = std::move(playlist);
    return downloader;
}

void VideoDownloader::report(VideoDownloadDelegate::Op op) {
    const auto d = delegate.lock();
    if (!d || !d->responds(op)) return;
    switch (op) {
        case VideoDownloadDelegate::Op::VideoDownloaderFinished: return d->videoDownloaderFinished(*this);
        case VideoDownloadDelegate::Op::VideoDownloaderFailed: return d->videoDownloaderFailed(*this);
        case VideoDownloadDelegate::Op::VideoDownloaderProgress: return d->videoDownloaderProgress(*this);
    }
}

void VideoDownloader::startDownloadVideo() {
    if (!playlist) return;
    // The folder's record of the list is written once the requests are under way (it is synced
    // to disk, which takes a while), still before any of them can finish: segments land on
    // this loop, after this call.
    std::optional<std::string> listToWrite;
    const auto folder = std::filesystem::path(videosFolder()) / playlist->uuid;
    if (!listMade_) {
        listMade_ = true;
        // One reading of the folder rather than a look-up per segment: a video has hundreds.
        const std::string listText = segmentListText(*playlist);
        if (removeSegmentsOfAnotherList(folder, namesIn(folder), listText)) listToWrite = listText;
        const auto onDisk = namesIn(folder);
        const auto folderName = folder.string();
        for (std::int64_t i = 0; i < playlist->length; ++i) {
            const auto name = "id" + std::to_string(i);
            if (onDisk.contains(name)) continue;
            auto segment = SegmentDownloader::inFolder(folderName, playlist->segments[static_cast<std::size_t>(i)].locationUrl,
                                                       playlist->uuid, name);
            segment->delegate = weak_from_this();
            downloadArray.push_back(std::move(segment));
        }
        if (!downloadArray.empty() || listToWrite) fnd::FileSystem::createDirectory(folder);
    }
    allPartCount = static_cast<std::int32_t>(playlist->length);
    partMainProgress = allPartCount > 0 ? static_cast<float>(allPartCount - static_cast<std::int32_t>(downloadArray.size())) /
                                              static_cast<float>(allPartCount)
                                        : 0;
    report(VideoDownloadDelegate::Op::VideoDownloaderProgress);
    bDownloading = true;
    if (downloadArray.empty()) {
        if (listToWrite) fnd::AtomicFile::write(folder / kSegmentListName, *listToWrite);
        // Everything is on disk already: the video is done.
        fnd::RunLoop::main().post(weak_from_this(), [](VideoDownloader& self) {
            if (!self.bDownloading || !self.downloadArray.empty()) return;
            self.totalprogress = 1;
            self.report(VideoDownloadDelegate::Op::VideoDownloaderFinished);
        });
        return;
    }
    // Every missing segment is handed over at once, in playlist order; the group runs
    // kParallelSegments of them at a time.
    segmentRequests_ = std::make_shared<fnd::UrlTaskGroup>(kParallelSegments);
    for (const auto& segment : downloadArray) {
        if (segment->status != SegmentDownloader::kRunning) segment->start(segmentRequests_);
    }
    if (listToWrite) fnd::AtomicFile::write(folder / kSegmentListName, *listToWrite);
    // The local playlist depends on the list alone: written (and synced) now, while the
    // segments arrive, it is not on the way between the last segment and the finished record.
    if (!localPlaylistWritten_) localPlaylistWritten_ = writeLocalPlaylist(folder / kLocalPlaylistName);
}

void VideoDownloader::stopDownloadVideo() {
    if (!bDownloading) return;
    bDownloading = false;
    // From the last: the waiting requests go first, so that no stopped request's place is
    // handed to one that is about to be stopped too.
    for (auto segment = downloadArray.rbegin(); segment != downloadArray.rend(); ++segment) (*segment)->stop();
}

void VideoDownloader::segmentDownloadFinished(SegmentDownloader& segment) {
    std::erase_if(downloadArray, [&](const auto& item) { return item.get() == &segment; });
    partMainProgress = allPartCount > 0 ? static_cast<float>(allPartCount - static_cast<std::int32_t>(downloadArray.size())) /
                                              static_cast<float>(allPartCount)
                                        : 1;
    report(VideoDownloadDelegate::Op::VideoDownloaderProgress);
    if (!bDownloading) return;
    if (downloadArray.empty()) {
        totalprogress = 1;
        bDownloading = false;
        report(VideoDownloadDelegate::Op::VideoDownloaderFinished);
    }
}

void VideoDownloader::segmentDownloadFailed(SegmentDownloader&) {
    // A segment that fails for good ends the video's download: the others stop too.
    stopDownloadVideo();
    report(VideoDownloadDelegate::Op::VideoDownloaderFailed);
}

void VideoDownloader::segmentDownloadPartProgress(SegmentDownloader& segment) {
    partProgress = segment.progress;
    report(VideoDownloadDelegate::Op::VideoDownloaderProgress);
}

std::optional<std::string> VideoDownloader::createLocalM3U8file() const {
    if (!playlist) return std::nullopt;
    const auto path = std::filesystem::path(videosFolder()) / playlist->uuid / kLocalPlaylistName;
    std::error_code error;
    // Written while the segments came (see startDownloadVideo) and still in place.
    if (localPlaylistWritten_ && std::filesystem::is_regular_file(path, error)) return path.string();
    if (!writeLocalPlaylist(path)) return std::nullopt;
    return path.string();
}

bool VideoDownloader::writeLocalPlaylist(const std::filesystem::path& path) const {
    fnd::FileSystem::createDirectory(path.parent_path());
    return fnd::AtomicFile::write(path, localPlaylistText(*playlist));
}
