#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/files/Bytes.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace fnd {

// The app's preferences: a dictionary of property-list values kept in
// Library/Preferences/com.quorvex.client.plist, loaded on first use.
//
// Reading consults the stored values first, then the registered defaults (a domain that lives in
// memory for this process only and is never written). Setting or removing a value changes memory at
// once, posts "NSUserDefaultsDidChangeNotification" (sender: this object), and schedules a save on
// the main run loop `kAutosaveDelaySeconds` later; synchronize() saves at once. Saving writes the
// whole dictionary atomically; a save that fails is logged and its changes are saved by the next
// one (the next change schedules it). A file whose bytes do not read as a dictionary (damaged,
// cut short, beyond PropertyListLimits, another root) is moved aside to "….plist.unreadable" at
// first use and the values start empty; a file that exists but cannot be opened or read then is
// left alone for the rest of the process: values start empty, changes stay in memory and no save
// writes over it. Texts read that are not well-formed UTF-8 are repaired (see PropertyList.h), so
// that they do not fail every later save. All functions may be called from any thread.
class UserDefaults {
public:
    static constexpr const char* kBundleIdentifier = "com.quorvex.client";
    static constexpr const char* kDidChangeNotification = "NSUserDefaultsDidChangeNotification";
    static constexpr double kAutosaveDelaySeconds = 1.0;

    static UserDefaults& standard();

    // The value under `key` (stored, else registered); null when there is none.
    Json objectForKey(const std::string& key) const;
    // Text as it is, a number as its decimal text, a boolean as "1" or "0"; none otherwise.
    std::optional<std::string> stringForKey(const std::string& key) const;
    // Numbers (truncated), booleans (1/0) and texts with a leading number; 0 otherwise.
    long long integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    float floatForKey(const std::string& key) const;
    // true for true, a non-zero number, or a text starting with Y, y, T, t or a digit 1-9 (after
    // spaces, a sign and zeros); false otherwise.
    bool boolForKey(const std::string& key) const;
    std::optional<Bytes> dataForKey(const std::string& key) const;
    std::optional<Json> dictionaryForKey(const std::string& key) const;
    std::optional<Json> arrayForKey(const std::string& key) const;

    // Stores any property-list value; null removes the key. A value that is not a property list
    // (see PropertyList.h), or a key that is no property-list text, is refused: false, nothing
    // changes (the other setters refuse such a key the same way).
    bool setObject(const Json& value, const std::string& key);
    void setString(const std::string& value, const std::string& key);
    void setInteger(long long value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void setFloat(float value, const std::string& key);
    void setBool(bool value, const std::string& key);
    void setData(const Bytes& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Adds to the registered defaults (a dictionary; keys given again replace earlier ones).
    void registerDefaults(const Json& dictionary);

    // Saves unsaved changes now. True when nothing needed saving or the save succeeded; on failure
    // (logged) the changes stay in memory and the next synchronize tries again.
    bool synchronize();

    // True when the values in memory started from what the file held (or there was no file): false
    // when the file was set aside or could not be read, so that a missing value says nothing of
    // what was stored.
    bool storedValuesWereRead() const;

    // Library/Preferences/com.quorvex.client.plist under the current app folder.
    static std::filesystem::path filePath();

    // Forgets everything in memory (unsaved changes and registered defaults) as a new process
    // would; the next use reads the file again.
    void resetForTesting();

private:
    UserDefaults() = default;

    void loadIfNeeded() const;
    Json lookup(const std::string& key) const;
    bool change(const std::string& key, Json value);
    void scheduleAutosave();

    // Guards the fields below; saving holds saveMutex_ as well, so that saves happen in order.
    mutable std::mutex mutex_;
    std::mutex saveMutex_;
    mutable bool loaded_ = false;
    mutable Json stored_ = Json::object();
    // The file could not be read at first use: nothing is written over it while this process runs.
    mutable bool fileKeptForTheRun_ = false;
    mutable bool storedValuesKnown_ = true;
    Json registered_ = Json::object();
    // Counts changes; a save marks the values clean only when no change came after its snapshot.
    unsigned long long changes_ = 0;
    unsigned long long savedChanges_ = 0;
    bool autosavePending_ = false;
    TaskId autosave_ = 0;
};

}  // namespace fnd
