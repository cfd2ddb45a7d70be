#pragma once

#include <functional>
#include <memory>
#include <string>

namespace fnd {

enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

// Whether the network can be reached, read from the machine's interfaces: an interface
// other than loopback that is up counts as Wi-Fi, none as not reachable. When
// QUORVEX_CONNECT_TO maps traffic to local servers the network counts as reachable too.
// Tests simulate a status with simulateStatus(); while simulated, "not reachable" also makes
// every URL transfer fail at once with -1009.
//
// A started notifier posts kReachabilityChangedNotification (sender: the watcher) and calls
// its change handler on the main loop when the status changes. A host-name watcher also
// reports once on the main loop after it was started, as the name's first resolution does, so
// that its owner learns the status the process starts with.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    static constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

    static std::shared_ptr<Reachability> forInternetConnection();
    static std::shared_ptr<Reachability> forLocalWiFi();
    // The host is not looked up: every watcher reports the machine's status.
    static std::shared_ptr<Reachability> withHostName(std::string hostName);

    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    NetworkStatus currentReachabilityStatus() const;
    bool isReachable() const { return currentReachabilityStatus() != NetworkStatus::NotReachable; }
    bool isReachableViaWiFi() const { return currentReachabilityStatus() == NetworkStatus::ReachableViaWiFi; }
    bool isReachableViaWWAN() const { return currentReachabilityStatus() == NetworkStatus::ReachableViaWWAN; }
    // True while a connection must first be set up (simulated only; never on this machine).
    bool connectionRequired() const;
    const std::string& hostName() const { return hostName_; }

    // Starts watching: changes are checked every kPollInterval seconds of clock time
    // and at once when a status is simulated. Call on the main thread.
    bool startNotifier();
    void stopNotifier();
    bool isNotifying() const { return notifying_; }
    void setChangeHandler(std::function<void(Reachability&)> handler) { changeHandler_ = std::move(handler); }

    // The machine's status now (simulated, or read from the interfaces).
    static NetworkStatus machineStatus();
    static bool isSimulated();
    // Sets the status for every watcher; started notifiers report a change on the main loop.
    static void simulateStatus(NetworkStatus status, bool connectionRequired = false);
    // Back to the machine's interfaces, no watcher started.
    static void resetForTesting();

    static constexpr double kPollInterval = 2.0;

private:
    enum class Kind { Internet, LocalWiFi, Host };
    Reachability(Kind kind, std::string hostName);
    friend class ReachabilityMonitor;
    void checkForChange();
    void report();

    Kind kind_;
    std::string hostName_;
    bool notifying_ = false;
    NetworkStatus lastStatus_ = NetworkStatus::NotReachable;
    bool lastConnectionRequired_ = false;
    std::function<void(Reachability&)> changeHandler_;
};

}  // namespace fnd
