/*
 * Polls the server for one match with a repeating timer in two stages. Each tick() requests the
 * small change code, and a code that differs from the stored `code` leads to fetchMatch(), which
 * replaces `score` and posts the new entry. Both requests build their paths from `date` and
 * `match_id` when they are made, so these must be set before start(). The timer and the replies
 * hold weak references, so neither keeps a dropped receiver alive.
 */
#include "schedule/KRTScoreBinReceiver.h"

#include "core/AppConfig.h"
#include "core/DateExtensions.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/json/JsonReading.h"
#include "schedule/MatchLinkInfo.h"
#include "schedule/ScoreFiles.h"

#include <algorithm>

std::shared_ptr<KRTScoreBinReceiver> KRTScoreBinReceiver::create(std::string scoreHostBase) {
    // The constructor is private, so std::make_shared cannot reach it. Shared ownership is
    // required, because weak_from_this() gives an empty reference without it and every callback
    // would then return early.
    return std::shared_ptr<KRTScoreBinReceiver>(new KRTScoreBinReceiver(std::move(scoreHostBase)));
}

KRTScoreBinReceiver::~KRTScoreBinReceiver() {
    if (connectionTimer_) connectionTimer_->invalidate();
}

void KRTScoreBinReceiver::start() {
    // Drops an earlier timer first, so starting twice does not poll twice.
    stop();
    const std::weak_ptr<KRTScoreBinReceiver> weakSelf = weak_from_this();
    // The setting is held to at least one second: 0 or a negative value gives 1.
    const double interval = static_cast<double>(std::max<long long>(1, AppConfig::sharedManager().bifen_interval()));
    connectionTimer_ = fnd::Timer::scheduled(interval, true, [weakSelf](fnd::Timer&) {
        if (const auto self = weakSelf.lock()) self->tick();
    });
    connectionTimer_->fire();
}

void KRTScoreBinReceiver::stop() {
    if (connectionTimer_) connectionTimer_->invalidate();
    connectionTimer_.reset();
}

bool KRTScoreBinReceiver::isRunning() const { return connectionTimer_ && connectionTimer_->isValid(); }

void KRTScoreBinReceiver::pause() {
    // Zeroing the code makes the next non-zero code count as a change, so the match is fetched
    // again. resume() repeats this because a reply already under way can still set the code during
    // a pause.
    code = 0;
    if (connectionTimer_) connectionTimer_->pause();
}

void KRTScoreBinReceiver::resume() {
    code = 0;
    if (connectionTimer_) connectionTimer_->resume();
}

void KRTScoreBinReceiver::tick() {
    const std::weak_ptr<KRTScoreBinReceiver> weakSelf = weak_from_this();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self || !result->data || !result->data->is_object()) return;
            const auto it = result->data->find("code");
            // A missing or unreadable code counts as 0, which equals the starting value and so
            // fetches nothing on a fresh receiver.
            const auto newCode =
                static_cast<std::uint64_t>(it == result->data->end() ? 0 : fnd::jsonAsLongLong(*it).value_or(0));
            if (newCode == self->code) return;
            // Stored before the fetch is answered, so the next tick with the same code does not
            // request the match again.
            self->code = newCode;
            self->fetchMatch();
        },
        scoreHostBase_ + score_files::matchCodePath(jsonStringFromDate(date), static_cast<std::int64_t>(match_id)));
}

void KRTScoreBinReceiver::fetchMatch() {
    const std::weak_ptr<KRTScoreBinReceiver> weakSelf = weak_from_this();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self || !result->data || !result->data->is_object()) return;
            self->score = BaseObject::create<MatchLinkInfo>(*result->data);
            fnd::Notification notification;
            notification.name = kScoreActivityOfMatchNotification;
            notification.object = self->score;
            fnd::NotificationCenter::defaultCenter().post(std::move(notification));
        },
        scoreHostBase_ + score_files::matchPath(jsonStringFromDate(date), static_cast<std::int64_t>(match_id)));
}
