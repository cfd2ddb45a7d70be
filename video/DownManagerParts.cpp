// Multi-part videos: records whose file names start with a group's 14-digit key are the
// parts of one replay, joined into one movie without re-encoding when the last one is done.
#include "video/DownManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/MediaComposition.h"
#include "video/DownItemInfo.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr std::size_t kGroupKeyLength = 14;

bool isMember(const DownItemInfo& item, const std::string& key) {
    return item.itemFilepath.find(key) != std::string::npos;
}

// Names compare by the value of their leading digits; digit runs of equal length compare as
// text, which is the same order without the overflow of a number.
bool largerName(const std::string& a, const std::string& b) {
    const auto digits = [](const std::string& s) {
        return static_cast<std::size_t>(std::find_if_not(s.begin(), s.end(), ::isdigit) - s.begin());
    };
    const auto da = a.substr(0, digits(a)), db = b.substr(0, digits(b));
    const auto ta = da.substr(std::min(da.find_first_not_of('0'), da.size()));
    const auto tb = db.substr(std::min(db.find_first_not_of('0'), db.size()));
    if (ta.size() != tb.size()) return ta.size() > tb.size();
    if (ta != tb) return ta > tb;
    return a > b;
}

std::string joinedTitle(const std::string& title) { return title.substr(0, title.find("_片段")); }
std::string joinedIdentify(const std::string& identify) { return identify.substr(0, identify.find("-录像")) + "录像"; }

}  // namespace

bool DownManager::videoDivisionDownStateIsFinish(const std::string& key) const {
    return std::all_of(downList_.begin(), downList_.end(), [&](const auto& item) {
        return !isMember(*item, key) || item->itemState == DownStateFinished;
    });
}

std::vector<std::string> DownManager::downPartVideoFileURLArrWith(const std::string& key) const {
    std::vector<std::shared_ptr<DownItemInfo>> members;
    for (const auto& item : downList_) {
        if (isMember(*item, key)) members.push_back(item);
    }
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return largerName(a->itemFilepath, b->itemFilepath); });
    std::vector<std::string> paths;
    for (const auto& member : members) {
        paths.push_back(videosFolder() + "/" + member->itemFilepath + "." + member->itemVideoType);
    }
    return paths;
}

std::string DownManager::downPartVideoFileNameWith(const std::string& key) const {
    for (const auto& item : downList_) {
        if (isMember(*item, key)) return key + "." + item->itemVideoType;
    }
    return {};
}

void DownManager::downPartVideoDeleteWithFileName(const std::string& key) {
    std::erase_if(downList_, [&](const auto& item) { return isMember(*item, key); });
    saveAllDownListToLocalPlist();
}

void DownManager::deleteVideoDivisionByFileName(const std::string& key) {
    for (const auto& item : downList_) {
        if (!isMember(*item, key)) continue;
        std::error_code ignored;
        if (const auto file = pathInVideosFolder(item->itemFilepath + "." + item->itemVideoType)) {
            std::filesystem::remove(*file, ignored);
        }
    }
    downPartVideoDeleteWithFileName(key);
}

void DownManager::joinIfGroupComplete(const DownItemInfo& finished) {
    if (finished.itemFilepath.size() <= kGroupKeyLength) return;
    const auto key = finished.itemFilepath.substr(0, kGroupKeyLength);
    if (!videoDivisionDownStateIsFinish(key)) return;
    conbainVideosWithURLArr(downPartVideoFileURLArrWith(key), downPartVideoFileNameWith(key), key,
                            finished.itemVideoID, finished.itemTitle, finished.itemDownURL);
}

void DownManager::conbainVideosWithURLArr(const std::vector<std::string>& urlArr, const std::string& saveFileName,
                                          const std::string& headName, const std::string& saveIdentify,
                                          const std::string& saveTitle, const std::string& videoURL) {
    auto composition = svc::MediaComposition::create();
    composition->addMutableTrack(svc::MediaType::Video);
    composition->addMutableTrack(svc::MediaType::Audio);
    // Every part goes in at the start, ahead of those before it: the list runs from the last
    // part to the first, so the movie plays them in order.
    for (const auto& path : urlArr) {
        const auto asset = svc::MediaAsset::open(path);
        const svc::MediaTimeRange whole{0, asset->duration()};
        if (!asset->hasTrack(svc::MediaType::Video) || !asset->hasTrack(svc::MediaType::Audio) ||
            composition->insertTimeRange(whole, *asset, svc::MediaType::Video, 0) ||
            composition->insertTimeRange(whole, *asset, svc::MediaType::Audio, 0)) {
            fnd::log("video join: cannot take the tracks of " + path + "; the parts are kept");
            return;
        }
    }
    auto session = svc::MediaExportSession::create(composition, svc::MediaExportSession::kPresetPassthrough);
    session->setOutputPath(videosFolder() + "/" + saveFileName);
    session->setOutputFileType(svc::MediaExportSession::kFileTypeQuickTimeMovie);
    session->setShouldOptimizeForNetworkUse(true);
    const std::weak_ptr<DownManager> weak = weak_from_this();
    const auto kind = std::filesystem::path(saveFileName).extension().string();
    session->exportAsynchronously([weak, session, urlArr, headName, saveIdentify, saveTitle, videoURL,
                                   kind = kind.empty() ? std::string() : kind.substr(1), saveFileName] {
        const auto self = weak.lock();
        if (!self) return;
        if (session->status() != svc::MediaExportSession::Status::Completed) {
            fnd::log("video join: the export failed; the parts are kept");
            return;
        }
        for (const auto& path : urlArr) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
        self->downPartVideoDeleteWithFileName(headName);
        self->saveDownPathInUserDefaultWithPath(joinedTitle(saveTitle), videoURL, joinedIdentify(saveIdentify), false,
                                                headName, DownStateFinished, kind);
        const auto listener = self->downloadDelegate();
        if (listener && listener->responds(DownLoadDelegate::Op::DownloadVideoMergeFinish)) {
            listener->downloadVideoMergeFinish();
        } else if (!listener) {
            self->videoDownSuccessFinishWithFilename(headName, videosFolder() + "/" + saveFileName, false, kind);
        }
    });
}
