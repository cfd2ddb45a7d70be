/*
 * Keeps the video download queue in memory and in a file, and starts a download when none is
 * running. The shared object loads the file on first use; after that downList_ is the working
 * copy, and a full save writes all of it over the file. Adding a video looks for its id, makes a
 * record if there is none, and passes that record to the direct-file or HLS start unless
 * downloading_ is set. Some methods read or edit the file alone, so their edits last only until
 * the next full save.
 */
#include "video/DownManager.h"

#include "core/Common.h"
#include "core/UnreadableFile.h"
#include "platform/foundation/Json.h"
#include "platform/ui/hud/Toast.h"
#include "video/DownItemInfo.h"
#include "video/DownLoadDelegate.h"
#include "video/SegmentDownloader.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

constexpr const char* kQueueFile = "downInfo.plist";
constexpr double kAddToastSeconds = 2.0;
constexpr const char* kAlreadyDownloaded = "该已下载过了\n可以去我的视频下载列表中观看";

// A missing key or a value that is not a string reads as "", so a malformed record does not throw
// here.
std::string textOf(const fnd::Json& dic, const char* key) {
    const auto found = dic.find(key);
    return found != dic.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The stored list (empty when there is no file); none when the file does not read as a list,
// so that the operations on the file alone leave such a file as it is.
std::optional<fnd::Json> readQueueFile() {
    auto list = Common::plistReadArrFormFile(kQueueFile);
    if (list && list->is_array()) return list;
    // Tells a file that exists but does not read as a list (none) from one that is not there (an
    // empty list).
    if (Common::plistFileExitAtPath(kQueueFile)) return std::nullopt;
    return fnd::Json::array();
}

// Rewrites the queue file with `change` applied to each of its dictionaries; a file that does
// not read as a list is left alone.
template <typename Change>
void changeQueueFile(Change change) {
    auto list = readQueueFile();
    if (!list) return;
    const auto before = *list;
    for (auto& dic : *list) {
        // The change returns true to stop at this record and false to go on to the next.
        if (dic.is_object() && change(dic)) break;
    }
    // Each write is synced to disk: a change that changes nothing is not written.
    if (*list != before) Common::plistWriteArrToFile(*list, kQueueFile);
}

// The first dictionary of the queue file whose "downID" is the id.
const fnd::Json* storedRecord(const fnd::Json& list, const std::string& identify) {
    for (const auto& dic : list) {
        if (dic.is_object() && textOf(dic, "downID") == identify) return &dic;
    }
    return nullptr;
}

}  // namespace

namespace {

DownManager& downManagerInstance(const std::function<std::shared_ptr<DownManager>()>& make) {
    // Made once, on the first call; later calls ignore their maker. The object has to be held by a
    // shared_ptr because ensureLoaded calls shared_from_this.
    static const std::shared_ptr<DownManager> manager = make();
    return *manager;
}

}  // namespace

DownManager& DownManager::sharedDownloadManager() {
    auto& manager = downManagerInstance([] { return std::shared_ptr<DownManager>(new DownManager); });
    // Loading is a separate step because shared_from_this does not work inside the constructor.
    manager.ensureLoaded();
    return manager;
}

void DownManager::resetSharedForTesting() {
    downManagerInstance([] { return std::shared_ptr<DownManager>(new DownManager); }).resetForTesting();
}

void DownManager::ensureLoaded() {
    if (loaded_) return;
    // Set before the work, so that a nested call returns at once instead of loading a second time.
    loaded_ = true;
    m_handler = M3U8Handler::create();
    m_handler->delegate = std::static_pointer_cast<M3U8HandlerDelegate>(shared_from_this());
    downList_ = getAllDownListFormLocalPlist();
    // Ends in a save, so the list just read is written straight back, unless listMayBeWritten_
    // forbids it.
    allVideoStateChangeToWaiting();
}

DownManager::DownList& DownManager::getCurrentDownList() { return downList_; }

std::shared_ptr<DownItemInfo> DownManager::findRecord(const std::string& identify) const {
    const auto found = std::find_if(downList_.begin(), downList_.end(),
                                    [&](const auto& item) { return item->itemVideoID == identify; });
    return found == downList_.end() ? nullptr : *found;
}

// ---- Adding ----

namespace {

// The key one second later ("20261213235959" -> "20261214000000").
std::string nextSecondKey(const std::string& key) {
    std::tm time{};
    if (std::sscanf(key.c_str(), "%4d%2d%2d%2d%2d%2d", &time.tm_year, &time.tm_mon, &time.tm_mday, &time.tm_hour,
                    &time.tm_min, &time.tm_sec) != 6) {
        // A key that is not a time still has to change, or the loop in freshTimeIdentify would
        // test the same key for ever.
        return key + "1";
    }
    // The tm fields count years from 1900 and months from 0. Second 60 is allowed, since timegm
    // carries it over: "20240228235959" becomes "20240229000000".
    time.tm_year -= 1900;
    time.tm_mon -= 1;
    time.tm_sec += 1;
    // timegm and gmtime_r both work in UTC, so no daylight-saving change can skip or repeat an
    // hour between them.
    const std::time_t seconds = timegm(&time);
    std::tm next{};
    gmtime_r(&seconds, &next);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &next);
    return text;
}

}  // namespace

bool DownManager::timeKeyInUse(const std::string& key) const {
    for (const auto& item : downList_) {
        // Tests the start of the name only, so the key "20240101120000" is also taken by a longer
        // part name that begins with it.
        if (item->itemFilepath.rfind(key, 0) == 0) return true;
    }
    // With the error code the iterator does not throw; a folder that is absent or cannot be read
    // counts as holding no files.
    std::error_code error;
    for (std::filesystem::directory_iterator it(videosFolder(), error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().rfind(key, 0) == 0) return true;
    }
    return false;
}

std::string DownManager::freshTimeIdentify() const {
    std::string key = Common::getTimeIdentify();
    while (timeKeyInUse(key)) key = nextSecondKey(key);
    return key;
}

void DownManager::downVideoWithPath(const std::string& videoName, const std::string& videoUrl,
                                    const std::string& identify, const std::string& downFileName,
                                    const std::string& videoType) {
    // A name longer than the 14-character key belongs to one part of a group, so the joined video
    // may already be there under the group's id.
    if (downFileName.size() >= 15) {
        const auto cut = identify.find("-录像");
        // The id "abc-录像2" gives the group id "abc录像". Without "-录像" the cut is npos, so the whole
        // id is kept and "录像" is added to it.
        const auto groupID = identify.substr(0, cut) + "录像";
        if (videoDownStateIsFinishWithID(groupID)) {
            ui::Toast::showText(kAlreadyDownloaded, kAddToastSeconds);
            return;
        }
    }
    if (const auto record = findRecord(identify)) {
        if (record->itemState == DownStateFinished) {
            ui::Toast::showText(kAlreadyDownloaded, kAddToastSeconds);
            return;
        }
        // Does not return: a record that is waiting or paused is started below if nothing is
        // running.
        ui::Toast::showText("该视频已在下载列表中", kAddToastSeconds);
    } else {
        ui::Toast::showText("视频已加入下载", kAddToastSeconds);
        // A whole video's key that is taken already (two adds in one second) moves on, so that
        // no file is written over another.
        auto fileName = downFileName;
        // Only a bare 14-character key may move on. The parts of a group must keep their common
        // key, which is what ties them together.
        if (fileName.size() == 14 && timeKeyInUse(fileName)) fileName = freshTimeIdentify();
        saveDownPathInUserDefaultWithPath(videoName, videoUrl, identify, false, fileName, DownStateWaitOrDown,
                                          videoType);
    }
    if (downloading_) return;
    // Not null here: the record either was found above or has just been added.
    const auto record = findRecord(identify);
    record->itemState = DownStateDowning;
    // Takes the file name from the record, not from the argument, because the key may have moved
    // on or an earlier record may have its own name.
    downloadVideoPathTypeMP4WithURL(videoUrl, record->itemFilepath, identify, videoName, videoType);
}

void DownManager::m3u8VideoDataDownLoadWithURL(const std::string& url, const std::string& videoName,
                                               const std::string& identify) {
    m_videoURL = url;
    m_fileName = videoName;
    m_downID = identify;
    m_downFileName = freshTimeIdentify();
    // This check and the next read the queue file, not downList_.
    if (containVideoDownURL(identify)) {
        if (videoDownStateWithURL(identify)) {
            ui::Toast::showText(kAlreadyDownloaded, kAddToastSeconds);
            return;
        }
        ui::Toast::showText("该视频正在下载中", kAddToastSeconds);
    } else {
        ui::Toast::showText("已加入下载队列", kAddToastSeconds);
        // Added in memory first, because startM3U8Record looks the record up there.
        addRecord(videoName, url, identify, true, m_downFileName, DownStateWaitOrDown, "m3u8");
        // A new record is written and synced once its playlist is on its way (read on a
        // worker), rather than before: the two take their time side by side.
        startM3U8Record(url, identify, videoName);
        saveAllDownListToLocalPlist();
        return;
    }
    startM3U8Record(url, identify, videoName);
}

void DownManager::startM3U8Record(const std::string& url, const std::string& identify, const std::string& videoName) {
    if (downloading_) return;
    const auto record = findRecord(identify);
    // The caller may have found the id in the file only, so the record can be missing from memory.
    if (!record) return;
    record->itemState = DownStateDowning;
    downloadVideoPathTypeM3U8WithURL(url, record->itemFilepath, identify, videoName);
}

void DownManager::saveDownPathInUserDefaultWithPath(const std::string& videoName, const std::string& videoUrl,
                                                    const std::string& identify, bool isM3u8,
                                                    const std::string& fileName, std::int64_t downState,
                                                    const std::string& videoType) {
    addRecord(videoName, videoUrl, identify, isM3u8, fileName, downState, videoType);
    saveAllDownListToLocalPlist();
}

void DownManager::addRecord(const std::string& videoName, const std::string& videoUrl, const std::string& identify,
                            bool isM3u8, const std::string& fileName, std::int64_t downState,
                            const std::string& videoType) {
    std::int64_t state = downState;
    // When 4 is passed, an idle manager stores 3 (downloading) and a busy one stores 0 (waiting);
    // other states are kept as given.
    if (state == DownStateWaitOrDown) state = downloading_ ? DownStateWaiting : DownStateDowning;
    auto item = DownItemInfo::create(videoName, fileName, videoUrl, identify, isM3u8, state, fnd::Json(videoType));
    if (state == DownStateFinished && !downList_.empty()) {
        downList_.insert(downList_.begin(), std::move(item));
    } else {
        downList_.push_back(std::move(item));
    }
}

// ---- Lookups ----

bool DownManager::downPartVideoDownStateisDowning(const std::string&) const {
    return std::any_of(downList_.begin(), downList_.end(),
                       [](const auto& item) { return item->itemState == DownStateDowning; });
}

bool DownManager::downListHaveDownloadThisVideoWithID(const std::string& identify) const {
    return findRecord(identify) != nullptr;
}

bool DownManager::videoDownStateIsFinishWithID(const std::string& identify) const {
    const auto record = findRecord(identify);
    return record && record->itemState == DownStateFinished;
}

bool DownManager::containVideoDownURL(const std::string& identify) const {
    // The pointer leads into a temporary list, which lives to the end of this statement; it is
    // compared with null and must not be kept.
    return storedRecord(readQueueFile().value_or(fnd::Json::array()), identify) != nullptr;
}

bool DownManager::videoDownStateWithURL(const std::string& identify) const {
    // The list needs a name here because dic points into it and is read on a later line.
    const auto list = readQueueFile().value_or(fnd::Json::array());
    const auto* dic = storedRecord(list, identify);
    return dic && textOf(*dic, "downState") == "down_finish";
}

std::string DownManager::getInfoNameWithDownFileName(const std::string& fileName) const {
    for (const auto& dic : readQueueFile().value_or(fnd::Json::array())) {
        // The first match wins. An empty result means either that no record has this file name or
        // that the record has no title.
        if (dic.is_object() && textOf(dic, "downFileName") == fileName) return textOf(dic, "downName");
    }
    return {};
}

// ---- Changing records ----

void DownManager::setVideoDownStatePasueWithVideoID(const std::string& identify) {
    // Changes the state only; neither the downloader nor downloading_ is touched. The save below
    // runs even when the id is unknown.
    if (const auto record = findRecord(identify)) record->itemState = DownStatePaused;
    saveAllDownListToLocalPlist();
}

void DownManager::setDownPathFinishWithVideoIdentify(const std::string& identify) {
    const auto found = std::find_if(downList_.begin(), downList_.end(),
                                    [&](const auto& item) { return item->itemVideoID == identify; });
    if (found != downList_.end()) {
        // Holds a reference to the record, since erase makes the iterator invalid and could
        // otherwise free the record.
        auto record = *found;
        record->itemState = DownStateFinished;
        downList_.erase(found);
        downList_.insert(downList_.begin(), std::move(record));
    }
    saveAllDownListToLocalPlist();
}

void DownManager::allVideoStateChangeToWaiting() {
    for (const auto& item : downList_) {
        // Paused and finished records keep their states.
        if (item->itemState == DownStateDowning) item->itemState = DownStateWaiting;
    }
    saveAllDownListToLocalPlist();
}

void DownManager::deleteVideoByIdentify(const std::string& identify) {
    const auto found = std::find_if(downList_.begin(), downList_.end(),
                                    [&](const auto& item) { return item->itemVideoID == identify; });
    // Removes the record only; the video's files on disk are not touched here.
    if (found != downList_.end()) downList_.erase(found);
    saveAllDownListToLocalPlist();
}

void DownManager::cleanPlistFile() {
    // Comes before the queue is emptied, so the running download is stopped while its record is
    // still in the list.
    stopEveryDownload();
    downList_.clear();
    Common::plistDeletaFileDataWithFileName(kQueueFile);
}

void DownManager::saveAllDownListToLocalPlist() {
    // A list that could not be read at start stays as it is for the run: the queue in memory
    // lacks what it holds.
    if (!listMayBeWritten_) return;
    auto list = fnd::Json::array();
    for (const auto& item : downList_) {
        // These keys are the ones getAllDownListFormLocalPlist and the file lookups read. A key
        // renamed here alone would come back empty after a restart.
        list.push_back(fnd::Json{{"downURL", item->itemDownURL},
                                 {"downName", item->itemTitle},
                                 {"downID", item->itemVideoID},
                                 {"downState", downStateText(item->itemState)},
                                 {"downFileName", item->itemFilepath},
                                 {"downm3u8", item->itemM3U8Type},
                                 {"downVideoType", item->itemVideoType}});
    }
    Common::plistWriteArrToFile(list, kQueueFile);
}

DownManager::DownList DownManager::getAllDownListFormLocalPlist() {
    DownList list;
    // A damaged file is moved aside, so that the empty queue written next loses nothing; one that
    // cannot be opened now is not written over in this run.
    const auto stored = readListOrSetAside(kQueueFile);
    // An empty list still counts as read and allows writing; only a missing value blocks the
    // saves.
    listMayBeWritten_ = stored.has_value();
    for (const auto& dic : stored.value_or(fnd::Json::array())) {
        if (!dic.is_object()) continue;
        const auto m3u8 = dic.find("downm3u8");
        // Only a real boolean counts: a stored 1 or "true" reads as false. The type is tested
        // first because get would throw on a wrong one.
        const bool isM3u8 = m3u8 != dic.end() && m3u8->is_boolean() && m3u8->get<bool>();
        auto item = DownItemInfo::create(textOf(dic, "downName"), textOf(dic, "downFileName"), textOf(dic, "downURL"),
                                         textOf(dic, "downID"), isM3u8, downStateFromText(textOf(dic, "downState")),
                                         fnd::Json(textOf(dic, "downVideoType")));
        // A record stored without a kind gets one from its HLS flag or, for a direct file, from
        // its address, so later path building has an extension to use.
        if (item->itemVideoType.empty()) {
            item->itemVideoType = isM3u8 ? "m3u8" : Common::getVideoTypeByDownPath(item->itemDownURL);
        }
        list.push_back(std::move(item));
    }
    return list;
}

// The record in downList_ keeps its old state, and the next full save writes that state over this
// one.
void DownManager::setVideoDownStateIsDowningWithVideoID(const std::string& identify) {
    changeQueueFile([&](fnd::Json& dic) {
        if (textOf(dic, "downID") != identify) return false;
        dic["downState"] = "down_downing";
        return true;
    });
}

void DownManager::allVideoStopDownOrBeginDown(bool stop) {
    changeQueueFile([&](fnd::Json& dic) {
        // Finished records are skipped. For the others, true stores paused and false stores
        // waiting, whatever the state was before.
        if (textOf(dic, "downState") != "down_finish") dic["downState"] = stop ? "down_pasue" : "down_waiting";
        return false;
    });
}

void DownManager::updateInfoNameWithDownVideoURL(const std::string& oldURL, const std::string& nowURL) {
    changeQueueFile([&](fnd::Json& dic) {
        // Returns false after a match too, so every record with the old address gets the new one.
        if (textOf(dic, "downURL") == oldURL) dic["downURL"] = nowURL;
        return false;
    });
}

void DownManager::downVideoProgressBlock(ProgressBlock progress, FinishBlock finish, FailBlock fail) {
    // An empty block leaves the earlier one in place; the single setters can clear one.
    if (progress) progressBlock_ = std::move(progress);
    if (finish) finishBlock_ = std::move(finish);
    if (fail) failBlock_ = std::move(fail);
    // Registering callbacks also sets an idle queue going, so the blocks are stored first and are
    // there when the download starts.
    if (!downloading_) beginNextVideoDownload();
}

void DownManager::resetForTesting() {
    if (m_downloader) {
        // The delegate goes before the stop, so that stopping cannot report back into a manager
        // that is half reset.
        m_downloader->delegate.reset();
        m_downloader->stopDownloadVideo();
    }
    m_downloader.reset();
    m_handler.reset();
    _currentDowningInfo.reset();
    noticePlayer_.reset();
    downing_filename.clear();
    downing_identify.clear();
    downing_videoname.clear();
    downList_.clear();
    // Makes the next sharedDownloadManager call create a new playlist handler and read the queue
    // file again.
    loaded_ = false;
    listMayBeWritten_ = true;
    downloading_ = false;
    progressBlock_ = nullptr;
    finishBlock_ = nullptr;
    failBlock_ = nullptr;
    downloadDelegate_.reset();
    m_videoURL.clear();
    m_fileName.clear();
    m_downID.clear();
    m_downFileName.clear();
}
