#pragma once

#include "comments/NeiyeCommentObj.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/JsonFwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class LiveTextElement;
using LiveTextElementList = std::vector<std::shared_ptr<LiveTextElement>>;

namespace ui {
class Button;
class TableView;
class View;
}  // namespace ui

// The comment engine that every page with comments embeds: per comment kind a hot list, a
// newest list, a loading state and a page counter; the list requests, posting with local
// replies, up and down votes, and the answers to the owner's table questions. The owner hands
// the same engine to the comment page, which goes on with the same lists. Main thread only.
class CommentTool : public std::enable_shared_from_this<CommentTool> {
public:
    // Request kinds.
    static constexpr int kCommentTypeLive = 1;
    static constexpr int kCommentTypeJijin = 2;
    static constexpr int kCommentTypeLuxiang = 4;
    // Page options (the owner's current tab).
    static constexpr int kOptionLive = 2;
    static constexpr int kOptionJijin = 4;
    static constexpr int kOptionReport = 8;
    static constexpr int kOptionReplay = 16;
    static constexpr int kOptionData = 64;
    static constexpr int kOptionGuess = 256;
    static constexpr int kOptionReplayComment = 1024;
    static constexpr int kOptionComment = 2048;
    static constexpr int kOptionTextLive = 4096;
    static constexpr int kOptionLottery = 8192;
    // Loading states.
    static constexpr std::int64_t kStateNotAsked = 1;
    static constexpr std::int64_t kStateWaitingForTap = 2;
    static constexpr std::int64_t kStateLoading = 4;
    static constexpr std::int64_t kStateFailed = 8;
    static constexpr std::int64_t kStateLoaded = 16;

    using Block = std::function<void()>;
    using FailBlock = std::function<void(const std::optional<fnd::Error>& error)>;
    using CountBlock = std::function<void(const std::optional<std::string>& count)>;
    using SendFeedbackBlock = std::function<void(const std::optional<std::string>& message, bool success,
                                                 const std::optional<std::string>& act,
                                                 const std::optional<std::string>& roomId)>;

    static std::shared_ptr<CommentTool> create();
    virtual ~CommentTool();

    // ---- Lists and requests ----
    // Kind 1, 2 or 4; other kinds do nothing.
    void requestHotCommentWithCommentType(int type, Block beginBlock, Block feedBackBlcok, Block successBlock,
                                          FailBlock failBlock);
    // The first page (`state` true) or the next older page of kind 2 or 4; other kinds do nothing.
    void requestNewestCommentWithState(bool state, int type, Block beginBlock, Block feedBackBlcok,
                                       Block successBlock, FailBlock failBlock);
    // The comment count of the replay file (kind 4) or the highlight file (any other kind).
    void requestCommentNewsNumFeedback(CountBlock block, int type);
    // The newest / hot list that the page option shows, or none.
    NeiyeCommentList* currentNewestCommentWithOpention(int option);
    NeiyeCommentList* currentHotCommentWithOpention(int option);
    void cleanLuxiangCommentData();

    // Posts a comment, or a reply to `replayItem`, which then gets a local reply record.
    void requestSendWithPostParameter(const fnd::Json& postParameter, const std::shared_ptr<NeiyeCommentObj>& replayItem,
                                      Block beginBlock, SendFeedbackBlock feedbackBlock, FailBlock failBlock,
                                      const std::string& contentStr);
    void requestCommentUpEventRequestWithTopBtn(const std::shared_ptr<ui::Button>& topBtn,
                                                const std::shared_ptr<NeiyeCommentObj>& commentID);
    void requestCommentDownEventRequestWithTopBtn(const std::shared_ptr<ui::Button>& topBtn,
                                                  const std::shared_ptr<NeiyeCommentObj>& commentID);

    // ---- Text live ----
    // (new entries, yes for newer entries put on top / no for older ones put at the end)
    using SocketFeedbackBlock = std::function<void(const LiveTextElementList& entries, bool newer)>;
    using LinkStateBlock = std::function<void(std::int64_t state)>;
    using MatchStateBlock = std::function<void(std::int64_t state)>;
    // (new entries or none, a file answer was merged, yes for the refresh direction)
    using PollFeedbackBlock =
        std::function<void(const std::optional<LiveTextElementList>& entries, bool delivered, bool newer)>;
    // Yes: the oldest entry of the live is in the list; no: the list was emptied for a fresh start.
    using LiveTextDataOutBlock = std::function<void(bool oldestReached)>;

    // Starts the WebSocket feed of the match on the shared client.
    void socketInitConnectToGetDataAndReciveDataWithMatchID(const std::string& matchID, SocketFeedbackBlock feedbackBlock,
                                                             LinkStateBlock linkStateBlock,
                                                             MatchStateBlock matchStateBlock);
    // Writes one request: newer entries (yes) or older ones (no).
    void socketSendData(bool newer);
    void commentLiveTextToLoadMore();
    void socketConnect();
    void socketCutOffConnect();
    // Cuts the connection and removes the feed's handlers from the shared client.
    void socketClean();
    // One poll of the cache files: the refresh direction (max sid, then newer files) or older entries.
    void liveTextTimerTogetDataWithMatchID(const std::string& matchID, PollFeedbackBlock block, bool isRefresh);
    void liveTextRefreshWithMatchID(const std::string& matchID, const std::string& maxSid, PollFeedbackBlock block);
    void liveTextLoadMoreWithMatchID(const std::string& matchID, const std::optional<std::string>& maxSid,
                                     PollFeedbackBlock block);
    // Keeps the screen lit for the next 300 s; lets it dim again; both at once and cancelled.
    // liveTextDisable also ends the polls in flight: their answers change nothing any more.
    void socketAutoDisabledScreen();
    void socketDelayToCutScreenLight();
    void liveTextDisable();

    // ---- Table answers ----
    int tableviewSeationWithCommentType(int option) const;
    std::int64_t tableviewNumRowsWithCommentType(int option, std::int64_t section) const;
    float tableViewHeadSectionHeightWithCommentType(int option, std::int64_t section) const;
    // A tap on a header whose text is the title runs `select` while `target` lives.
    std::shared_ptr<ui::View> tableViewHeadSectionViewWithCommentType(int option, std::int64_t section,
                                                                      const ui::TableView& tableview,
                                                                      std::weak_ptr<const void> target,
                                                                      std::function<void()> select,
                                                                      const std::string& title) const;
    float tableViewFooterSectionHeightWithCommentType(int option, std::int64_t section) const;
    std::shared_ptr<ui::Button> tableViewFooterSectionViewWithCommentType(int option, std::int64_t section,
                                                                          const ui::TableView& tableview,
                                                                          Block andClickEvent);
    std::shared_ptr<ui::Button> tableViewFooterViewAtTableView(const ui::TableView& tableView, Block andClickEvent);
    void footBtnClickEvent();
    void footBtnMoreClickEvent();
    // The section header's text for the option and section ("热门评论", "最新评论", ...).
    std::string sectionHeaderTitle(int option, std::int64_t section, const std::string& title) const;
    // The footer's title in a loading state.
    static std::string footerTitleForState(std::int64_t state);

    // ---- State ----
    NeiyeCommentList commentQuorvex;
    NeiyeCommentList commentJijingHot;
    NeiyeCommentList commentJijing;
    NeiyeCommentList commentLuxiangHot;
    NeiyeCommentList commentLuxiang;
    std::int64_t commentStateQuorvex = 0;
    std::int64_t commentStateJijin = kStateNotAsked;
    std::int64_t commentStateLuxiang = kStateNotAsked;
    std::int64_t commentPageJijin = 0;
    std::int64_t commentPageLuxiang = 0;
    std::optional<std::string> commentCountJiJing;
    std::optional<std::string> commentCountLuxiang;
    std::string commentFilenameJijin;
    std::string commentFilenameLuxiang;
    void setCommentFilenameJijin(const std::string& name) { commentFilenameJijin = name; }
    void setCommentFilenameLuxiang(const std::string& name) { commentFilenameLuxiang = name; }
    void setCommentStateLuxiang(std::int64_t state) { commentStateLuxiang = state; }
    // Opening at a given comment: while the flag is up every newest page restarts from the page.
    std::int64_t commentPageJump = 0;
    bool scrollToAssignCommentPosition = false;
    // Count texts the owner keeps here for its own buttons.
    std::optional<std::string> commentJijinNum;
    std::optional<std::string> commentLuxiangNum;
    Block btnClickEventBlock;
    Block btnClickEventTableFootVBlock;
    // The text live, newest entry first.
    LiveTextElementList commentLiveTextNBA;
    // Raised by the owner when what is shown went stale: the next start of a delivery empties the list.
    bool commentLiveTextRefresh = false;
    LiveTextDataOutBlock liveTextDataOut;
    void setLiveTextDataOut(LiveTextDataOutBlock block) { liveTextDataOut = std::move(block); }

protected:
    CommentTool() = default;
    virtual void init();

private:
    struct Kind {
        NeiyeCommentList* hot = nullptr;
        NeiyeCommentList* newest = nullptr;
        std::int64_t* state = nullptr;
        std::int64_t* page = nullptr;
        std::string* filename = nullptr;
    };
    // The lists, state, page counter and file of a request kind; all null for another kind.
    Kind kindOfType(int type);
    // Rows of the text-live list.
    std::int64_t liveTextRowCount() const;
    static void playVoteAnimation(ui::Button& button);
    void callLiveTextDataOut(bool oldestReached);
    // Empties the list when the owner raised the refresh flag.
    void startLiveTextFresh();
    void receiveLiveTextMessage(const std::optional<fnd::Json>& object, const SocketFeedbackBlock& feedbackBlock,
                                const MatchStateBlock& matchStateBlock);
    fnd::Json liveTextRequest(const std::string& liveSid, bool newer) const;

    std::string liveTextMatchID_;
    std::int32_t rememberedLivePid_ = 0;
    std::optional<std::uint64_t> screenLightCall_;
    bool liveTextRefreshRunning_ = false;
    // Counts the owner's leaving (liveTextDisable): a poll answers only within its own count.
    std::uint64_t liveTextFeedGeneration_ = 0;
    void sendVote(const std::shared_ptr<ui::Button>& button, const std::shared_ptr<NeiyeCommentObj>& record, bool up);
};
