/*
 * Covers the default notification center: which observers a post reaches, how they are removed,
 * and on which thread they run. Observers are registered under an owner pointer and a name,
 * optionally limited to one sender, and removal goes by that same owner. A post on the main thread
 * delivers before it returns, whereas one from another thread waits for the main loop.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestEnvironment.h"

#include <thread>

using fnd::Notification;
using fnd::NotificationCenter;

TEST(NotificationCenterTest, DeliversByNameAndSenderFilter) {
    auto& center = NotificationCenter::defaultCenter();
    // Only the addresses matter: they serve as identities, so each must be a separate object.
    const int owner = 0, senderA = 0, senderB = 0;
    std::vector<std::string> seen;
    center.addObserver(&owner, "kKRTConfigRequestDidFinished",
                       [&](const Notification& n) { seen.push_back("any:" + (n.userInfo.is_object() ? n.userInfo.value("k", "") : std::string())); });
    center.addObserver(&owner, "kKRTConfigRequestDidFinished", [&](const Notification&) { seen.push_back("A"); },
                       &senderA);
    // senderB fails the filter of the second observer, so only "any:v" is recorded. The next post
    // comes from senderA and reaches both, in the order they were added.
    center.post("kKRTConfigRequestDidFinished", &senderB, {{"k", "v"}});
    center.post("kKRTConfigRequestDidFinished", &senderA);
    center.post("other");
    EXPECT_EQ(seen, (std::vector<std::string>{"any:v", "any:", "A"}));
}

TEST(NotificationCenterTest, RemovalByOwnerAndByNameAndDuringDelivery) {
    auto& center = NotificationCenter::defaultCenter();
    // App singletons the test environment resets may observe for the whole run.
    const auto observersBefore = center.observerCount();
    const int first = 0, second = 0;
    int firstCount = 0, secondCount = 0;
    center.addObserver(&first, "x", [&](const Notification&) {
        ++firstCount;
        center.removeObserver(&second);  // the later observer of this delivery is skipped
    });
    center.addObserver(&second, "x", [&](const Notification&) { ++secondCount; });
    center.addObserver(&second, "y", [&](const Notification&) { ++secondCount; });
    center.post("x");
    EXPECT_EQ(firstCount, 1);
    EXPECT_EQ(secondCount, 0);
    // This removes the last observer left, since the second owner lost both its names during the
    // first delivery.
    center.removeObserver(&first, "x");
    center.post("x");
    center.post("y");
    EXPECT_EQ(firstCount, 1);
    EXPECT_EQ(center.observerCount(), observersBefore);
}

TEST(NotificationCenterTest, PostFromAnotherThreadArrivesOnTheMainLoop) {
    auto& center = NotificationCenter::defaultCenter();
    const int owner = 0;
    bool onMain = false;
    bool delivered = false;
    center.addObserver(&owner, "bg", [&](const Notification&) {
        onMain = fnd::RunLoop::isMainThread();
        delivered = true;
    });
    std::thread poster([&] { center.post("bg"); });
    poster.join();
    // The poster has finished, yet nothing is delivered until the main loop runs. The callback
    // therefore runs on this thread, and the plain flags need no lock.
    EXPECT_FALSE(delivered);
    ASSERT_TRUE(qvtest::runUntil([&] { return delivered; }));
    EXPECT_TRUE(onMain);
}
