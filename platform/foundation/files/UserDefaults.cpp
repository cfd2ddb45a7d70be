/*
 * Keeps preferences as one Json dictionary in memory, backed by a property-list file. Getters go
 * through lookup, which loads the file on first use and leaves them to convert the value; setters
 * end in change, which edits the dictionary, schedules a delayed save and posts the notification.
 * synchronize writes a snapshot and compares two counters to tell whether anything is unsaved.
 * mutex_ is not recursive, so it is released before calls that lock it again, and saveMutex_ is
 * taken before it.
 */
#include "platform/foundation/files/UserDefaults.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/files/StoredFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace fnd {

namespace {

std::string_view withoutLeadingSpace(std::string_view text) {
    const auto start = text.find_first_not_of(" \t\n\r\f\v");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// A text's leading number the way the platform's numeric text readers take it.
double leadingDouble(std::string_view text) {
    // from_chars accepts neither leading space nor '+', so both go first. It stops at the first
    // character that cannot continue the number: " 3.5kg" gives 3.5, and "abc" gives 0.
    text = withoutLeadingSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() ? number : 0.0;
}

long long leadingInteger(std::string_view text) {
    text = withoutLeadingSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars leaves number unchanged when the value does not fit, so the result is clamped by
    // the sign still at the front: "-99999999999999999999" gives the lowest long long.
    if (error == std::errc::result_out_of_range) {
        return text.front() == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    }
    return error == std::errc() ? number : 0;
}

// The first character after an optional sign and any zeros decides: "-007" stops at 7 and is true,
// "000" has nothing left and "0.5" stops at the point, so both are false.
bool leadingTruth(std::string_view text) {
    text = withoutLeadingSpace(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    const auto start = text.find_first_not_of('0');
    if (start == std::string_view::npos) return false;
    const char first = text[start];
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

// Casting a double outside long long's range is undefined, so the limits are tested first. The
// bound is 2^63, one more than the largest long long, which a double cannot hold exactly.
long long truncated(double number) {
    if (std::isnan(number)) return 0;
    if (number >= 9.2233720368547758e18) return std::numeric_limits<long long>::max();
    if (number <= -9.2233720368547758e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(number);
}

std::string realText(double number) {
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 1e15) {
        return std::to_string(static_cast<long long>(number));
    }
    return Json(number).dump();
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    // Kept for the whole process: a save may be scheduled on the main loop.
    static UserDefaults* const defaults = new UserDefaults();
    return *defaults;
}

std::filesystem::path UserDefaults::filePath() {
    return AppFolders::preferences() / (std::string(kBundleIdentifier) + ".plist");
}

void UserDefaults::loadIfNeeded() const {
    if (loaded_) return;
    // Callers hold mutex_. The flag is set whatever the read gives, so a failed read is not tried
    // again before a reset.
    loaded_ = true;
    auto read = readStoredFile(filePath(), propertyListFormat(StoredRoot::dictionary));
    fileKeptForTheRun_ = !read.mayBeWritten();
    // A file that was moved aside does not count as known, even though saving a new one in its
    // place is allowed.
    storedValuesKnown_ = read.state == StoredFileState::read || read.state == StoredFileState::missing;
    stored_ = read.wasRead() ? std::move(read.value) : Json::object();
}

bool UserDefaults::storedValuesWereRead() const {
    std::lock_guard lock(mutex_);
    // Loading comes first because the flag starts out true and means nothing until the file has
    // been tried.
    loadIfNeeded();
    return storedValuesKnown_;
}

// Returns a copy, so the caller can use it after the lock is gone while other threads change the
// dictionaries. A stored value hides a registered one even when their kinds differ.
Json UserDefaults::lookup(const std::string& key) const {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    if (const auto found = stored_.find(key); found != stored_.end()) return *found;
    if (const auto found = registered_.find(key); found != registered_.end()) return *found;
    return nullptr;
}

Json UserDefaults::objectForKey(const std::string& key) const { return lookup(key); }

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    const Json value = lookup(key);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return std::string(value.get<bool>() ? "1" : "0");
    // Floats are tested before is_number, which is true for them as well.
    if (value.is_number_float()) return realText(value.get<double>());
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

long long UserDefaults::integerForKey(const std::string& key) const {
    const Json value = lookup(key);
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_number_float()) return truncated(value.get<double>());
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) return leadingInteger(value.get_ref<const std::string&>());
    return 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
    const Json value = lookup(key);
    if (value.is_number()) return value.get<double>();
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_string()) return leadingDouble(value.get_ref<const std::string&>());
    return 0.0;
}

float UserDefaults::floatForKey(const std::string& key) const { return static_cast<float>(doubleForKey(key)); }

bool UserDefaults::boolForKey(const std::string& key) const {
    const Json value = lookup(key);
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0.0;
    if (value.is_string()) return leadingTruth(value.get_ref<const std::string&>());
    return false;
}

std::optional<Bytes> UserDefaults::dataForKey(const std::string& key) const {
    const Json value = lookup(key);
    if (!value.is_binary()) return std::nullopt;
    const auto& bytes = value.get_binary();
    return Bytes(bytes.begin(), bytes.end());
}

std::optional<Json> UserDefaults::dictionaryForKey(const std::string& key) const {
    Json value = lookup(key);
    // Dates are held as objects too, so they must be told apart from real dictionaries.
    if (!value.is_object() || PropertyList::isDate(value)) return std::nullopt;
    return value;
}

std::optional<Json> UserDefaults::arrayForKey(const std::string& key) const {
    Json value = lookup(key);
    if (!value.is_array()) return std::nullopt;
    return value;
}

bool UserDefaults::setObject(const Json& value, const std::string& key) {
    if (value.is_null()) {
        removeObjectForKey(key);
        return true;
    }
    if (!PropertyList::isPropertyList(value)) return false;
    return change(key, value);
}

void UserDefaults::setString(const std::string& value, const std::string& key) { setObject(value, key); }

void UserDefaults::setInteger(long long value, const std::string& key) { change(key, value); }

void UserDefaults::setDouble(double value, const std::string& key) { change(key, value); }

void UserDefaults::setFloat(float value, const std::string& key) { change(key, static_cast<double>(value)); }

void UserDefaults::setBool(bool value, const std::string& key) { change(key, value); }

void UserDefaults::setData(const Bytes& value, const std::string& key) { change(key, Json::binary(value)); }

void UserDefaults::removeObjectForKey(const std::string& key) { change(key, nullptr); }

bool UserDefaults::change(const std::string& key, Json value) {
    // A key the file cannot hold would fail every later save.
    if (!PropertyList::isPropertyList(Json::object({{key, true}}))) return false;
    {
        std::lock_guard lock(mutex_);
        loadIfNeeded();
        // Removing an absent key still counts as a change and leads to a save and a notification.
        if (value.is_null()) {
            stored_.erase(key);
        } else {
            stored_[key] = std::move(value);
        }
        ++changes_;
    }
    // Both calls come after the lock is released: scheduleAutosave takes mutex_ itself, and an
    // observer of the notification may read or set values from its handler.
    scheduleAutosave();
    NotificationCenter::defaultCenter().post(kDidChangeNotification, this);
    return true;
}

void UserDefaults::scheduleAutosave() {
    {
        std::lock_guard lock(mutex_);
        // One pending save covers any number of changes, since synchronize writes the whole
        // dictionary as it stands when the task runs.
        if (autosavePending_) return;
        autosavePending_ = true;
    }
    const TaskId id = RunLoop::main().postAfter(kAutosaveDelaySeconds, [this] {
        {
            std::lock_guard lock(mutex_);
            // Cleared before saving, so a change made during the write schedules a save of its
            // own.
            autosavePending_ = false;
            autosave_ = 0;
        }
        synchronize();
    });
    std::lock_guard lock(mutex_);
    // The task may already have run on the main loop by now; its id is then stale and is not kept
    // for resetForTesting to cancel.
    if (autosavePending_) autosave_ = id;
}

void UserDefaults::registerDefaults(const Json& dictionary) {
    if (!dictionary.is_object()) return;
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : dictionary.items()) registered_[key] = value;
}

bool UserDefaults::synchronize() {
    // Held across the whole save, so an older snapshot cannot reach the file after a newer one.
    std::lock_guard saving(saveMutex_);
    Json snapshot;
    unsigned long long snapshotChanges = 0;
    {
        std::lock_guard lock(mutex_);
        if (changes_ == savedChanges_) return true;
        if (fileKeptForTheRun_) {
            log("the preferences file could not be read at first use: changes are kept in memory, not written over it");
            return false;
        }
        // Copying lets mutex_ go during the file write, so getters and setters need not wait for
        // the disk.
        snapshot = stored_;
        snapshotChanges = changes_;
    }
    if (!PropertyList::write(filePath(), snapshot)) {
        log("the preferences could not be saved: the changes are kept for the next save");
        return false;
    }
    std::lock_guard lock(mutex_);
    // Takes the count from the snapshot, not the current one: if changes_ was 5 when copied and is
    // 6 now, 5 is stored and the next synchronize writes again.
    savedChanges_ = snapshotChanges;
    return true;
}

void UserDefaults::resetForTesting() {
    TaskId pending = 0;
    {
        std::lock_guard lock(mutex_);
        pending = autosave_;
        loaded_ = false;
        fileKeptForTheRun_ = false;
        stored_ = Json::object();
        registered_ = Json::object();
        changes_ = savedChanges_ = 0;
        autosavePending_ = false;
        autosave_ = 0;
    }
    if (pending != 0) RunLoop::main().cancel(pending);
}

}  // namespace fnd
