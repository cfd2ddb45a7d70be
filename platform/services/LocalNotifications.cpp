/*
 * Keeps a date-ordered list of notifications in memory, mirrors it to a JSON file and sets a run
 * loop timer for each entry. Scheduling and cancelling lock the mutex, load the store if needed,
 * change the list and its timers together, then save. A timer leads to fire(), which takes the
 * entry out and passes it to deliver(), where presenting at once also ends up. ensureLoaded(),
 * armTimer(), enforceLimit() and save() count on the caller holding the mutex, which is not
 * recursive; fire() and deliver() lock it themselves.
 */
#include "platform/services/LocalNotifications.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/StoredFile.h"

namespace svc {

namespace {

fnd::Json toJson(const LocalNotification& n) {
    fnd::Json json = fnd::Json::object();
    json["identifier"] = n.identifier;
    json["fireDate"] = n.fireDate ? fnd::Json(*n.fireDate) : fnd::Json(nullptr);
    json["repeatInterval"] = n.repeatInterval;
    json["timeZone"] = n.timeZone;
    json["badge"] = n.applicationIconBadgeNumber;
    json["soundName"] = n.soundName;
    json["alertBody"] = n.alertBody;
    json["alertAction"] = n.alertAction;
    json["hasAction"] = n.hasAction;
    json["userInfo"] = n.userInfo;
    return json;
}

// A missing key or a value of the wrong kind gives the fallback, so one odd field does not make
// the entry invalid. A badge stored as the string "3", for instance, is not a number and reads as
// 0.
template <typename T>
T field(const fnd::Json& json, const char* key, T fallback) {
    const auto it = json.find(key);
    if (it == json.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : fallback;
    } else if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else {
        return it->is_number() ? it->template get<T>() : fallback;
    }
}

std::optional<LocalNotification> fromJson(const fnd::Json& json) {
    if (!json.is_object()) return std::nullopt;
    LocalNotification n;
    n.identifier = field<std::uint64_t>(json, "identifier", 0);
    // Identifiers are handed out from 1, so 0 means the entry is not a notification. This is the
    // one field an entry cannot do without.
    if (n.identifier == 0) return std::nullopt;
    if (const auto it = json.find("fireDate"); it != json.end() && it->is_number()) n.fireDate = it->get<double>();
    n.repeatInterval = field<int>(json, "repeatInterval", 0);
    n.timeZone = field<std::string>(json, "timeZone", "");
    n.applicationIconBadgeNumber = field<long>(json, "badge", 0);
    n.soundName = field<std::string>(json, "soundName", "");
    n.alertBody = field<std::string>(json, "alertBody", "");
    n.alertAction = field<std::string>(json, "alertAction", "");
    n.hasAction = field<bool>(json, "hasAction", true);
    if (const auto it = json.find("userInfo"); it != json.end()) n.userInfo = *it;
    return n;
}

// The stored list, read by the stored files' reader: a list holding anything but notifications
// is damaged.
struct StoredList {
    std::vector<LocalNotification> list;
    bool mayBeWritten = true;
};

StoredList readStore(const std::filesystem::path& path) {
    auto format = fnd::jsonFormat(fnd::StoredRoot::list, LocalNotifications::kMaximumStoreBytes);
    // Wraps the plain JSON parser so that one bad entry rejects the whole list instead of being
    // skipped. The same check lets the loop below dereference fromJson() without testing it.
    format.parse = [json = std::move(format.parse)](std::string_view bytes) -> std::optional<fnd::Json> {
        auto list = json(bytes);
        if (!list) return std::nullopt;
        for (const auto& item : *list) {
            if (!fromJson(item)) return std::nullopt;
        }
        return list;
    };
    const auto read = fnd::readStoredFile(path, format);
    StoredList stored;
    // Set before the early return, so the caller learns whether saving is allowed even when no
    // list was read.
    stored.mayBeWritten = read.mayBeWritten();
    if (!read.wasRead()) return stored;
    for (const auto& item : read.value) stored.list.push_back(*fromJson(item));
    return stored;
}

// Compares dates alone, an unset one counting as 0. Equal dates are equivalent, so the stable sort
// and upper_bound keep such entries in the order they were added.
bool sooner(const LocalNotification& a, const LocalNotification& b) {
    return a.fireDate.value_or(0) < b.fireDate.value_or(0);
}

}  // namespace

LocalNotifications& LocalNotifications::shared() {
    static LocalNotifications instance;
    return instance;
}

std::filesystem::path LocalNotifications::storePath() {
    return fnd::AppFolders::library() / "LocalNotifications" / "scheduled.json";
}

void LocalNotifications::ensureLoaded() {
    const auto path = storePath();
    if (path == loadedFrom_) return;
    // After a change of path the old timers must go first: they carry identifiers of the previous
    // list and could fire an entry of the new one that has the same number.
    for (const auto& [id, task] : timers_) fnd::RunLoop::main().cancel(task);
    timers_.clear();
    loadedFrom_ = path;
    auto stored = readStore(path);
    storeMayBeWritten_ = stored.mayBeWritten;
    scheduled_ = std::move(stored.list);
    std::stable_sort(scheduled_.begin(), scheduled_.end(), sooner);
    for (const auto& n : scheduled_) {
        // Keeps new identifiers above the stored ones: with 3 and 7 in the file, the next is 8.
        nextIdentifier_ = std::max(nextIdentifier_, n.identifier + 1);
        armTimer(n);
    }
}

// A date already past gives a negative delay, raised to 0: date 100 with the clock at 130 gives
// -30, so the entry is due at once. The timer captures only the identifier, since positions in the
// list shift; fire() looks the entry up again.
void LocalNotifications::armTimer(const LocalNotification& notification) {
    const double delay = notification.fireDate.value_or(0) - fnd::Clock::current().now();
    const std::uint64_t id = notification.identifier;
    timers_[id] = fnd::RunLoop::main().postAfter(
        std::max(0.0, delay), [this, id] { fire(id); }, this);
}

void LocalNotifications::save() const {
    fnd::Json list = fnd::Json::array();
    // A store that could not be read at load is left as it is for the run.
    if (!storeMayBeWritten_) return;
    for (const auto& n : scheduled_) list.push_back(toJson(n));
    fnd::FileSystem::createDirectory(loadedFrom_.parent_path());
    fnd::AtomicFile::write(loadedFrom_, list.dump());
}

// Drops from the back, where the latest dates are. With 64 entries scheduled, a new one later than
// all of them is itself dropped, though its caller still gets an identifier.
void LocalNotifications::enforceLimit() {
    while (scheduled_.size() > kMaximumScheduled) {
        const auto dropped = scheduled_.back().identifier;
        if (const auto it = timers_.find(dropped); it != timers_.end()) {
            fnd::RunLoop::main().cancel(it->second);
            timers_.erase(it);
        }
        scheduled_.pop_back();
    }
}

std::vector<LocalNotification> LocalNotifications::scheduledLocalNotifications() {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    return scheduled_;
}

std::uint64_t LocalNotifications::scheduleLocalNotification(LocalNotification notification) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    // Replaces whatever identifier the caller passed, so scheduling the same notification twice
    // makes two entries.
    notification.identifier = nextIdentifier_++;
    if (!notification.fireDate) notification.fireDate = fnd::Clock::current().now();
    // The new entry goes after those with the same date: with dates 10, 20, 30, another 20 lands
    // at index 2.
    const auto position = std::upper_bound(scheduled_.begin(), scheduled_.end(), notification, sooner);
    scheduled_.insert(position, notification);
    // Armed before the limit is enforced, so that if this entry is the one dropped, enforceLimit()
    // finds its timer and cancels it.
    armTimer(notification);
    enforceLimit();
    save();
    return notification.identifier;
}

bool LocalNotifications::cancelLocalNotification(const LocalNotification& notification) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    const auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                                 [&](const LocalNotification& n) { return n.identifier == notification.identifier; });
    if (it == scheduled_.end()) return false;
    if (const auto timer = timers_.find(it->identifier); timer != timers_.end()) {
        fnd::RunLoop::main().cancel(timer->second);
        timers_.erase(timer);
    }
    scheduled_.erase(it);
    save();
    return true;
}

void LocalNotifications::cancelAllLocalNotifications() {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    for (const auto& [id, task] : timers_) fnd::RunLoop::main().cancel(task);
    timers_.clear();
    scheduled_.clear();
    save();
}

void LocalNotifications::presentLocalNotificationNow(LocalNotification notification) {
    fnd::RunLoop::main().post([this, notification = std::move(notification)] { deliver(notification); });
}

void LocalNotifications::fire(std::uint64_t identifier) {
    std::optional<LocalNotification> fired;
    {
        // The lock must end with this block, because deliver() takes the same mutex. The entry is
        // removed before delivery, so a receiver that asks for the scheduled list no longer finds
        // it there.
        std::lock_guard lock(mutex_);
        timers_.erase(identifier);
        const auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                                     [&](const LocalNotification& n) { return n.identifier == identifier; });
        if (it == scheduled_.end()) return;
        fired = *it;
        scheduled_.erase(it);
        save();
    }
    deliver(*fired);
}

void LocalNotifications::deliver(const LocalNotification& notification) {
    Receiver receiver;
    {
        std::lock_guard lock(mutex_);
        delivered_.push_back(notification);
        // Copied so that it can be called without the lock: a receiver that schedules or cancels
        // from inside its call would otherwise deadlock.
        receiver = receiver_;
    }
    if (receiver) receiver(notification);
}

void LocalNotifications::setReceiver(Receiver receiver) {
    std::lock_guard lock(mutex_);
    receiver_ = std::move(receiver);
}

std::vector<LocalNotification> LocalNotifications::deliveredNotifications() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

void LocalNotifications::resetForTesting() {
    std::lock_guard lock(mutex_);
    // Covers the timers too, since armTimer() posts them with this object as their owner.
    fnd::RunLoop::main().cancelAll(this);
    timers_.clear();
    scheduled_.clear();
    // An empty path makes the next call read the store again; the file itself is left alone.
    loadedFrom_.clear();
    storeMayBeWritten_ = true;
    nextIdentifier_ = 1;
    receiver_ = nullptr;
    delivered_.clear();
}

}  // namespace svc
