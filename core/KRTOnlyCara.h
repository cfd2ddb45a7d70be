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

    static constexpr const char* kSelectedKey = "kKRTMyOnlyCaraSelectedKey";

private:
    KRTOnlyCara() = default;
};
