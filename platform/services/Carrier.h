#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace svc {

// The cellular provider of the SIM card. A desktop has none, so every value is missing
// unless a test (or the program's settings) sets one. Thread-safe.
class Carrier {
public:
    struct Info {
        std::optional<std::string> carrierName;
        std::optional<std::string> mobileCountryCode;  // "460"
        std::optional<std::string> mobileNetworkCode;  // "01"
        bool operator==(const Info&) const = default;
    };

    static Carrier& shared();

    Info current() const;
    std::optional<std::string> carrierName() const { return current().carrierName; }
    std::optional<std::string> mobileCountryCode() const { return current().mobileCountryCode; }
    std::optional<std::string> mobileNetworkCode() const { return current().mobileNetworkCode; }

    void setCurrent(Info info);

    void resetForTesting() { setCurrent({}); }

private:
    Carrier() = default;

    mutable std::mutex mutex_;
    Info info_;
};

}  // namespace svc
