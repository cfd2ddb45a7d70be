// The comment engine's text-live feed: over the shared WebSocket client, or by polling the
// text-live cache files. The list runs newest first.
#include "comments/CommentTool.h"

#include "comments/CommentHttpHalper.h"
#include "match/LiveTextElement.h"
#include "match/SocketManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/ui/app/Application.h"

#include <unordered_set>

namespace {

constexpr const char* kLiveTextRoom = "0";
constexpr std::size_t kLiveTextPageSize = 20;
constexpr std::size_t kLiveTextTopUpSize = 19;
constexpr double kScreenLitSeconds = 300;
// The list keeps the newest entries only: a match followed for hours, or a server that sends
// without end, does not grow it further.
constexpr std::size_t kLiveTextKeptEntries = 2000;

std::int64_t firstSid(const LiveTextElementList& list) { return list.empty() ? 0 : list.front()->infoLive_SID; }
std::int64_t lastSid(const LiveTextElementList& list) { return list.empty() ? 0 : list.back()->infoLive_SID; }

// Drops the oldest entries (at the end) past the number kept.
void keepNewestLiveText(LiveTextElementList& list) {
    if (list.size() > kLiveTextKeptEntries) list.erase(list.begin() + kLiveTextKeptEntries, list.end());
}

// The sequence numbers in the list, so that an entry sent again after a reconnection is found
// at once however long the list is. Entries without a number (0 or less) are never the same.
class LiveTextSids {
public:
    explicit LiveTextSids(const LiveTextElementList& list) {
        sids_.reserve(list.size());
        for (const auto& entry : list) {
            if (entry->infoLive_SID > 0) sids_.insert(entry->infoLive_SID);
        }
    }
    // False when the list holds it already; else it is held from now on.
    bool add(std::int64_t sid) { return sid <= 0 || sids_.insert(sid).second; }

private:
    std::unordered_set<std::int64_t> sids_;
};

}  // namespace

std::int64_t CommentTool::liveTextRowCount() const { return static_cast<std::int64_t>(commentLiveTextNBA.size()); }

void CommentTool::callLiveTextDataOut(bool oldestReached) {
    if (const auto block = liveTextDataOut) block(oldestReached);
}

void CommentTool::startLiveTextFresh() {
    if (!commentLiveTextRefresh) return;
    commentLiveTextRefresh = false;
    commentLiveTextNBA.clear();
    callLiveTextDataOut(false);
}

// ---- WebSocket feed ----

void CommentTool::socketInitConnectToGetDataAndReciveDataWithMatchID(const std::string& matchID,
                                                                     SocketFeedbackBlock feedbackBlock,
                                                                     LinkStateBlock linkStateBlock,
                                                                     MatchStateBlock matchStateBlock) {
    liveTextMatchID_ = matchID;
    const auto socket = SocketManager::shareManager();
    socket->setSocketPongData([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->startLiveTextFresh();
            self->socketSendData(true);
        }
    });
    socket->socketConnect();
    socket->setSocketLinkStatus(std::move(linkStateBlock));
    if (matchStateBlock) matchStateBlock(0);
    // The handler holds the engine until socketClean removes it or another start replaces it.
    socket->setSocketReciveData([self = shared_from_this(), feedbackBlock = std::move(feedbackBlock),
                                 matchStateBlock = std::move(matchStateBlock)](const std::optional<fnd::Json>& object) {
        self->receiveLiveTextMessage(object, feedbackBlock, matchStateBlock);
    });
}

void CommentTool::receiveLiveTextMessage(const std::optional<fnd::Json>& object, const SocketFeedbackBlock& feedbackBlock,
                                         const MatchStateBlock& matchStateBlock) {
    if (!object || !object->is_object()) return;
    const fnd::Json type = object->value("type", fnd::Json());
    const auto dataMember = object->find("data");
    static const fnd::Json none;
    const fnd::Json& data = dataMember != object->end() ? *dataMember : none;  // not copied: it may be large
    // One message adds at most a page of entries (what a "before" request asks for): the
    // first new ones in the order walked, those that continue the list. A longer message adds
    // no more; "after" requests bring the rest.
    if (type == "loaddata" && data.is_array()) {
        socketAutoDisabledScreen();
        LiveTextSids held(commentLiveTextNBA);
        LiveTextElementList added;
        for (const auto& element : data) {
            if (added.size() == kLiveTextPageSize) break;
            if (!element.is_object()) continue;
            auto entry = BaseObject::create<LiveTextElement>(element);
            rememberedLivePid_ = entry->infoLive_pid;
            if (held.add(entry->infoLive_SID)) added.push_back(std::move(entry));
        }
        // Each entry goes on top in the order received: the last one ends up first.
        commentLiveTextNBA.insert(commentLiveTextNBA.begin(), added.rbegin(), added.rend());
        keepNewestLiveText(commentLiveTextNBA);
        if (feedbackBlock) feedbackBlock(added, true);
        if (matchStateBlock) matchStateBlock(rememberedLivePid_);
    } else if (type == "attachdata" && data.is_array()) {
        LiveTextSids held(commentLiveTextNBA);
        LiveTextElementList added;
        for (auto element = data.rbegin(); element != data.rend() && added.size() < kLiveTextPageSize; ++element) {
            if (!element->is_object()) continue;
            auto entry = BaseObject::create<LiveTextElement>(*element);
            if (held.add(entry->infoLive_SID)) added.push_back(std::move(entry));
        }
        commentLiveTextNBA.insert(commentLiveTextNBA.end(), added.begin(), added.end());
        keepNewestLiveText(commentLiveTextNBA);
        if (data.size() < kLiveTextPageSize) callLiveTextDataOut(true);
        if (feedbackBlock) feedbackBlock(added, false);
    }
    if (!commentLiveTextNBA.empty() && lastSid(commentLiveTextNBA) == 1) callLiveTextDataOut(true);
}

fnd::Json CommentTool::liveTextRequest(const std::string& liveSid, bool newer) const {
    return fnd::Json{{"type", "init_data"}, {"room_id", ""},      {"saishi_id", liveTextMatchID_}, {"username", ""},
                     {"live_sid", liveSid}, {"axis", newer ? "after" : "before"}, {"num", newer ? "0" : "20"}};
}

void CommentTool::socketSendData(bool newer) {
    fnd::Json request;
    if (commentLiveTextNBA.empty()) {
        request = liveTextRequest("-1", false);
    } else {
        const std::int64_t anchor = newer ? firstSid(commentLiveTextNBA) : lastSid(commentLiveTextNBA);
        if (anchor <= 1) {
            callLiveTextDataOut(true);
            return;
        }
        request = liveTextRequest(std::to_string(anchor), newer);
    }
    const std::string text = fnd::dumpJsonPretty(request);
    SocketManager::shareManager()->socketSendData(fnd::Bytes(text.begin(), text.end()));
}

void CommentTool::commentLiveTextToLoadMore() { socketSendData(false); }

void CommentTool::socketConnect() { SocketManager::shareManager()->socketConnect(); }

void CommentTool::socketCutOffConnect() {
    SocketManager::shareManager()->socketCutOffConnect();
    liveTextDisable();
}

void CommentTool::socketClean() {
    socketCutOffConnect();
    const auto socket = SocketManager::shareManager();
    socket->setSocketReciveData(nullptr);
    socket->setSocketPongData(nullptr);
    socket->setSocketLinkStatus(nullptr);
}

// ---- Polling feed ----

void CommentTool::liveTextTimerTogetDataWithMatchID(const std::string& matchID, PollFeedbackBlock block, bool isRefresh) {
    if (!isRefresh) {
        liveTextLoadMoreWithMatchID(matchID, std::nullopt, std::move(block));
        return;
    }
    if (liveTextRefreshRunning_) {
        // One refresh chain at a time; this tick leaves it to the running one.
        if (block) block(std::nullopt, false, true);
        return;
    }
    liveTextRefreshRunning_ = true;
    CommentHttpHalper::liveTextGetMaxSidWithSaishiID(
        matchID, kLiveTextRoom,
        [weak = weak_from_this(), generation = liveTextFeedGeneration_, matchID,
         block = std::move(block)](std::optional<std::string> maxSid) {
            const auto self = weak.lock();
            if (self && generation != self->liveTextFeedGeneration_) return;
            if (!maxSid || !self) {
                if (self) self->liveTextRefreshRunning_ = false;
                if (block) block(LiveTextElementList{}, false, true);
                return;
            }
            self->startLiveTextFresh();
            if (self->commentLiveTextNBA.empty()) {
                self->liveTextRefreshRunning_ = false;
                self->liveTextLoadMoreWithMatchID(matchID, maxSid, block);
            } else {
                self->liveTextRefreshWithMatchID(matchID, *maxSid, block);
            }
        });
}

void CommentTool::liveTextRefreshWithMatchID(const std::string& matchID, const std::string& maxSid,
                                             PollFeedbackBlock block) {
    const std::int64_t newest = fnd::textLongLongValue(maxSid);
    const std::int64_t first = firstSid(commentLiveTextNBA);
    if (newest <= first) {
        liveTextRefreshRunning_ = false;
        if (lastSid(commentLiveTextNBA) != 1 && commentLiveTextNBA.size() <= kLiveTextTopUpSize) {
            liveTextLoadMoreWithMatchID(matchID, maxSid, block);
        }
        if (block) block(std::nullopt, false, true);
        return;
    }
    liveTextRefreshRunning_ = true;
    const std::string reference = commentLiveTextNBA.empty() ? maxSid : std::to_string(first);
    CommentHttpHalper::liveTextGetNewestDataWithSaishiID(
        matchID, kLiveTextRoom, reference,
        [weak = weak_from_this(), generation = liveTextFeedGeneration_, matchID, maxSid,
         block](std::optional<LiveTextElementList> answer) {
            const auto self = weak.lock();
            if (self && generation != self->liveTextFeedGeneration_) return;
            if (!answer || !self) {
                if (self) self->liveTextRefreshRunning_ = false;
                if (block) block(std::nullopt, false, true);
                return;
            }
            self->socketAutoDisabledScreen();
            LiveTextElementList added;
            for (auto entry = answer->rbegin(); entry != answer->rend(); ++entry) {
                if ((*entry)->infoLive_SID > firstSid(self->commentLiveTextNBA)) {
                    self->commentLiveTextNBA.insert(self->commentLiveTextNBA.begin(), *entry);
                    added.push_back(*entry);
                }
            }
            keepNewestLiveText(self->commentLiveTextNBA);
            if (block) block(added, true, true);
            if (added.empty()) {
                // The file brought nothing newer: the next tick tries again.
                self->liveTextRefreshRunning_ = false;
                return;
            }
            self->liveTextRefreshWithMatchID(matchID, maxSid, block);
        });
}

void CommentTool::liveTextLoadMoreWithMatchID(const std::string& matchID, const std::optional<std::string>& maxSid,
                                              PollFeedbackBlock block) {
    std::optional<std::string> reference = maxSid;
    if (!commentLiveTextNBA.empty()) {
        reference = std::to_string(lastSid(commentLiveTextNBA) - 1);
        socketAutoDisabledScreen();
    }
    if (!reference) {
        if (block) block(std::nullopt, false, false);
        return;
    }
    // This answer holds the engine until it arrives.
    CommentHttpHalper::liveTextGetMoreDataWithSaishiID(
        matchID, kLiveTextRoom, *reference,
        [self = shared_from_this(), generation = liveTextFeedGeneration_,
         block = std::move(block)](std::optional<LiveTextElementList> answer) {
            if (generation != self->liveTextFeedGeneration_) return;
            if (!answer) {
                if (block) block(std::nullopt, false, false);
                return;
            }
            LiveTextElementList added;
            for (const auto& entry : *answer) {
                auto& list = self->commentLiveTextNBA;
                if (list.empty() || entry->infoLive_SID < lastSid(list)) {
                    list.push_back(entry);
                    added.push_back(entry);
                }
            }
            keepNewestLiveText(self->commentLiveTextNBA);
            if (block) block(added, true, false);
            if (!self->commentLiveTextNBA.empty() && lastSid(self->commentLiveTextNBA) == 1) {
                self->callLiveTextDataOut(true);
            }
        });
}

// ---- Keeping the screen lit ----

void CommentTool::socketAutoDisabledScreen() {
    ui::Application::sharedApplication().setIdleTimerDisabled(true);
    if (screenLightCall_) fnd::RunLoop::main().cancel(*screenLightCall_);
    // The pending call does not keep the engine alive; the screen dims on time either way.
    screenLightCall_ = fnd::RunLoop::main().postAfter(kScreenLitSeconds, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->screenLightCall_.reset();
        ui::Application::sharedApplication().setIdleTimerDisabled(false);
    });
}

void CommentTool::socketDelayToCutScreenLight() { ui::Application::sharedApplication().setIdleTimerDisabled(false); }

void CommentTool::liveTextDisable() {
    // The owner has left: answers of the polls still under way belong to the old feed.
    ++liveTextFeedGeneration_;
    liveTextRefreshRunning_ = false;
    ui::Application::sharedApplication().setIdleTimerDisabled(false);
    if (screenLightCall_) fnd::RunLoop::main().cancel(*screenLightCall_);
    screenLightCall_.reset();
}
