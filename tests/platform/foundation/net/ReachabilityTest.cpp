/*
 * Checks how the network status is simulated, read from the machine and announced. A status set
 * with simulateStatus() holds for the whole process: watchers report it, and transfers fail when
 * it says there is no network. A started watcher tells of a change through the notification center
 * and its own change handler, but only when the main loop turns, so the tests run the loop after
 * each step. Observers are registered under the fixture's address and removed before the locals
 * they refer to go away.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/foundation/net/UrlError.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

using fnd::NetworkStatus;
using fnd::Reachability;

class ReachabilityTest : public ManualClockTest {
protected:
    void TearDown() override { unsetenv("QUORVEX_CONNECT_TO"); }
};

TEST_F(ReachabilityTest, ChangesAreAnnouncedOnTheMainLoop) {
    auto watcher = Reachability::forInternetConnection();
    std::vector<std::pair<const void*, NetworkStatus>> notified;
    std::vector<NetworkStatus> handled;
    fnd::NotificationCenter::defaultCenter().addObserver(this, Reachability::kReachabilityChangedNotification,
                                                          [&](const fnd::Notification& note) {
                                                              // Stores the sender along with the status the
                                                              // watcher gives at that moment, so the comparison
                                                              // below also proves that the status is already new
                                                              // when the news arrives.
                                                              notified.emplace_back(note.sender, watcher->currentReachabilityStatus());
                                                          });
    watcher->setChangeHandler([&](Reachability& r) { handled.push_back(r.currentReachabilityStatus()); });
    EXPECT_TRUE(watcher->startNotifier());

    Reachability::simulateStatus(NetworkStatus::NotReachable);
    EXPECT_TRUE(notified.empty());  // delivered by the loop, not from inside the call
    fnd::RunLoop::main().runUntilIdle();
    Reachability::simulateStatus(NetworkStatus::NotReachable);  // no change, no news
    fnd::RunLoop::main().runUntilIdle();
    // The second argument is what connectionRequired() returns below.
    Reachability::simulateStatus(NetworkStatus::ReachableViaWWAN, true);
    fnd::RunLoop::main().runUntilIdle();

    const std::vector<std::pair<const void*, NetworkStatus>> expected = {
        {watcher.get(), NetworkStatus::NotReachable}, {watcher.get(), NetworkStatus::ReachableViaWWAN}};
    EXPECT_EQ(notified, expected);
    EXPECT_EQ(handled, (std::vector<NetworkStatus>{NetworkStatus::NotReachable, NetworkStatus::ReachableViaWWAN}));
    EXPECT_TRUE(watcher->connectionRequired());
    EXPECT_TRUE(watcher->isReachableViaWWAN());
    // This watcher was never started: the status can be asked for without a notifier. Cellular
    // access does not count as local WiFi, hence NotReachable here while the internet watcher
    // reports WWAN.
    EXPECT_EQ(Reachability::forLocalWiFi()->currentReachabilityStatus(), NetworkStatus::NotReachable);

    watcher->stopNotifier();
    Reachability::simulateStatus(NetworkStatus::ReachableViaWiFi);
    // Three poll intervals go by, so that neither the change itself nor a later poll may reach the
    // stopped watcher.
    advance(Reachability::kPollInterval * 3);
    EXPECT_EQ(notified.size(), 2u);
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(ReachabilityTest, SimulatedOfflineFailsTransfersWithMinus1009) {
    qvtest::LoopbackServer server;
    Reachability::simulateStatus(NetworkStatus::NotReachable);
    const auto result = qvtest::load(server.url("/x"));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, fnd::kUrlErrorNotConnectedToInternet);
    EXPECT_NE(result.error->localizedDescription.find("offline"), std::string::npos);
    // The transfer failed before it reached the server.
    EXPECT_EQ(server.requestCount(), 0u);

    Reachability::resetForTesting();
    EXPECT_FALSE(Reachability::isSimulated());
    // No route is set, so the server's own 404 shows that transfers go out again after the reset.
    EXPECT_EQ(qvtest::load(server.url("/x")).response.statusCode, 404);
}

TEST_F(ReachabilityTest, MachineStatusComesFromInterfacesOrTheLoopbackMapping) {
    // The answer depends on the machine the test runs on, so only the cellular status can be ruled
    // out.
    const NetworkStatus fromInterfaces = Reachability::machineStatus();
    EXPECT_NE(fromInterfaces, NetworkStatus::ReachableViaWWAN);  // never cellular on this machine
    setenv("QUORVEX_CONNECT_TO", "www.quorvex.test:80:127.0.0.1:8080", 1);
    EXPECT_EQ(Reachability::machineStatus(), NetworkStatus::ReachableViaWiFi);
    EXPECT_FALSE(Reachability::withHostName("www.quorvex.test")->connectionRequired());
}

TEST_F(ReachabilityTest, AHostWatcherReportsTheStatusOnceAfterItStarts) {
    Reachability::simulateStatus(NetworkStatus::ReachableViaWiFi);
    auto host = Reachability::withHostName("www.qv.quorvex.test");
    // Started beside the host watcher for contrast: the status does not change after either
    // starts, and only the host watcher announces the one it began with.
    auto internet = Reachability::forInternetConnection();
    std::vector<const void*> senders;
    fnd::NotificationCenter::defaultCenter().addObserver(this, Reachability::kReachabilityChangedNotification,
                                                          [&](const fnd::Notification& note) { senders.push_back(note.sender); });
    host->startNotifier();
    internet->startNotifier();
    EXPECT_TRUE(senders.empty());  // on the next turn of the loop
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(senders, (std::vector<const void*>{host.get()}));

    // Stopped before the loop turned, a watcher stays silent.
    auto stopped = Reachability::withHostName("www.qv.quorvex.test");
    stopped->startNotifier();
    stopped->stopNotifier();
    fnd::RunLoop::main().runUntilIdle();
    // Still the single report from the first host watcher.
    EXPECT_EQ(senders.size(), 1u);
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}
