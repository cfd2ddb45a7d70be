#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace svc {

// The device's advertising identifier: a random UUID made on first use and kept in the app
// folder (Library/AdvertisingIdentifier), so it stays the same across launches. Always
// canonical upper-case text ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"). A missing or damaged
// file is replaced by a new identifier; when it cannot be written the identifier still holds
// for the rest of the process. Thread-safe.
class AdvertisingIdentifier {
public:
    static AdvertisingIdentifier& shared();

    std::string advertisingIdentifier();
    bool isAdvertisingTrackingEnabled() const;

    static std::filesystem::path storePath();
    // True for canonical upper-case UUID text.
    static bool isCanonical(const std::string& text);

    void setAdvertisingTrackingEnabledForTesting(bool enabled);
    // Forgets the identifier held in memory (the file stays).
    void resetForTesting();

private:
    AdvertisingIdentifier() = default;

    mutable std::mutex mutex_;
    std::filesystem::path loadedFrom_;
    std::string identifier_;
    bool trackingEnabled_ = true;
};

}  // namespace svc
