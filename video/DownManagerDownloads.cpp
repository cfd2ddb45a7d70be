// The download queue's running side: the scheduler, the network gate, direct files through
// the session download, HLS videos through the playlist reader and the segment stage.
#include "video/DownManager.h"

#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/hud/Toast.h"
#include "video/DownItemInfo.h"
#include "platform/foundation/net/UrlError.h"
#include "video/M3U8Playlist.h"
#include "video/SegmentDownloader.h"
#include "video/SessionDownload.h"

namespace {
constexpr double kRefusedToastSeconds = 3.0;
}

bool DownManager::downloadAllowed() { return onWiFi() || SettingValues::shared().downVideo != 0; }

void DownManager::tellListener(DownLoadDelegate::Op op, const std::string& identify, float progress) {
    const auto listener = downloadDelegate();
    if (!listener || !listener->responds(op)) return;
    using Op = DownLoadDelegate::Op;
    switch (op) {
        case Op::DownloadOneVideoBeginLoading: return listener->downloadOneVideoBeginLoading();
        case Op::DownloadProgressAndIdentity: return listener->downloadProgressAndIdentity(progress, identify);
        case Op::DownloadOneVideoFinishWithID: return listener->downloadOneVideoFinishWithID(identify);
        case Op::DownloadOneVideoFailWithID: return listener->downloadOneVideoFailWithID(identify);
        case Op::DownloadAllVideoFinish: return listener->downloadAllVideoFinish();
        case Op::DownloadVideoMergeFinish: return listener->downloadVideoMergeFinish();
    }
}

void DownManager::beginNextVideoDownload() {
    if (finishBlock_) finishBlock_(false);
    std::shared_ptr<DownItemInfo> next;
    for (const auto& item : downList_) {
        if (item->itemState == DownStateWaiting) {
            next = item;
            break;
        }
    }
    if (!next) {
        if (finishBlock_) finishBlock_(true);
        tellListener(DownLoadDelegate::Op::DownloadAllVideoFinish);
        return;
    }
    next->itemState = DownStateDowning;
    saveAllDownListToLocalPlist();
    if (next->itemM3U8Type) {
        downloadVideoPathTypeM3U8WithURL(next->itemDownURL, next->itemFilepath, next->itemVideoID, next->itemTitle);
    } else {
        downloadVideoPathTypeMP4WithURL(next->itemDownURL, next->itemFilepath, next->itemVideoID, next->itemTitle,
                                        next->itemVideoType);
    }
    fnd::RunLoop::main().post(weak_from_this(), [](DownManager& self) {
        self.tellListener(DownLoadDelegate::Op::DownloadOneVideoBeginLoading);
    });
}

void DownManager::refuseStart() {
    ui::Toast::showText("非Wifi环境 不允许下载", kRefusedToastSeconds);
    stopEveryDownload();
    allVideoStateChangeToWaiting();
}

void DownManager::stopEveryDownload() {
    mp4CancelDownload();
    m3u8CancelDownload();
}

// ---- Direct files ----

void DownManager::downloadVideoPathTypeMP4WithURL(const std::string& url, const std::string&,
                                                  const std::string& identify, const std::string&,
                                                  const std::string& videoType) {
    if (!downloadAllowed()) return refuseStart();
    downloading_ = true;
    _currentDowningInfo = findRecord(identify);
    if (!_currentDowningInfo) {
        downloading_ = false;
        return;
    }
    const auto fileName = _currentDowningInfo->itemFilepath + "." + videoType;
    // A record whose name would not make a file inside the videos folder ("", "..", a
    // separator) fails like a file that cannot be stored.
    if (!pathInVideosFolder(_currentDowningInfo->itemFilepath) || !pathInVideosFolder(fileName)) {
        return mp4Finished(false, fnd::makeUrlError(fnd::kUrlErrorCannotWriteToFile, url));
    }
    const std::weak_ptr<DownManager> weak = weak_from_this();
    SessionDownload::sharedManager().startDownloadWithVideoURL(
        url,
        [weak](float progress) {
            if (const auto self = weak.lock()) self->mp4Progress(progress);
        },
        [weak](bool success, const std::optional<fnd::Error>& error) {
            if (const auto self = weak.lock()) self->mp4Finished(success, error);
        },
        fileName);
}

void DownManager::mp4Progress(float progress) {
    if (progressBlock_) progressBlock_(progress);
    if (_currentDowningInfo) {
        tellListener(DownLoadDelegate::Op::DownloadProgressAndIdentity, _currentDowningInfo->itemVideoID, progress);
    }
}

void DownManager::mp4Finished(bool success, const std::optional<fnd::Error>& error) {
    downloading_ = false;
    const auto record = std::move(_currentDowningInfo);
    if (!record) return beginNextVideoDownload();
    if (success) {
        setDownPathFinishWithVideoIdentify(record->itemVideoID);
        joinIfGroupComplete(*record);
        const auto listener = downloadDelegate();
        if (listener && listener->responds(DownLoadDelegate::Op::DownloadOneVideoFinishWithID)) {
            listener->downloadOneVideoFinishWithID(record->itemVideoID);
        } else {
            videoDownSuccessFinishWithFilename(record->itemFilepath,
                                               videosFolder() + "/" + record->itemFilepath + "." + record->itemVideoType,
                                               false, record->itemVideoType);
        }
    } else {
        // A time-out keeps its own toast; every failure pauses the record, so that it is never
        // left downloading with nothing running.
        if (error && isTimedOutDownloadError(*error)) ui::Toast::showText("请求超时下载失败了...", kRefusedToastSeconds);
        record->itemState = DownStatePaused;
        saveAllDownListToLocalPlist();
        tellListener(DownLoadDelegate::Op::DownloadOneVideoFailWithID, record->itemVideoID);
    }
    beginNextVideoDownload();
}

void DownManager::mp4CancelDownload() {
    SessionDownload::sharedManager().cancelTask();
    _currentDowningInfo.reset();
    downloading_ = false;
}

// ---- HLS videos ----

void DownManager::downloadVideoPathTypeM3U8WithURL(const std::string& url, const std::string& downFileName,
                                                   const std::string& identify, const std::string& downName) {
    if (!downloadAllowed()) return refuseStart();
    downing_filename = downFileName;
    downing_identify = identify;
    downing_videoname = downName;
    // Set while the playlist is read or a resolution is chosen, so that nothing else starts.
    downloading_ = true;
    // The record's name becomes the segments' folder: one that is no plain name fails at once.
    if (!pathInVideosFolder(downFileName)) return hlsDownloadFailed();
    m_handler->praseUrl(url);
}

void DownManager::praseM3U8Finished(M3U8Handler& handler) {
    // Stopped (paused, deleted, cleared) while the playlist was read or a resolution chosen.
    if (!downloading_) return;
    const auto playlist = handler.playlist;
    // An empty playlist, or one whose segments are encrypted, could never play from disk.
    if (!playlist || playlist->length == 0 || playlist->encrypted) return hlsDownloadFailed();
    playlist->uuid = downing_filename;
    if (m_downloader) {
        m_downloader->delegate.reset();
        m_downloader->stopDownloadVideo();
        m_downloader.reset();
    }
    m_downloader = VideoDownloader::initWithM3U8List(playlist);
    m_downloader->delegate = std::static_pointer_cast<VideoDownloadDelegate>(shared_from_this());
    m3u8BeginDownload();
}

void DownManager::praseM3U8Failed(M3U8Handler&) {
    if (downloading_) hlsDownloadFailed();
}

void DownManager::hlsDownloadFailed() {
    if (m_downloader) m_downloader->stopDownloadVideo();
    downloading_ = false;
    if (const auto record = findRecord(downing_identify)) {
        if (record->itemState != DownStateFinished) record->itemState = DownStatePaused;
    }
    saveAllDownListToLocalPlist();
    tellListener(DownLoadDelegate::Op::DownloadOneVideoFailWithID, downing_identify);
    beginNextVideoDownload();
}

void DownManager::m3u8BeginDownload() {
    if (!m_downloader) return;
    if (!downloadAllowed()) {
        ui::Toast::showText("不是Wifi环境", kRefusedToastSeconds);
        mp4CancelDownload();
        m3u8CancelDownload();
        if (const auto record = findRecord(downing_identify)) {
            if (record->itemState == DownStateDowning) record->itemState = DownStateWaiting;
        }
        allVideoStopDownOrBeginDown(true);
        fnd::NotificationCenter::defaultCenter().post("updateDownView");
        return;
    }
    downloading_ = true;
    setVideoDownStateIsDowningWithVideoID(downing_identify);
    tellListener(DownLoadDelegate::Op::DownloadOneVideoBeginLoading);
    m_downloader->startDownloadVideo();
}

void DownManager::m3u8CancelDownload() {
    if (m_handler) m_handler->cancel();
    if (m_downloader) m_downloader->stopDownloadVideo();
    downloading_ = false;
}

void DownManager::videoDownloaderProgress(VideoDownloader& downloader) {
    if (progressBlock_) progressBlock_(downloader.partMainProgress);
    tellListener(DownLoadDelegate::Op::DownloadProgressAndIdentity, downing_identify, downloader.partMainProgress);
}

void DownManager::videoDownloaderFinished(VideoDownloader& downloader) {
    if (!downloader.createLocalM3U8file()) return hlsDownloadFailed();
    setDownPathFinishWithVideoIdentify(downing_identify);
    const auto folder = downloader.playlist ? downloader.playlist->uuid : downing_filename;
    const auto listener = downloadDelegate();
    if (listener && listener->responds(DownLoadDelegate::Op::DownloadOneVideoFinishWithID)) {
        listener->downloadOneVideoFinishWithID(folder);
    } else {
        videoDownSuccessFinishWithFilename(downing_filename, videosFolder() + "/" + downing_filename, true, "m3u8");
    }
    downloading_ = false;
    beginNextVideoDownload();
}

void DownManager::videoDownloaderFailed(VideoDownloader&) { hlsDownloadFailed(); }
