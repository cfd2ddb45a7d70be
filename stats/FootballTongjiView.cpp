// The poll of the football statistics: binding, the timer, the wait for the kick-off and the
// cycle of the three files with the records kept.

#include "stats/FootballTongjiView.h"

#include "core/AppConfig.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/ui/table/TableView.h"
#include "stats/FootballHttpHelper.h"
#include "stats/FootballItem.h"
#include "stats/FootballTimeLineModule.h"
#include "stats/FootballTongjiModule.h"

#include <algorithm>

namespace {

// Only the event code is filled in; the other fields keep their defaults, so the code alone tells
// such a row from a received event.
FootballTimeLineItem markOf(const char* code) {
    FootballTimeLineItem mark;
    mark.infoEvent_code = code;
    return mark;
}

// The value of infoStatuss at which showEvents closes the timeline with an "end" mark.
constexpr int kEndedStatus = 3;

}  // namespace

// The timer's callback holds the view only weakly, so the view can go while a repeating timer is
// still scheduled; invalidating it ends the ticks.
FootballTongjiView::~FootballTongjiView() {
    if (timer_) timer_->invalidate();
}

// The order matters: the timer does not start until bound_ is set, and its first tick reads the
// day and the table that bind stores. The begin time has to be set beforehand through
// setMatchBeginTime, or that first tick reports a failure and stops the poll.
void FootballTongjiView::creatContentViewWithHostTeam(const std::string& host, const std::string& visit,
                                                      const std::string& date, std::weak_ptr<ui::ViewController> owner,
                                                      std::weak_ptr<ui::TableView> table) {
    bind(host, visit, date, std::move(owner), std::move(table));
    bound_ = true;
    timerUpdateBegin();
}

// Calling it again replaces the running timer, so two never poll side by side. A configured
// interval of 0 or less becomes 1.
void FootballTongjiView::timerUpdateBegin() {
    if (!bound_) return;
    if (timer_) timer_->invalidate();
    const auto interval = static_cast<double>(std::max<long long>(1, AppConfig::sharedManager().timerInterval()));
    const std::weak_ptr<FootballTongjiView> weakSelf = sharedAs<FootballTongjiView>();
    timer_ = fnd::Timer::scheduled(interval, true, [weakSelf](fnd::Timer&) {
        if (const auto self = weakSelf.lock()) self->refreshViewData();
    });
    // Runs the first refresh at once instead of one interval later.
    timer_->fire();
}

// Leaves bound_ as it is, so timerUpdateBegin can resume later without a new binding.
void FootballTongjiView::timerUpdateStop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

bool FootballTongjiView::isUpdating() const { return timer_ && timer_->isValid(); }

void FootballTongjiView::cleanBifen() {
    MatchStatsPanel::cleanBifen();
    dropPageAndTable();
}

void FootballTongjiView::refreshViewData() {
    const auto superTable = table();
    if (superTable) superTable->setBackgroundView(nullptr);
    if (matchDate.empty() || !matchBeginTime) {
        report(false);
        // Later ticks would meet the same missing values. Setting the begin time afterwards does
        // not restart the poll; timerUpdateBegin has to be called again.
        timerUpdateStop();
        if (superTable) superTable->reloadData();
        return;
    }
    // The comparison is strict, so a tick exactly at the begin time already fetches.
    if (*matchBeginTime > fnd::Date::now()) {
        // Not begun: the next ticks look again and start fetching by themselves.
        report(true);
        const std::weak_ptr<ui::TableView> weakTable = superTable;
        // The reload runs in a later turn of the main loop; the table is held weakly because it
        // may be gone by then.
        fnd::RunLoop::main().post([weakTable] {
            if (const auto shown = weakTable.lock()) shown->reloadData();
        });
        return;
    }
    requestMatchInfo();
}

// First link of the cycle: info, statistics, events. Each reply starts the next request even when
// it failed or was outdated, so one bad file does not hold up the others. The info comes first
// because showEvents reads the match status from it.
void FootballTongjiView::requestMatchInfo() {
    const std::int64_t number = numberRequest(kInfo);
    const std::weak_ptr<FootballTongjiView> weakSelf = sharedAs<FootballTongjiView>();
    FootballHttpHelper::footballHttpNetworkRequestMatchInfoWithHostTeam(
        "", "", matchDate,
        [weakSelf, number](const std::shared_ptr<FootballItem>& info) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // takeReply is not asked about a failed reply, so its number is not recorded: if
            // request 5 fails and request 4 answers late, 4 is still taken.
            if (info && self->takeReply(kInfo, number)) self->showItemInfo = info;
            self->requestStatistics();
        },
        fnd::textLongLongValue(matchId()));
}

void FootballTongjiView::requestStatistics() {
    const std::int64_t number = numberRequest(kStatistics);
    const std::weak_ptr<FootballTongjiView> weakSelf = sharedAs<FootballTongjiView>();
    FootballHttpHelper::footballHttpNetworkRequestTongjiWithHostTeam(
        "", "", matchDate,
        [weakSelf, number](const std::shared_ptr<FootballTongjiModule>& statistics) {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (statistics && self->takeReply(kStatistics, number)) self->showItemTongji = statistics;
            self->requestEvents();
        },
        fnd::textLongLongValue(matchId()));
}

void FootballTongjiView::requestEvents() {
    const std::int64_t number = numberRequest(kEvents);
    const std::weak_ptr<FootballTongjiView> weakSelf = sharedAs<FootballTongjiView>();
    FootballHttpHelper::footballHttpNetworkRequestTimeLineWithHostTeam(
        "", "", matchDate,
        [weakSelf, number](const std::shared_ptr<FootballTimeLineModule>& events) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // Failed and outdated replies both arrive as null and are then handled alike.
            self->showEvents(events && self->takeReply(kEvents, number) ? events : nullptr);
        },
        fnd::textLongLongValue(matchId()));
}

void FootballTongjiView::showEvents(std::shared_ptr<FootballTimeLineModule> events) {
    // A failed or outdated events reply keeps the timeline shown; the marks go only into a
    // freshly received list, so that they never come twice.
    const bool received = events != nullptr;
    if (events) {
        // A module without a list still replaces the one shown, which leaves the timeline section
        // with no rows.
        if (events->infoDataList) {
            auto& list = *events->infoDataList;
            // Two events of an ended match become four rows: begin, the two events, end. An empty
            // list still gets its marks.
            list.insert(list.begin(), markOf("begin"));
            if (showItemInfo && showItemInfo->infoStatuss == kEndedStatus) list.push_back(markOf("end"));
        }
        showItemTimeLine = std::move(events);
    }
    updateTableV();
    report(received);
}

// Numbers start at 1 and the record at 0, so a first reply passes. If request 2 answers before
// request 1, the record is 2 and reply 1 is dropped; a repeated reply with the same number is
// dropped too.
bool FootballTongjiView::takeReply(File file, std::int64_t number) {
    if (number <= repliesTaken_[file]) return false;
    repliesTaken_[file] = number;
    return true;
}

void FootballTongjiView::report(bool loaded) {
    if (stateBlock) stateBlock(loaded, table());
}
