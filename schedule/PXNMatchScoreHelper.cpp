/*
 * Polls a small change code and downloads the larger score file only when that code differs from
 * the one last stored. connection starts a repeating timer, and each tick goes either to the
 * single match or to the whole live list, depending on the id. Answers travel from the request
 * callback through a posted main-loop task to the delegate. code_ remembers what was last fetched,
 * while round_ ties each answer to the run that asked for it, so that destructive can disown
 * requests still in flight. connection may be called again after destructive, which leaves no
 * timer behind.
 */
#include "schedule/PXNMatchScoreHelper.h"

#include "core/AppConfig.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "schedule/LiveAllObj.h"
#include "schedule/MatchLinkInfo.h"
#include "schedule/ScoreFiles.h"

#include <algorithm>
#include <limits>

namespace {

// A missing or unconvertible code counts as 0. That equals a freshly reset code_, so it starts no
// fetch then, but after a stored code of 5 it counts as a change.
std::int64_t matchScoreCodeOf(const fnd::Json& dic) {
    const auto it = dic.find("code");
    return it == dic.end() ? 0 : fnd::jsonAsLongLong(*it).value_or(0);
}

}  // namespace

std::shared_ptr<PXNMatchScoreHelper> PXNMatchScoreHelper::create() { return initForMatchId(0, ""); }

// Plain new is used because the constructor is private and out of reach of make_shared. The shared
// pointer is required: the weak_from_this calls below depend on it.
std::shared_ptr<PXNMatchScoreHelper> PXNMatchScoreHelper::initForMatchId(std::int64_t matchId, std::string date) {
    return std::shared_ptr<PXNMatchScoreHelper>(new PXNMatchScoreHelper(matchId, std::move(date)));
}

PXNMatchScoreHelper::PXNMatchScoreHelper(std::int64_t matchId, std::string date)
    : scoreHostBase(score_files::defaultScoreHostBase()), date_(std::move(date)), matchId_(matchId) {}

// The timer holds only a weak pointer, so this can run while polling is active and must stop the
// timer itself. The run loop and the notification center are keyed by this address, so both are
// cleared before it becomes invalid.
PXNMatchScoreHelper::~PXNMatchScoreHelper() {
    fnd::log("MatchScoreHelper Dealloc");
    delegate_.reset();
    if (connectionTimer_) connectionTimer_->invalidate();
    fnd::RunLoop::main().cancelAll(this);
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

// Clearing code_ makes the next nonzero code count as new, even one already fetched. A repeated
// call keeps the existing timer and only fires it again.
void PXNMatchScoreHelper::connection() {
    code_ = 0;
    if (!connectionTimer_) {
        const std::weak_ptr<PXNMatchScoreHelper> weakSelf = weak_from_this();
        // The lower bound of 1 keeps a zero or negative setting from giving a useless interval: 0
        // becomes 1 second, 30 stays 30.
        const double interval =
            static_cast<double>(std::max<long long>(1, AppConfig::sharedManager().bifen_interval()));
        // The poller owns the timer and the timer owns this closure, so a strong capture would
        // form a cycle and the destructor would never run.
        connectionTimer_ = fnd::Timer::scheduled(interval, true, [weakSelf](fnd::Timer&) {
            if (const auto self = weakSelf.lock()) self->actionConnectionTimer();
        });
    }
    connectionTimer_->fire();
}

void PXNMatchScoreHelper::destructive() {
    code_ = 0;
    // Requests carry the round they were sent in. One sent in round 0 that answers after this step
    // finds round 1 and is dropped by sameRound.
    ++round_;
    fnd::RunLoop::main().cancelAll(this);
    if (connectionTimer_) connectionTimer_->invalidate();
    connectionTimer_.reset();
}

void PXNMatchScoreHelper::addNotification() {
    // Dropping earlier registrations first keeps a second call from handling each notification
    // twice.
    removeNotification();
    auto& center = fnd::NotificationCenter::defaultCenter();
    const std::weak_ptr<PXNMatchScoreHelper> weakSelf = weak_from_this();
    center.addObserver(this, ui::kApplicationWillEnterForegroundNotification, [weakSelf](const fnd::Notification&) {
        if (const auto self = weakSelf.lock()) self->applicationWillEnterForeground();
    });
    center.addObserver(this, ui::kApplicationDidEnterBackgroundNotification, [weakSelf](const fnd::Notification&) {
        if (const auto self = weakSelf.lock()) self->applicationDidEnterBackground();
    });
}

void PXNMatchScoreHelper::removeNotification() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void PXNMatchScoreHelper::applicationWillEnterForeground() {
    fnd::log("从后台进入到前台   重新开始定时器");
    resume();
}

void PXNMatchScoreHelper::applicationDidEnterBackground() {
    fnd::log("进入到后台，关闭掉定时器");
    pause();
}

void PXNMatchScoreHelper::resume() {
    // The reset makes the first nonzero code after the return fetch fresh data. Without a timer,
    // nothing else happens here.
    code_ = 0;
    if (connectionTimer_) connectionTimer_->resume();
}

// round_ stays the same, so an answer already under way can still be delivered and set code_
// during the pause; resume therefore clears it again.
void PXNMatchScoreHelper::pause() {
    code_ = 0;
    if (connectionTimer_) connectionTimer_->pause();
}

void PXNMatchScoreHelper::actionConnectionTimer() {
    if (matchId_ == 0 || matchId_ == std::numeric_limits<std::int64_t>::max()) {
        fetchLiveMatchesCode();
    } else {
        fetchLiveMatchCodeWithMatchId(matchId_, date_);
    }
}

// First half of a match poll: reads only the code and asks for the match file if it moved. The id
// and date are copied into the callback, because the date reference may not outlive this call.
void PXNMatchScoreHelper::fetchLiveMatchCodeWithMatchId(std::int64_t matchId, const std::string& date) {
    const std::weak_ptr<PXNMatchScoreHelper> weakSelf = weak_from_this();
    const std::uint64_t round = round_;
    RequsetManager::requestFeedBackBlock(
        [weakSelf, round, matchId, date](const RequestResultPtr& result) {
            const auto self = sameRound(weakSelf, round);
            if (!self || !result->data || !result->data->is_object()) return;
            const std::int64_t newCode = matchScoreCodeOf(*result->data);
            // Any difference counts, not just a higher number: with 7 stored, 7 stops here while 8
            // or 6 goes on.
            if (newCode == self->code_) return;
            self->fetchLiveMatchWithMatchIdCode(matchId, date, newCode);
        },
        scoreHostBase + score_files::matchCodePath(date, matchId));
}

// The code comes from the preceding code request and travels in the closure; the match file's own
// content is not consulted for it, unlike in list mode.
void PXNMatchScoreHelper::fetchLiveMatchWithMatchIdCode(std::int64_t matchId, const std::string& date,
                                                        std::int64_t code) {
    const std::weak_ptr<PXNMatchScoreHelper> weakSelf = weak_from_this();
    const std::uint64_t round = round_;
    RequsetManager::requestFeedBackBlock(
        [weakSelf, round, code](const RequestResultPtr& result) {
            const auto self = sameRound(weakSelf, round);
            if (!self || !result->data || !result->data->is_object()) return;
            // The code is committed only with its data, so a failed fetch is asked again.
            self->code_ = code;
            self->deliverEntity(BaseObject::create<MatchLinkInfo>(*result->data));
        },
        scoreHostBase + score_files::matchPath(date, matchId));
}

// Fetches without a code check and leaves code_ alone, so a later poll may fetch and deliver the
// same file again.
void PXNMatchScoreHelper::fetchLiveMatchWithMatchId(std::int64_t matchId, const std::string& date) {
    const std::weak_ptr<PXNMatchScoreHelper> weakSelf = weak_from_this();
    const std::uint64_t round = round_;
    RequsetManager::requestFeedBackBlock(
        [weakSelf, round](const RequestResultPtr& result) {
            const auto self = sameRound(weakSelf, round);
            if (!self || !result->data || !result->data->is_object()) return;
            self->deliverEntity(BaseObject::create<MatchLinkInfo>(*result->data));
        },
        scoreHostBase + score_files::matchPath(date, matchId));
}

// The returned strong pointer keeps the poller alive for the rest of the callback that asked.
std::shared_ptr<PXNMatchScoreHelper> PXNMatchScoreHelper::sameRound(const std::weak_ptr<PXNMatchScoreHelper>& weakSelf,
                                                                    std::uint64_t round) {
    auto self = weakSelf.lock();
    return self && self->round_ == round ? self : nullptr;
}

void PXNMatchScoreHelper::deliverEntity(const std::shared_ptr<MatchLinkInfo>& entry) {
    const std::weak_ptr<PXNMatchScoreHelper> weakSelf = weak_from_this();
    // The round is checked again when the task runs, since destructive may come between posting
    // and running. The delegate is also locked only then, so a receiver that has gone is skipped.
    fnd::RunLoop::main().post([weakSelf, round = round_, entry] {
        const auto self = sameRound(weakSelf, round);
        if (!self) return;
        const auto delegate = self->delegate_.lock();
        using Op = PXNMatchScoreHelperDelegate::Op;
        // responds returns false by default, so a delegate has to override it as well as the
        // callback to receive anything.
        if (delegate && delegate->responds(Op::ScoreDidFinishedWithMatchEntity)) {
            delegate->scoreDidFinishedWithMatchEntity(entry);
        }
    });
}

void PXNMatchScoreHelper::deliverMatches(std::vector<std::shared_ptr<MatchLinkInfo>> entries) {
    const std::weak_ptr<PXNMatchScoreHelper> weakSelf = weak_from_this();
    fnd::RunLoop::main().post([weakSelf, round = round_, entries = std::move(entries)] {
        const auto self = sameRound(weakSelf, round);
        if (!self) return;
        const auto delegate = self->delegate_.lock();
        using Op = PXNMatchScoreHelperDelegate::Op;
        if (delegate && delegate->responds(Op::ScoreDidFinishedWithMatches)) delegate->scoreDidFinishedWithMatches(entries);
    });
}

void PXNMatchScoreHelper::fetchLiveMatchesCode() {
    const std::weak_ptr<PXNMatchScoreHelper> weakSelf = weak_from_this();
    const std::uint64_t round = round_;
    RequsetManager::requestFeedBackBlock(
        [weakSelf, round](const RequestResultPtr& result) {
            const auto self = sameRound(weakSelf, round);
            if (!self || !result->data || !result->data->is_object()) return;
            const std::int64_t newCode = matchScoreCodeOf(*result->data);
            fnd::log("当前code是：" + std::to_string(newCode));
            if (newCode == self->code_) {
                fnd::log("此时code不足以进行请求");
                return;
            }
            fnd::log("code不等于code，进行请求");
            self->fetchLiveMatches();
        },
        scoreHostBase + score_files::listCodePath());
}

void PXNMatchScoreHelper::fetchLiveMatches() {
    const std::weak_ptr<PXNMatchScoreHelper> weakSelf = weak_from_this();
    const std::uint64_t round = round_;
    RequsetManager::requestFeedBackBlock(
        [weakSelf, round](const RequestResultPtr& result) {
            const auto self = sameRound(weakSelf, round);
            if (!self) return;
            if (!result->data || !result->data->is_object()) return;
            // Here the code is read from the list file itself, so it always matches the data
            // delivered. If the list has no code, 0 is stored and the next nonzero code triggers
            // another fetch.
            self->code_ = matchScoreCodeOf(*result->data);
            LiveAllObj day;
            day.initContentWithDic(*result->data);
            std::vector<std::shared_ptr<MatchLinkInfo>> entries;
            for (const auto& element : day.liveALlList) {
                // Elements that yield no entry are skipped, so the result can be shorter than the
                // file's list; the rest keep their order. An empty result is still delivered.
                if (auto entry = matchOfElement(element)) entries.push_back(std::move(entry));
            }
            self->deliverMatches(std::move(entries));
        },
        scoreHostBase + score_files::listPath());
}
