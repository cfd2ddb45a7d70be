/*
 * Polls the score host and keeps the newest entries in bundler_, where rows look them up by id. A
 * timer tick reads the change code; a code other than code_ fetches the list, which is merged,
 * compared with the snapshot of the home list on a work queue, and announced by a notification.
 * Begun matches found missing return to the main run loop and are requested singly, with
 * singleMatchesInFlight_, requestTimes_ and the dump deciding which are asked again. Callbacks
 * hold weak pointers, so a late reply does nothing once the helper is gone.
 */
#include "schedule/KRTScoreActivityHelper.h"

#include "app/KRTBannerContent.h"
#include "core/AppConfig.h"
#include "core/DateExtensions.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "schedule/KRTScoreActivityDump.h"
#include "schedule/KRTScoreBinReceiver.h"
#include "schedule/MatchLinkInfo.h"
#include "schedule/ScoreFiles.h"

#include <algorithm>

namespace {

// A shared pointer rather than a plain static object, because weak_from_this needs a shared owner
// and resetForTesting must be able to drop the instance.
std::shared_ptr<KRTScoreActivityHelper>& scoreActivitySlot() {
    static std::shared_ptr<KRTScoreActivityHelper> helper;
    return helper;
}

// A missing or unreadable code counts as 0, the same value code_ has after a reset, so such a
// reply does not trigger a list fetch then.
std::int64_t scoreCodeOf(const fnd::Json& dic) {
    const auto it = dic.find("code");
    return it == dic.end() ? 0 : fnd::jsonAsLongLong(*it).value_or(0);
}

KRTScoreActivityHelper::EntryList scoreEntriesOf(const fnd::Json& dic) {
    KRTScoreActivityHelper::EntryList entries;
    LiveAllObj day;
    day.initContentWithDic(dic);
    for (const auto& element : day.liveALlList) {
        // Elements that yield no match are dropped here, which is why later steps use the entries
        // without a null check.
        if (auto entry = matchOfElement(element)) entries.push_back(std::move(entry));
    }
    return entries;
}

// A gap check's work item: a begun match the live list lacks, with its day.
struct MissingMatch {
    std::int64_t matchId;
    fnd::Date day;
};

}  // namespace

KRTScoreActivityHelper& KRTScoreActivityHelper::sharedActivity() {
    // Created on the main thread the first time the home list or a row asks for it.
    auto& slot = scoreActivitySlot();
    if (!slot) {
        slot.reset(new KRTScoreActivityHelper());
        // Runs after the slot owns the helper: inside the constructor weak_from_this would still
        // be empty and the observers would do nothing.
        slot->addNotifications();
    }
    return *slot;
}

void KRTScoreActivityHelper::resetForTesting() {
    auto& slot = scoreActivitySlot();
    if (slot) {
        slot->stop();
        slot->removeNotifications();
    }
    slot.reset();
}

// The snapshot starts as an empty list, not null, so a gap check may run before the home list has
// delivered its days.
KRTScoreActivityHelper::KRTScoreActivityHelper()
    : scoreHostBase(score_files::defaultScoreHostBase()),
      copyMatchList_(std::make_shared<const LiveDayList>()),
      scoreActivityDump_(std::make_shared<KRTScoreActivityDump>()) {}

KRTScoreActivityHelper::~KRTScoreActivityHelper() {
    if (connectionTimer_) connectionTimer_->invalidate();
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

void KRTScoreActivityHelper::addNotifications() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    const std::weak_ptr<KRTScoreActivityHelper> weakSelf = weak_from_this();
    // The names run against the effect: enabledAction pauses the polling on entering the
    // background, disabledAction resumes it on becoming active.
    center.addObserver(this, ui::kApplicationDidEnterBackgroundNotification, [weakSelf](const fnd::Notification&) {
        if (const auto self = weakSelf.lock()) self->enabledAction();
    });
    center.addObserver(this, ui::kApplicationDidBecomeActiveNotification, [weakSelf](const fnd::Notification&) {
        if (const auto self = weakSelf.lock()) self->disabledAction();
    });
}

void KRTScoreActivityHelper::removeNotifications() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void KRTScoreActivityHelper::start() {
    // Ends an earlier timer first, so calling start() twice does not leave two of them polling.
    stop();
    const std::weak_ptr<KRTScoreActivityHelper> weakSelf = weak_from_this();
    // An interval of 0 or less from the configuration becomes one second.
    const double interval = static_cast<double>(std::max<long long>(1, AppConfig::sharedManager().bifen_interval()));
    connectionTimer_ = fnd::Timer::scheduled(interval, true, [weakSelf](fnd::Timer&) {
        if (const auto self = weakSelf.lock()) self->fetchMatchScoreListCode();
    });
    // Makes the first poll happen now instead of after a full interval.
    connectionTimer_->fire();
}

void KRTScoreActivityHelper::stop() {
    if (connectionTimer_) connectionTimer_->invalidate();
    connectionTimer_.reset();
}

bool KRTScoreActivityHelper::isRunning() const { return connectionTimer_ && connectionTimer_->isValid(); }

void KRTScoreActivityHelper::pause() {
    // Forgetting the code makes the next nonzero code look new, so the list is fetched again after
    // a break even if the host's code has not moved.
    code_ = 0;
    if (connectionTimer_) connectionTimer_->pause();
}

void KRTScoreActivityHelper::resume() {
    // Reset here as well, because a list request sent before the pause may have stored its code in
    // the meantime.
    code_ = 0;
    if (connectionTimer_) connectionTimer_->resume();
}

void KRTScoreActivityHelper::enabledAction() {
    // Without a timer from start() there is nothing to pause or resume, so becoming active does
    // not begin polling by itself.
    if (!connectionTimer_) return;
    pause();
    if (binReceiver_) binReceiver_->pause();
}

void KRTScoreActivityHelper::disabledAction() {
    if (!connectionTimer_) return;
    resume();
    if (binReceiver_) binReceiver_->resume();
}

// The pointer is replaced as a whole; a gap check already running keeps the snapshot it captured.
void KRTScoreActivityHelper::copyMatchListFromArray(const LiveDayList& days) {
    // The days are copied (own element lists, shared entries) so the snapshot never changes.
    copyMatchList_ = std::make_shared<const LiveDayList>(copyLiveDays(days));
}

// Hands out the shared entry itself. A later merge puts a new object in its place, so a caller
// that keeps this pointer keeps the older values.
std::shared_ptr<MatchLinkInfo> KRTScoreActivityHelper::checkoutMatchFromId(std::int64_t matchId) const {
    const auto found = std::find_if(bundler_.begin(), bundler_.end(),
                                    [matchId](const auto& entry) { return entry->matchIdValue() == matchId; });
    return found == bundler_.end() ? nullptr : *found;
}

// Compares the id texts, while checkoutMatchFromId compares the numeric ids.
bool KRTScoreActivityHelper::containsObject(const MatchLinkInfo& entry) const {
    return std::any_of(bundler_.begin(), bundler_.end(),
                       [&entry](const auto& element) { return element->infoID == entry.infoID; });
}

void KRTScoreActivityHelper::postScoreNotification() const {
    // The closure captures nothing of the helper, so the notification is delivered even if the
    // helper is gone by then.
    fnd::RunLoop::main().post([] {
        fnd::NotificationCenter::defaultCenter().post(kScoreActivityOfMatchFromArrayNotification);
    });
}

void KRTScoreActivityHelper::fetchMatchScoreListCode() {
    const std::weak_ptr<KRTScoreActivityHelper> weakSelf = weak_from_this();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self || !result->data || !result->data->is_object()) return;
            const std::int64_t newCode = scoreCodeOf(*result->data);
            // With code_ 7 a reply of 8 fetches the list. If 9 arrives while that request is open
            // it is passed over, and a later tick sees 9 against the stored 8 and fetches again.
            if (newCode != self->code_ && !self->listFetchInFlight_) self->fetchMatchScoreList(newCode);
        },
        scoreHostBase + score_files::listCodePath());
}

void KRTScoreActivityHelper::fetchMatchScoreList(std::int64_t newCode) {
    listFetchInFlight_ = true;
    const std::weak_ptr<KRTScoreActivityHelper> weakSelf = weak_from_this();
    RequsetManager::requestFeedBackBlock(
        [weakSelf, newCode](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // Cleared before the reply is judged; otherwise one failed list would block every
            // later fetch.
            self->listFetchInFlight_ = false;
            if (!result->data || !result->data->is_object()) return;
            // The code is kept only once its list has arrived, so a failed list is asked again.
            self->code_ = newCode;
            const auto entries = scoreEntriesOf(*result->data);
            self->mergeLiveList(entries);
            // Gets only the entries of this reply, not bundler_, so a match that has dropped out
            // of the live list can be found missing.
            self->checkUpdateFromArray(entries);
            self->postScoreNotification();
        },
        scoreHostBase + score_files::listPath());
}

// Known matches are replaced in their position and new ones go to the end. Nothing is removed, so
// a match that leaves the live list keeps its last entry.
void KRTScoreActivityHelper::mergeLiveList(const EntryList& entries) {
    for (const auto& entry : entries) {
        const auto same = std::find_if(bundler_.begin(), bundler_.end(),
                                       [&entry](const auto& element) { return element->isEqual(*entry); });
        // Replacing needs both an equal id text somewhere in the list and an element that isEqual
        // accepts; otherwise the entry is appended.
        if (containsObject(*entry) && same != bundler_.end()) {
            *same = entry;
        } else {
            bundler_.push_back(entry);
        }
    }
}

void KRTScoreActivityHelper::checkUpdateFromArray(const EntryList& liveList) {
    // The work item gets its own references and copies, because the members belong to the main
    // thread. The snapshot is constant, the dump locks itself, and the set of open requests is
    // copied by value.
    auto snapshot = copyMatchList_;
    auto dump = scoreActivityDump_;
    auto inFlight = singleMatchesInFlight_;
    const std::weak_ptr<KRTScoreActivityHelper> weakSelf = weak_from_this();
    fnd::WorkQueue::global().async([weakSelf, snapshot, dump, inFlight, liveList] {
        std::vector<MissingMatch> missing;
        const fnd::Date now = fnd::Date::now();
        for (const auto& listElement : *snapshot) {
            const auto day = dayOfListElement(listElement);
            if (!day) continue;
            const auto midnight = fnd::parseDate(day->liveAllDate, "yyyy-MM-dd");
            // Days with an unreadable date and days still to come are skipped: at 15:00 on the
            // 10th, the 10th is checked and the 11th is not.
            if (!midnight || *midnight > now) continue;
            for (const auto& element : day->liveALlList) {
                const auto entry = matchOfElement(element);
                if (!entry) continue;
                const bool listed = std::any_of(liveList.begin(), liveList.end(),
                                                [&entry](const auto& live) { return live->isEqual(*entry); });
                // What remains has begun, is absent from the live list and has been neither
                // fetched singly nor given up.
                if (listed || dump->containsToMatch(*entry) || !entry->isBeginTheLive()) continue;
                // This copy may be out of date by now; toCaulkWithMatch_id tests the real set
                // again on the main thread.
                if (inFlight.count(entry->matchIdValue())) continue;
                missing.push_back({entry->matchIdValue(), *midnight});
            }
        }
        if (missing.empty()) return;
        fnd::RunLoop::main().post([weakSelf, missing] {
            const auto self = weakSelf.lock();
            if (!self) return;
            for (const auto& match : missing) self->toCaulkWithMatch_id(match.matchId, match.day);
        });
    });
}

// The id stays in the set from here until the reply, which is what blocks a second request.
void KRTScoreActivityHelper::toCaulkWithMatch_id(std::int64_t matchId, fnd::Date date) {
    // A match already being fetched alone is not asked for twice.
    if (!singleMatchesInFlight_.insert(matchId).second) return;
    const std::weak_ptr<KRTScoreActivityHelper> weakSelf = weak_from_this();
    RequsetManager::requestFeedBackBlock(
        [weakSelf, matchId](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // Removed on success and failure alike, so that a failed match can be requested by the
            // next gap check.
            self->singleMatchesInFlight_.erase(matchId);
            if (result->data && result->data->is_object()) {
                auto entry = BaseObject::create<MatchLinkInfo>(*result->data);
                // One success is enough: from here on the gap check passes this match over, and
                // newer values reach it through the live list.
                self->scoreActivityDump_->add(entry);
                const auto same = std::find_if(self->bundler_.begin(), self->bundler_.end(),
                                               [&entry](const auto& element) { return element->isEqual(*entry); });
                if (self->containsObject(*entry) && same != self->bundler_.end()) {
                    *same = entry;
                } else {
                    self->bundler_.push_back(entry);
                }
                self->postScoreNotification();
                return;
            }
            // Without an HTTP response the status is 0, which counts as an ordinary failure.
            const int status = result->httpURLResponse ? result->httpURLResponse->statusCode : 0;
            self->recordSingleMatchFailure(matchId, status);
        },
        scoreHostBase + score_files::matchPath(jsonStringFromDate(date), matchId));
}

void KRTScoreActivityHelper::recordSingleMatchFailure(std::int64_t matchId, int httpStatus) {
    const std::string key = std::to_string(matchId);
    const std::int64_t failures = requestTimes_.count(key) ? requestTimes_[key] : 0;
    // The count excludes the present failure: the first three see 0, 1 and 2 and allow another
    // try, the fourth sees 3 and gives up. A 404 gives up at once.
    if (failures > 2 || httpStatus == 404) {
        // A placeholder with only the id keeps the gap check from asking again.
        auto placeholder = std::make_shared<MatchLinkInfo>();
        placeholder->infoID = key;
        scoreActivityDump_->add(placeholder);
    }
    requestTimes_[key] = failures + 1;
}

// The handler runs only after a usable reply, so a caller must not wait for it to learn of a
// failure.
void KRTScoreActivityHelper::requestMatchSocreListWithDate(const std::string& day, ScoreListHandler handler) {
    const std::weak_ptr<KRTScoreActivityHelper> weakSelf = weak_from_this();
    RequsetManager::requestFeedBackBlock(
        [weakSelf, day, handler = std::move(handler)](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self || !result->data || !result->data->is_object()) return;
            auto entries = scoreEntriesOf(*result->data);
            // The day's earlier record goes only now that a good reply replaces it.
            auto& records = self->matchRecordList_;
            const auto held = std::find_if(records.begin(), records.end(),
                                           [&day](const auto& record) { return record.first == day; });
            if (held != records.end()) records.erase(held);
            // Erasing before appending keeps at most one record for each day.
            records.emplace_back(day, entries);
            if (handler) handler(entries);
        },
        scoreHostBase + score_files::finishedDayPath(day));
}

// Returns null both when the day has no record yet and when its record lacks the match.
std::shared_ptr<MatchLinkInfo> KRTScoreActivityHelper::socreOfMatchRecordByDate(const std::string& day,
                                                                                 std::int64_t matchId) const {
    for (const auto& [recordDay, entries] : matchRecordList_) {
        if (recordDay != day) continue;
        for (const auto& entry : entries) {
            if (entry->matchIdValue() == matchId) return entry;
        }
    }
    return nullptr;
}

void KRTScoreActivityHelper::receiveMatchWithId(std::uint64_t matchId, fnd::Date date) {
    // One receiver is created on first use and then pointed at each new match; its id, date and
    // code are set before start().
    if (!binReceiver_) binReceiver_ = KRTScoreBinReceiver::create(scoreHostBase);
    binReceiver_->match_id = matchId;
    binReceiver_->date = date;
    binReceiver_->code = 0;
    binReceiver_->start();
}

void KRTScoreActivityHelper::removeReceiveMatch() {
    // The receiver is stopped but kept, ready for the next receiveMatchWithId.
    if (binReceiver_) binReceiver_->stop();
}
