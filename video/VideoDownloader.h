#pragma once

#include "video/SegmentDownloader.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class UrlTaskGroup;
}

class M3U8Playlist;
class VideoDownloader;

// The listener of one HLS video's segments (the download queue); every message is optional.
class VideoDownloadDelegate {
public:
    enum class Op { VideoDownloaderFinished, VideoDownloaderFailed, VideoDownloaderProgress };
    virtual ~VideoDownloadDelegate() = default;
    virtual bool responds(Op op) const {
        (void)op;
        return true;
    }
    virtual void videoDownloaderFinished(VideoDownloader& downloader) { (void)downloader; }
    virtual void videoDownloaderFailed(VideoDownloader& downloader) { (void)downloader; }
    virtual void videoDownloaderProgress(VideoDownloader& downloader) { (void)downloader; }
};

// Fetches the segments of one HLS video that are not on disk yet into
// Documents/videos/<playlist uuid>/id<i>, at most kParallelSegments at a time in playlist
// order, and writes the local playlist "movie.m3u8". Main loop; the segment requests share a
// task group, which starts the next one on the network thread as soon as one ends.
class VideoDownloader : public SegmentDownloadDelegate, public std::enable_shared_from_this<VideoDownloader> {
public:
    static constexpr std::size_t kParallelSegments = 4;

    static std::shared_ptr<VideoDownloader> initWithM3U8List(std::shared_ptr<M3U8Playlist> playlist);

    // Starts the missing segments; with none missing the video is finished at once (reported
    // on the next turn of the main loop).
    void startDownloadVideo();
    // Stops every running segment; no report follows.
    void stopDownloadVideo();
    // Writes Documents/videos/<uuid>/movie.m3u8; its path, or none when there is no playlist
    // or the file cannot be written.
    std::optional<std::string> createLocalM3U8file() const;

    void segmentDownloadFinished(SegmentDownloader& segment) override;
    void segmentDownloadFailed(SegmentDownloader& segment) override;
    void segmentDownloadPartProgress(SegmentDownloader& segment) override;

    std::vector<std::shared_ptr<SegmentDownloader>> downloadArray;
    std::shared_ptr<M3U8Playlist> playlist;
    float totalprogress = 0;
    std::weak_ptr<VideoDownloadDelegate> delegate;
    bool bDownloading = false;
    std::int32_t allPartCount = 0;
    float partMainProgress = 0;
    float partProgress = 0;

private:
    VideoDownloader() = default;
    void report(VideoDownloadDelegate::Op op);
    // Writes the local playlist to `path`, synced; false when it cannot be.
    bool writeLocalPlaylist(const std::filesystem::path& path) const;

    bool listMade_ = false;
    // The local playlist was written when the segments were started.
    bool localPlaylistWritten_ = false;
    std::shared_ptr<fnd::UrlTaskGroup> segmentRequests_;
};

// The local playlist's text for the playlist: the fixed head with the target duration
// max(30, longest segment rounded up), one "#EXTINF:<whole seconds>," and "id<i>" per segment,
// then "#EXT-X-ENDLIST".
std::string localPlaylistText(const M3U8Playlist& playlist);
