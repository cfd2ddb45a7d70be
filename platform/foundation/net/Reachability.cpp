/*
 * Reports whether the machine has a usable network and tells started watchers when that changes. A
 * single ReachabilityMonitor holds the simulated status, weak references to the started watchers
 * and one polling timer for them all. Each check compares the current status with the one the
 * watcher last saw, and a difference goes out through report() as a notification and then to the
 * change handler. Simulating a status replaces the interface reading and posts a check at once,
 * without waiting for the timer.
 */
#include "platform/foundation/net/Reachability.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <algorithm>
#include <cstdlib>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <optional>
#include <sys/socket.h>
#include <vector>

namespace fnd {

namespace {

NetworkStatus statusFromInterfaces() {
    // Looked at before the interfaces, so a machine with only loopback still counts as reachable;
    // an empty value counts as unset.
    if (const char* mapped = std::getenv("QUORVEX_CONNECT_TO"); mapped && *mapped) return NetworkStatus::ReachableViaWiFi;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkStatus::NotReachable;
    bool up = false;
    for (const ifaddrs* entry = list; entry && !up; entry = entry->ifa_next) {
        // An interface without an address is listed with a null ifa_addr, which must not be read.
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        const unsigned flags = entry->ifa_flags;
        up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
             !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
}

}  // namespace

// Keeps the simulated status and the started watchers, and polls for changes.
class ReachabilityMonitor {
public:
    static ReachabilityMonitor& shared() {
        static ReachabilityMonitor monitor;
        return monitor;
    }

    NetworkStatus status() {
        {
            std::lock_guard lock(mutex_);
            if (simulated_) return *simulated_;
        }
        // The interfaces are read after the lock is released, so a slow system call does not hold
        // up other users of the monitor.
        return statusFromInterfaces();
    }

    bool connectionRequired() {
        std::lock_guard lock(mutex_);
        return simulated_ && simulatedConnectionRequired_;
    }

    bool isSimulated() {
        std::lock_guard lock(mutex_);
        return simulated_.has_value();
    }

    void simulate(NetworkStatus status, bool connectionRequired) {
        {
            std::lock_guard lock(mutex_);
            simulated_ = status;
            simulatedConnectionRequired_ = connectionRequired;
        }
        // Posted so that handlers run on the main loop whichever thread simulates. The check reads
        // the status of that moment: going from Wi-Fi to not reachable and back before the loop
        // runs reports nothing.
        RunLoop::main().post([this] { checkAll(); });
    }

    void reset() {
        std::lock_guard lock(mutex_);
        simulated_.reset();
        simulatedConnectionRequired_ = false;
        watchers_.clear();
        if (timer_) timer_->invalidate();
        timer_.reset();
    }

    void add(const std::shared_ptr<Reachability>& watcher) {
        std::lock_guard lock(mutex_);
        watchers_.push_back(watcher);
        // All watchers share one timer, made for the first of them and made again once it is no
        // longer valid.
        if (!timer_ || !timer_->isValid())
            timer_ = Timer::scheduled(Reachability::kPollInterval, true, [this](Timer&) { checkAll(); });
    }

    void remove(const Reachability* watcher) {
        std::lock_guard lock(mutex_);
        watchers_.erase(std::remove_if(watchers_.begin(), watchers_.end(),
                                       [&](const std::weak_ptr<Reachability>& w) {
                                           const auto locked = w.lock();
                                           // Expired entries go too. A watcher being destroyed is
                                           // found this way, since its weak references no longer
                                           // lock by then.
                                           return !locked || locked.get() == watcher;
                                       }),
                        watchers_.end());
        // Polling stops with the last watcher; the next add() starts it again.
        if (watchers_.empty() && timer_) {
            timer_->invalidate();
            timer_.reset();
        }
    }

private:
    void checkAll() {
        // Strong references keep the watchers alive through the pass. They are called, and
        // released, outside the lock because checkForChange(), stopNotifier() and the destructor
        // all come back to the monitor and take the same mutex.
        std::vector<std::shared_ptr<Reachability>> alive;
        {
            std::lock_guard lock(mutex_);
            for (const auto& weak : watchers_)
                if (auto watcher = weak.lock()) alive.push_back(watcher);
        }
        for (const auto& watcher : alive) watcher->checkForChange();
    }

    std::mutex mutex_;
    std::optional<NetworkStatus> simulated_;
    bool simulatedConnectionRequired_ = false;
    std::vector<std::weak_ptr<Reachability>> watchers_;
    std::shared_ptr<Timer> timer_;
};

Reachability::Reachability(Kind kind, std::string hostName) : kind_(kind), hostName_(std::move(hostName)) {}

Reachability::~Reachability() {
    if (notifying_) ReachabilityMonitor::shared().remove(this);
}

// The watcher must be owned by a shared_ptr, because startNotifier() and report() call
// shared_from_this().
std::shared_ptr<Reachability> Reachability::forInternetConnection() {
    return std::shared_ptr<Reachability>(new Reachability(Kind::Internet, ""));
}

std::shared_ptr<Reachability> Reachability::forLocalWiFi() {
    return std::shared_ptr<Reachability>(new Reachability(Kind::LocalWiFi, ""));
}

std::shared_ptr<Reachability> Reachability::withHostName(std::string hostName) {
    return std::shared_ptr<Reachability>(new Reachability(Kind::Host, std::move(hostName)));
}

NetworkStatus Reachability::currentReachabilityStatus() const {
    const NetworkStatus status = machineStatus();
    // The local Wi-Fi watcher knows nothing of cellular data.
    if (kind_ == Kind::LocalWiFi && status == NetworkStatus::ReachableViaWWAN) return NetworkStatus::NotReachable;
    return status;
}

bool Reachability::connectionRequired() const { return ReachabilityMonitor::shared().connectionRequired(); }

bool Reachability::startNotifier() {
    if (notifying_) return true;
    notifying_ = true;
    // The starting point is recorded before the watcher is registered, so the first check reports
    // only what changed since the start.
    lastStatus_ = currentReachabilityStatus();
    lastConnectionRequired_ = connectionRequired();
    ReachabilityMonitor::shared().add(shared_from_this());
    if (kind_ == Kind::Host) {
        // Posted through a weak reference, so nothing runs if the watcher is gone by then; one
        // stopped in the meantime stays silent as well.
        RunLoop::main().post(weak_from_this(), [](Reachability& self) {
            if (self.notifying_) self.report();
        });
    }
    return true;
}

void Reachability::stopNotifier() {
    if (!notifying_) return;
    notifying_ = false;
    ReachabilityMonitor::shared().remove(this);
}

void Reachability::checkForChange() {
    // An earlier handler in the same pass may have stopped this watcher after checkAll() collected
    // it.
    if (!notifying_) return;
    const NetworkStatus status = currentReachabilityStatus();
    const bool required = connectionRequired();
    if (status == lastStatus_ && required == lastConnectionRequired_) return;
    // Stored before reporting, so a check made from within a handler does not report the same
    // change again.
    lastStatus_ = status;
    lastConnectionRequired_ = required;
    report();
}

void Reachability::report() {
    // Keeps the watcher alive to the end of the call even if an observer or the handler drops its
    // last owner.
    auto self = shared_from_this();
    Notification notification;
    notification.name = kReachabilityChangedNotification;
    notification.sender = this;
    notification.object = self;
    NotificationCenter::defaultCenter().post(std::move(notification));
    if (changeHandler_) changeHandler_(*this);
}

NetworkStatus Reachability::machineStatus() { return ReachabilityMonitor::shared().status(); }

bool Reachability::isSimulated() { return ReachabilityMonitor::shared().isSimulated(); }

void Reachability::simulateStatus(NetworkStatus status, bool connectionRequired) {
    ReachabilityMonitor::shared().simulate(status, connectionRequired);
}

void Reachability::resetForTesting() { ReachabilityMonitor::shared().reset(); }

}  // namespace fnd
