// The fetch cycle of the basketball statistics: binding, the poll timer, the walk through the
// six kinds with their change codes, the records kept and the notices to the page.

#include "stats/BifenView.h"

#include "core/AppConfig.h"
#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/table/TableView.h"
#include "stats/BIfenScoreRank.h"
#include "stats/BIfenStateTeam.h"
#include "stats/BifenItem.h"
#include "stats/BifenOnCourt.h"
#include "stats/BifenPlayerItem.h"
#include "stats/BifenReading.h"
#include "stats/BifenScoreTeam.h"
#include "stats/BifenTongjiConstant.h"
#include "stats/FootballHttpHelper.h"
#include "stats/MatchDataPaths.h"
#include "ui/TableViewAlert.h"

#include <algorithm>

namespace {

// These values are more than labels: they index the name table in BifenTongjiConstant and the two
// request arrays of the view, so they have to stay 0 to 5.
constexpr std::int64_t kBifen = 0;
constexpr std::int64_t kPlayer = 1;
constexpr std::int64_t kScoreTeam = 2;
constexpr std::int64_t kScoreRank = 3;
constexpr std::int64_t kStatsTeam = 4;
constexpr std::int64_t kOnCourt = 5;

// The kind after `type` in a cycle: 0, 1, 2, 5, 3, 4.
std::int64_t nextKind(std::int64_t type) {
    switch (type) {
    case kBifen: return kPlayer;
    case kPlayer: return kScoreTeam;
    case kScoreTeam: return kOnCourt;
    case kOnCourt: return kScoreRank;
    case kScoreRank: return kStatsTeam;
    // The team comparison ends the cycle. Callers test for kStatsTeam before they ask for the next
    // kind, so -1 is not meant to be fetched.
    default: return -1;
    }
}

// Guards the request arrays, which have six entries, against an index out of range.
bool isKind(std::int64_t type) { return type >= kBifen && type <= kOnCourt; }

template <class Record>
std::int64_t codeOf(const std::shared_ptr<const Record>& record) {
    // A missing record counts as code 0, so any other code from the server triggers the first
    // fetch, while a code of 0 reads as unchanged.
    return record ? record->itemCode : 0;
}

}  // namespace

BifenView::~BifenView() {
    if (timer_) timer_->invalidate();
}

void BifenView::creatContentVWithHost(const std::string& host, const std::string& visit, const std::string& date,
                                      std::weak_ptr<ui::ViewController> owner, std::weak_ptr<ui::TableView> table) {
    // Binding comes before the timer starts, because timerUpdateBegin starts no timer for an
    // unbound view and fires the first cycle right away.
    bind(host, visit, stripNullWithString(fnd::Json(date)), std::move(owner), std::move(table));
    bound_ = true;
    timerUpdateBegin();
}

void BifenView::timerUpdateBegin() {
    clearTableBackground();
    if (!isBound()) {
        scheduleEmptyState();
        return;
    }
    // A second call replaces the running timer instead of adding another, so the poll rate stays
    // the same.
    if (timer_) timer_->invalidate();
    // A configured interval of 0 or less is raised to 1.
    const auto interval = static_cast<double>(std::max<long long>(1, AppConfig::sharedManager().matchInterval()));
    // The timer is owned by the view, so its block holds the view weakly; otherwise the two would
    // keep each other alive.
    const std::weak_ptr<BifenView> weakSelf = sharedAs<BifenView>();
    timer_ = fnd::Timer::scheduled(interval, true, [weakSelf](fnd::Timer&) {
        if (const auto self = weakSelf.lock()) self->pullRefreshDate();
    });
    // Starts the first cycle now rather than after a full interval.
    timer_->fire();
}

void BifenView::timerUpdateStop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

bool BifenView::isUpdating() const { return timer_ && timer_->isValid(); }

void BifenView::cleanBifen() {
    MatchStatsPanel::cleanBifen();
    dropPageAndTable();
}

void BifenView::pullRefreshDate() { getMatchDateWithType(kBifen); }

// The entry to one step of the cycle. For a bound view the path is match id, change code, then the
// data file if needed, and back here with the next kind. An unbound view ends the cycle: the page
// is told, polling stops and the empty state is shown.
void BifenView::getMatchDateWithType(std::int64_t type) {
    clearTableBackground();
    if (isBound()) {
        getTongjiDataWithStaticPage(type);
        return;
    }
    reportLoaded();
    timerUpdateStop();
    scheduleEmptyState();
}

void BifenView::getTongjiDataWithStaticPage(std::int64_t type) {
    const std::weak_ptr<BifenView> weakSelf = sharedAs<BifenView>();
    FootballHttpHelper::basketballHttpNetworkGetTOngjiMatchIDWithMatchDate(
        matchDate, hostTeam, visitTeam,
        [weakSelf, type](const std::optional<std::string>& matchId) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // The answer replaces the stored id even when it is none. The id is handed in again
            // with the next lookup, as the last argument below.
            self->matchIDCurrent = matchId;
            self->getTongjiMatchCodeWithType(type, matchId);
        },
        matchIDCurrent);
}

void BifenView::getTongjiMatchCodeWithType(std::int64_t type, const std::optional<std::string>& matchId) {
    clearTableBackground();
    const std::weak_ptr<BifenView> weakSelf = sharedAs<BifenView>();
    FootballHttpHelper::basketballHttpNetworkGetTongjiCodeWithMatchDate(
        matchDate, matchId.value_or(""), BifenTongjiConstant::getTongjiStrWithType(type),
        [weakSelf, type, matchId](std::int64_t code) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // Any difference counts, not just a higher code. With code 7 stored for score_team, a
            // 7 skips the file and goes on to kind 5, while an 8 or a 6 fetches it first. An
            // unchanged last kind closes the cycle through updateTableV.
            if (code != self->storedCode(type)) {
                self->getTongjiDataWithMatchID(matchId, type);
            } else if (type == kStatsTeam) {
                self->updateTableV();
            } else {
                self->getMatchDateWithType(nextKind(type));
            }
        });
}

void BifenView::getTongjiDataWithMatchID(const std::optional<std::string>& matchId, std::int64_t type) {
    const std::string url = match_data_paths::basketballDataURL(
        matchDate, BifenTongjiConstant::getTongjiStrWithType(type), matchId.value_or(""));
    fnd::log("请求的url ____ " + url);
    // Incremented before use, so the first request is number 1 and 0 stays free for "not counted".
    const std::int64_t request = isKind(type) ? ++dataRequestsSent_[static_cast<std::size_t>(type)] : 0;
    const std::weak_ptr<BifenView> weakSelf = sharedAs<BifenView>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf, type, request](const RequestResultPtr& result) {
            if (const auto self = weakSelf.lock()) self->dealBackData(result->data, type, request);
        },
        url);
}

// Takes in a data reply and keeps the cycle going. A missing, empty or outdated reply leaves the
// stored record and its grid as they are, but the walk still moves on to the next kind.
void BifenView::dealBackData(const std::optional<fnd::Json>& reply, std::int64_t type, std::int64_t request) {
    // A reply older than one already stored for its kind (overlapping cycles) must not replace it.
    const bool current = !isKind(type) || request == 0 || request > dataRequestStored_[static_cast<std::size_t>(type)];
    // Gives both arms of the conditional below the same const lvalue type, so that a reply is not
    // copied just to look into it.
    static const fnd::Json kNoReply;
    const fnd::Json& data = bifen_reading::member(reply ? *reply : kNoReply, "data");
    const bool content = current && reply && isKind(type) && data.is_object() && !data.empty();
    if (content && storeRecord(*reply, type)) {
        // If requests 4 and 5 overlap and 5 is stored first, the later arrival of 4 fails the test
        // 4 > 5 and is dropped. The number moves only after a record was stored, so had 5 come
        // back without data, 4 would still be accepted.
        if (request != 0) dataRequestStored_[static_cast<std::size_t>(type)] = request;
        clearTableBackground();
        drawKind(type);
    }
    clearTableBackground();
    if (!itemBifen && !itemPlayer) scheduleEmptyState();
    if (type == kStatsTeam) {
        reportLoaded();
        return;
    }
    getMatchDateWithType(nextKind(type));
}

// The end of a cycle whose last change code was unchanged. One record among the five tested is
// enough to hold back the empty state, whereas dealBackData looks at the first two kinds alone.
void BifenView::updateTableV() {
    if (!itemBifen && !itemPlayer && !itemOnCourt && !itemScoreRank && !itemStateTeam) scheduleEmptyState();
    reportLoaded();
}

std::int64_t BifenView::storedCode(std::int64_t type) const {
    switch (type) {
    case kBifen: return codeOf(itemBifen);
    case kPlayer: return codeOf(itemPlayer);
    case kScoreTeam: return codeOf(itemScoreTeam);
    case kScoreRank: return codeOf(itemScoreRank);
    case kStatsTeam: return codeOf(itemStateTeam);
    case kOnCourt: return codeOf(itemOnCourt);
    default: return 0;
    }
}

// Replaces the record as a whole, which also sets the code that storedCode compares in the next
// cycle. Pointers obtained from the old record's lists must not be kept across this call.
bool BifenView::storeRecord(const fnd::Json& reply, std::int64_t type) {
    switch (type) {
    case kBifen: itemBifen = BaseObject::create<BifenItem>(reply); break;
    case kPlayer: itemPlayer = BaseObject::create<BifenPlayerItem>(reply); break;
    case kScoreTeam: itemScoreTeam = BaseObject::create<BifenScoreTeam>(reply); break;
    case kScoreRank: itemScoreRank = BaseObject::create<BIfenScoreRank>(reply); break;
    case kStatsTeam: itemStateTeam = BaseObject::create<BIfenStateTeam>(reply); break;
    case kOnCourt: itemOnCourt = BaseObject::create<BifenOnCourt>(reply); break;
    default: return false;
    }
    return true;
}

void BifenView::drawKind(std::int64_t type) {
    switch (type) {
    case kBifen:
        // The timeouts grid goes first because the periods grid is placed beneath it.
        createBifenData();
        creatBifenView();
        break;
    case kPlayer: creatPlayerView(); break;
    case kScoreTeam:
    case kOnCourt:
        // These two kinds have no grid of their own; they add marks and the extras row to the box
        // scores, so there is nothing to draw until the players are known.
        if (itemPlayer) creatPlayerView();
        break;
    case kScoreRank: creatScoreRankView(); break;
    case kStatsTeam: creatStateTeamView(); break;
    default: break;
    }
}

void BifenView::clearTableBackground() {
    if (const auto shown = table()) shown->setBackgroundView(nullptr);
}

void BifenView::scheduleEmptyState() {
    const std::weak_ptr<BifenView> weakSelf = sharedAs<BifenView>();
    // Runs later on the main loop, when the view or its table may be gone, so both are looked up
    // again inside the block.
    fnd::RunLoop::main().post([weakSelf] {
        const auto self = weakSelf.lock();
        const auto shown = self ? self->table() : nullptr;
        if (!shown) return;
        shown->reloadData();
        if (shown->tableFooterView()) return;
        // The empty footer also keeps the message from showing twice on this table.
        shown->setTableFooterView(ui::View::create());
        tableviewAlertWithText(*shown, "暂无数据", 1);
    });
}

void BifenView::reportLoaded() {
    // Reached at the end of a cycle and when an unbound view is asked to update. The table handed
    // over can be null, as the page's table is not owned here.
    if (stateBlock) stateBlock(true, table());
}
