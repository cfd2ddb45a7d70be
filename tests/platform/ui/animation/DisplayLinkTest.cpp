/*
 * Drives display links with a manual clock and counts their callbacks at sixty frames a second. A
 * link fires while it is added to the run loop, valid and not paused. It stops for good when it is
 * invalidated or its target goes away, and also when its last owner lets go of it.
 */
#include "platform/foundation/Json.h"
#include "platform/ui/animation/DisplayLink.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayLink, FramesAtSixtyHertzWhileAddedAndNotPaused) {
    auto owner = std::make_shared<int>(0);
    std::vector<double> stamps;
    auto link =
        ui::DisplayLink::displayLinkWithTarget(owner, [&](ui::DisplayLink& l) { stamps.push_back(l.timestamp()); });
    qvtest::advance(0.5);
    EXPECT_TRUE(stamps.empty());  // not added yet
    link->addToRunLoop();
    qvtest::advance(1.0);
    EXPECT_EQ(stamps.size(), 60u);
    EXPECT_NEAR(stamps[1] - stamps[0], link->duration(), 1e-9);

    // Paused time is not made up later: the count stays at 60 through this second.
    link->setPaused(true);
    qvtest::advance(1.0);
    EXPECT_EQ(stamps.size(), 60u);
    link->setPaused(false);
    link->setFrameInterval(2);
    link->setFrameInterval(0);  // ignored
    // An interval of 2 fires on each second frame, so one second adds 30 and makes 90. The zero
    // was refused and left the 2 in place.
    qvtest::advance(1.0);
    EXPECT_EQ(link->frameInterval(), 2);
    EXPECT_EQ(stamps.size(), 90u);

    link->invalidate();
    qvtest::advance(1.0);
    EXPECT_EQ(stamps.size(), 90u);
    EXPECT_FALSE(link->isValid());
    link->addToRunLoop();  // an invalidated link stays stopped
    qvtest::advance(1.0);
    EXPECT_EQ(stamps.size(), 90u);
}

TEST(DisplayLink, StopsWhenItsTargetIsGoneAndKeepsUserInfo) {
    // The integer's value plays no part; the pointer just serves as an object whose lifetime the
    // link watches.
    auto owner = std::make_shared<int>(0);
    int frames = 0;
    auto link = ui::DisplayLink::displayLinkWithTarget(owner, [&](ui::DisplayLink&) { ++frames; });
    link->setUserInfo(fnd::Json{{"kKRTScrollingDirection", 3}});
    EXPECT_EQ(link->userInfo()["kKRTScrollingDirection"], 3);
    link->addToRunLoop();
    qvtest::advance(0.1);
    EXPECT_EQ(frames, 6);
    // The link doesn't keep its target alive. Once it is gone no frame is delivered, and the link
    // turns invalid without a call to invalidate().
    owner.reset();
    qvtest::advance(0.1);
    EXPECT_EQ(frames, 6);
    EXPECT_FALSE(link->isValid());
}

TEST(DisplayLink, ALinkDroppedByItsOwnerFiresNoMore) {
    int frames = 0;
    auto link = ui::DisplayLink::create([&](ui::DisplayLink&) { ++frames; });
    link->addToRunLoop();
    qvtest::advance(0.05);
    EXPECT_EQ(frames, 3);
    std::weak_ptr<ui::DisplayLink> weak = link;
    link.reset();
    // The run loop holds no strong reference to an added link, so whoever wants the frames must
    // keep the link. The 0.05 seconds before gave 3 frames, and none follow.
    EXPECT_TRUE(weak.expired());
    qvtest::advance(0.1);
    EXPECT_EQ(frames, 3);
}

}  // namespace
