#pragma once

#include <set>
#include <string>

namespace fnd {
class UserDefaults;
}

// The favourite-sport choice (0 basketball, 1 football, 2 all), kept in the user defaults
// under "kKRTMyOnlyCaraSelectedKey" as decimal text; the key's presence means "chosen".
class KRTOnlyCara {
public:
    static KRTOnlyCara& sharedInstance();

    fnd::UserDefaults& userDefaults() const;
    // True when a choice is stored, whatever its value.
    bool checkoutOnlyCaraSelectStatus() const;
    // The stored choice; 0 when none is stored.
    long long checkoutOnlyCaraSelected() const;
    // The push labels of the stored choice; empty for a value other than 0, 1 and 2.
    std::set<std::string> checkoutOnlyCaraPushLabels() const;

    // ---- Storing, applying and reporting a choice (main thread) ----
    // Writes the schedule sport filter of the stored choice (0 -> 1, 1 -> 2, 2 -> 0).
    void settingLiveNavShowType();
    // Refreshes the news kind; when `choice` differs from the stored one, stores and applies it
    // (filter, push tags, report) and posts kSelectDidChangeNotification.
    void saveOnlySelect(long long choice);
    // Derives the choice from the followed teams' sports; nothing when no team is followed or
    // only teams of other sports are.
    void autoGetOnlyCaraInfo();
    // Reports the stored choice to the comment service; a text "info" in the answer is toasted.
    void sendOnlyCaraInfoToServer();

    // The default kind of the news lists: 0 followed teams, 1 basketball, 2 football.
    long long currentNewsType = 0;
    // The live schedule's sport filter: 0 all, 1 basketball, 2 football.
    long long currentLiveNavType = 0;

    static void resetForTesting();

    static constexpr const char* kSelectedKey = "kKRTMyOnlyCaraSelectedKey";
    static constexpr const char* kSelectDidChangeNotification = "kKRTOnlyCaraSelectDidChangeNotification";
    // The settings file's keys (SettingsFile suffixes) of the two kinds.
    static constexpr const char* kNewsSuffix = "news";
    static constexpr const char* kLiveNavSuffix = "liveNavctype";

private:
    KRTOnlyCara() = default;
};
