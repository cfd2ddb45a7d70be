#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/foundation/Error.h"
#include "video/DownLoadDelegate.h"
#include "video/M3U8Handler.h"
#include "video/VideoDownloader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class DownItemInfo;
namespace svc {
class MoviePlayerController;
}

// The video download queue: the records the user asked to keep offline, stored in
// Documents/"downInfo.plist" after every change, downloaded one at a time. One process-wide
// object; every operation runs on the main loop.
class DownManager : public M3U8HandlerDelegate,
                    public VideoDownloadDelegate,
                    public std::enable_shared_from_this<DownManager> {
public:
    using DownList = std::vector<std::shared_ptr<DownItemInfo>>;
    using ProgressBlock = std::function<void(float progress)>;
    // false when the next download starts, true when nothing is left to download.
    using FinishBlock = std::function<void(bool allDone)>;
    using FailBlock = std::function<void()>;

    static DownManager& sharedDownloadManager();

    // The live queue itself (the screens read and change it).
    DownList& getCurrentDownList();

    // ---- Adding (the match page's download menu) ----
    // Adds a direct-file video: title, address, id, file name (a fresh time key), kind.
    void downVideoWithPath(const std::string& videoName, const std::string& videoUrl, const std::string& identify,
                           const std::string& downFileName, const std::string& videoType);
    // Adds an HLS video: playlist address, title, id.
    void m3u8VideoDataDownLoadWithURL(const std::string& url, const std::string& videoName,
                                      const std::string& identify);
    // Makes a record (state 4: downloading when idle, else waiting); a finished record goes to
    // the front of a non-empty queue, any other to the end. Saves.
    void saveDownPathInUserDefaultWithPath(const std::string& videoName, const std::string& videoUrl,
                                           const std::string& identify, bool isM3u8, const std::string& fileName,
                                           std::int64_t downState, const std::string& videoType);

    // A 14-digit time key of now that no record, file or folder under Documents/videos uses
    // yet (moved on a second at a time).
    std::string freshTimeIdentify() const;
    // True when a record's file name starts with the key or a file or folder of Documents/videos does.
    bool timeKeyInUse(const std::string& key) const;

    // ---- Lookups ----
    bool currentStateDowning() const { return downloading_; }
    // True when any record is downloading (the argument is not used).
    bool downPartVideoDownStateisDowning(const std::string& unused) const;
    bool downListHaveDownloadThisVideoWithID(const std::string& identify) const;
    bool videoDownStateIsFinishWithID(const std::string& identify) const;
    // As the two above, read from the queue file.
    bool containVideoDownURL(const std::string& identify) const;
    bool videoDownStateWithURL(const std::string& identify) const;
    std::string getInfoNameWithDownFileName(const std::string& fileName) const;

    // ---- Changing records ----
    void setVideoDownStatePasueWithVideoID(const std::string& identify);
    // Finished, and moved to the front of the queue.
    void setDownPathFinishWithVideoIdentify(const std::string& identify);
    void allVideoStateChangeToWaiting();
    void deleteVideoByIdentify(const std::string& identify);
    // Stops a running direct file, empties the queue and deletes the queue file.
    void cleanPlistFile();
    void saveAllDownListToLocalPlist();
    DownList getAllDownListFormLocalPlist();
    // The queue file only.
    void setVideoDownStateIsDowningWithVideoID(const std::string& identify);
    void allVideoStopDownOrBeginDown(bool stop);
    void updateInfoNameWithDownVideoURL(const std::string& oldURL, const std::string& nowURL);

    // ---- Running downloads ----
    // Starts the first waiting record.
    void beginNextVideoDownload();
    void downloadVideoPathTypeMP4WithURL(const std::string& url, const std::string& downFileName,
                                         const std::string& identify, const std::string& downName,
                                         const std::string& videoType);
    void downloadVideoPathTypeM3U8WithURL(const std::string& url, const std::string& downFileName,
                                          const std::string& identify, const std::string& downName);
    void mp4CancelDownload();
    void m3u8CancelDownload();
    // Stops whatever download runs, a direct file or an HLS video (its playlist, its
    // resolution choice or its segments); the records keep their states.
    void stopEveryDownload();
    // Starts the segment stage of the current HLS video.
    void m3u8BeginDownload();

    // ---- The playlist reader's and the segment stage's reports ----
    void praseM3U8Finished(M3U8Handler& handler) override;
    void praseM3U8Failed(M3U8Handler& handler) override;
    void videoDownloaderProgress(VideoDownloader& downloader) override;
    void videoDownloaderFinished(VideoDownloader& downloader) override;
    void videoDownloaderFailed(VideoDownloader& downloader) override;

    // ---- Completion notice (when no listener takes the finish message) ----
    void videoDownSuccessFinishWithFilename(const std::string& fileName, const std::string& videoPath, bool m3u8,
                                            const std::string& videoType);
    // Ends the player that the notice's banner opened.
    void myMovieFinishedCallback(const std::shared_ptr<svc::MoviePlayerController>& player);

    // ---- Multi-part videos (a group is keyed by the first 14 characters of a file name) ----
    bool videoDivisionDownStateIsFinish(const std::string& key) const;
    std::vector<std::string> downPartVideoFileURLArrWith(const std::string& key) const;
    std::string downPartVideoFileNameWith(const std::string& key) const;
    void downPartVideoDeleteWithFileName(const std::string& key);
    void deleteVideoDivisionByFileName(const std::string& key);
    // Joins the part files into Documents/videos/<saveFileName> and replaces the group's
    // records by one finished record; a failed join keeps the parts and their records.
    void conbainVideosWithURLArr(const std::vector<std::string>& urlArr, const std::string& saveFileName,
                                 const std::string& headName, const std::string& saveIdentify,
                                 const std::string& saveTitle, const std::string& videoURL);

    // The running pieces (tests look at them).
    const std::shared_ptr<M3U8Handler>& m3u8Handler() const { return m_handler; }
    const std::shared_ptr<VideoDownloader>& m3u8Downloader() const { return m_downloader; }
    const std::shared_ptr<DownItemInfo>& currentDowningInfo() const { return _currentDowningInfo; }

    // ---- Listener and callbacks ----
    void downVideoProgressBlock(ProgressBlock progress, FinishBlock finish, FailBlock fail);
    const ProgressBlock& progressBlock() const { return progressBlock_; }
    void setProgressBlock(ProgressBlock block) { progressBlock_ = std::move(block); }
    const FinishBlock& finishBlock() const { return finishBlock_; }
    void setFinishBlock(FinishBlock block) { finishBlock_ = std::move(block); }
    const FailBlock& failBlock() const { return failBlock_; }
    void setFailBlock(FailBlock block) { failBlock_ = std::move(block); }
    std::shared_ptr<DownLoadDelegate> downloadDelegate() const { return downloadDelegate_.lock(); }
    void setDownloadDelegate(const std::shared_ptr<DownLoadDelegate>& delegate) { downloadDelegate_ = delegate; }

    // Forgets the queue, stops what runs and reloads from the app folder on next use.
    void resetForTesting();
    // The same for the shared manager, without loading it first.
    static void resetSharedForTesting();

private:
    DownManager() = default;
    void ensureLoaded();
    std::shared_ptr<DownItemInfo> findRecord(const std::string& identify) const;
    // Starts the HLS record unless a download runs.
    void startM3U8Record(const std::string& url, const std::string& identify, const std::string& videoName);
    // Adds a record to the queue in memory only (saveDownPathInUserDefaultWithPath saves it too).
    void addRecord(const std::string& videoName, const std::string& videoUrl, const std::string& identify, bool isM3u8,
                   const std::string& fileName, std::int64_t downState, const std::string& videoType);
    // Downloading is allowed on Wi-Fi, or everywhere when the setting says so.
    static bool downloadAllowed();
    // A refused start: toast, stop both kinds, running records back to waiting.
    void refuseStart();
    void mp4Progress(float progress);
    void mp4Finished(bool success, const std::optional<fnd::Error>& error);
    // The running HLS video failed (or was abandoned): paused, saved, listener told, next one.
    void hlsDownloadFailed();
    void tellListener(DownLoadDelegate::Op op, const std::string& identify = {}, float progress = 0);
    void joinIfGroupComplete(const DownItemInfo& finished);

    DownList downList_;
    bool loaded_ = false;
    // False when the stored list could not be read at load: nothing is written over it.
    bool listMayBeWritten_ = true;
    bool downloading_ = false;
    std::shared_ptr<DownItemInfo> _currentDowningInfo;
    std::shared_ptr<M3U8Handler> m_handler;
    std::shared_ptr<VideoDownloader> m_downloader;
    std::string downing_filename;
    std::string downing_identify;
    std::string downing_videoname;
    std::shared_ptr<svc::MoviePlayerController> noticePlayer_;
    // Address, title, id and file name of the last HLS video added.
    std::string m_videoURL;
    std::string m_fileName;
    std::string m_downID;
    std::string m_downFileName;
    ProgressBlock progressBlock_;
    FinishBlock finishBlock_;
    FailBlock failBlock_;
    std::weak_ptr<DownLoadDelegate> downloadDelegate_;
};
