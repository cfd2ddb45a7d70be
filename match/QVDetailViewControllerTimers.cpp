// The inside page's update timer, its tick, the HTTP text-live fetch and the match begin date.
#include "match/QVDetailViewController.h"

#include "comments/CommentTool.h"
#include "core/AppConfig.h"
#include "core/StripNulls.h"
#include "match/LiveTextElement.h"
#include "match/QVHeadNBALiveView.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "ui/TableViewAlert.h"

// The head is put up before startUpdateTimer, because that call runs timerScore at once and the
// tick already acts on headNBALiveView's status line.
void QVDetailViewController::currentMatchPlayingState() {
    // Text-live matches and finished matches with match info get the basketball head; live
    // pages without text live the plain score head, which shows "未开始" until told otherwise.
    const bool hasMatchInfo = neiyeContentAddResult.is_object() && !neiyeContentAddResult.empty();
    // Both tests must hold: a text-live page whose title lacks "vs" falls through and gets the
    // basketball head only with match info and a type other than kLive.
    if (isNBALiveTextShow() && fnd::contains(stitle, "vs")) {
        creatNBALiveTextView();
    } else if (hasMatchInfo && viewCtrlType != kLive) {
        creatNBALiveTextView();
    } else {
        creatLivingHeadViewWithDic(std::nullopt, std::nullopt);
    }
    startUpdateTimer();
}

// Tries the given text with seconds first, then the page's own "match_time" without seconds. When
// neither parses, neiyeLivingBeginTime ends up empty, which timerScore takes as a match that has
// begun.
void QVDetailViewController::neiyeLivingDateFormate(const std::string& text) {
    if (auto begin = fnd::parseDate(text, "yyyy-MM-dd HH:mm:ss")) {
        neiyeLivingBeginTime = begin;
        return;
    }
    const std::string matchTime =
        neiyeContentAddResult.is_object() ? stripNullWithString(neiyeContentAddResult.value("match_time", fnd::Json()))
                                          : std::string();
    neiyeLivingBeginTime = fnd::parseDate(matchTime, "yyyy-MM-dd HH:mm");
}

// Read only when startUpdateTimer schedules the timer, so a changed setting takes effect at the
// next restart, not in a timer already running.
double QVDetailViewController::updateTimerInterval() const {
    const auto& config = AppConfig::sharedManager();
    if (!isNBALiveTextShow()) return static_cast<double>(config.timerIntervalQuorvex());
    return static_cast<double>(config.textLiveVersion == 2 ? config.liveTextTimerInterval() : config.timerInterval());
}

// May be called again while a timer runs: the old one is stopped first, so two never tick side by
// side. The direct timerScore call spares the page a wait of one whole interval.
void QVDetailViewController::startUpdateTimer() {
    if (updateTimer) stopUpdateTimer();
    timerScore();
    // The timer holds the page weakly: a page released without its stop step stops ticking.
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    updateTimer = fnd::Timer::scheduled(updateTimerInterval(), true, [weakSelf](fnd::Timer& timer) {
        if (const auto self = weakSelf.lock()) self->timerScore();
        else timer.invalidate();
    });
}

void QVDetailViewController::stopUpdateTimer() {
    if (updateTimer) updateTimer->invalidate();
    updateTimer.reset();
}

// One tick: on version 2 text-live pages it asks for newer entries, then it compares the begin
// time with the clock. A begin time equal to now already counts as started.
void QVDetailViewController::timerScore() {
    if (isNBALiveTextShow() && AppConfig::sharedManager().textLiveVersion == 2) liveTextTimerWithState(1);
    const bool started = !neiyeLivingBeginTime || neiyeLivingBeginTime->secondsSince1970() <= fnd::Date::now().secondsSince1970();
    if (started) {
        // Replaces only the waiting text, so a status set from elsewhere survives and later ticks
        // find nothing left to change.
        if (headNBALiveView && headNBALiveView->midSubOfContent() == "未开始") headNBALiveView->updateMidMatchStatusWithStr("开始比赛");
    } else if (!isNBALiveTextShow()) {
        creatLivingHeadViewWithDic(std::nullopt, "未开始");
    }
}

// Only state 1 turns the last argument true. The reply may arrive after the page is gone, hence
// the weak pointer; a reply without entries still goes on as a count of 0, so that the table's
// loading signs are ended.
void QVDetailViewController::liveTextTimerWithState(int state) {
    if (!commentTool) return;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    commentTool->liveTextTimerTogetDataWithMatchID(
        matchID,
        [weakSelf](const std::optional<LiveTextElementList>& entries, bool /*delivered*/, bool newer) {
            const auto self = weakSelf.lock();
            if (self) self->mergeLiveTextBatch(entries ? entries->size() : 0, newer);
        },
        state == 1);
}

// The batch itself is not passed, only its size; the rows are read from commentTool's list, so
// commentTool must exist here. The table is touched only under option 4096 or 2, while the score
// below is updated under any option.
void QVDetailViewController::mergeLiveTextBatch(std::size_t delivered, bool newer) {
    const auto& list = commentTool->commentLiveTextNBA;
    const auto table = scrollVArr.empty() ? nullptr : std::dynamic_pointer_cast<PullTableView>(scrollVArr.front());
    if ((currentOpention == 4096 || currentOpention == 2) && table) {
        table->setPullTableIsLoadingMore(false);
        table->setPullTableIsRefreshing(false);
        if (!list.empty()) {
            table->setBackgroundView(nullptr);
            // A batch as long as the list is the whole list, and older entries are not inserted
            // singly, so both reload. With 45 entries of which 5 are newer, only those 5 go to
            // insertNewerLiveTextRows.
            if (delivered == list.size() || !newer) {
                table->reloadData();
            } else {
                insertNewerLiveTextRows(*table, delivered, true);
            }
        } else if (isCanShowNotDataBackground) {
            if (table->loadMoreView) table->loadMoreView->setHidden(true);
            tableviewAlertWithText(*table, "暂无数据", 1);
        } else if (table->loadMoreView) {
            table->loadMoreView->setHidden(false);
        }
    }
    // The score comes from the list's first entry; the empty last argument leaves the status line
    // as it is.
    if (!list.empty() && list.front() && headNBALiveView) {
        headNBALiveView->updateHostScore(fnd::stringWithFormat("%@", list.front()->infoHome_socre),
                                         fnd::stringWithFormat("%@", list.front()->infoVisit_score), "");
    }
}
