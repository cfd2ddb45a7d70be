// The video tab screen: the selectors and pages, the first appearance, swipes, the empty and
// error states, row taps, notifications, pushes and the search page; pictures of its lists.

#include "tests/video/VideoTabFixture.h"

#include "app/AppDelegate.h"
#include "app/NetworkState.h"
#include "core/Common.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "match/QVDetailViewController.h"
#include "news/NewslistViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/core/Window.h"
#include "web/SubWebViewController.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using namespace videotest;

class VideoScreenTest : public VideoTabFixture {
protected:
    std::shared_ptr<ui::ViewController> topScreen() const { return nav->viewControllers().back(); }
    static bool hasEvent(const std::string& id) {
        for (const auto& event : kit::Analytics::shared().events()) {
            if (event.eventId == id) return true;
        }
        return false;
    }
};

TEST_F(VideoScreenTest, TheFollowedPageWithoutTeamsInvitesToFollowAndOpensTheChooser) {
    follow({}, 3);
    show(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(video->segmentedControl->selectedSegmentIndex(), 1);
    EXPECT_EQ(video->type, 3);
    EXPECT_EQ(video->scrollIndex, 3);
    EXPECT_EQ(video->scrollView->contentOffset().x, 3 * 375.0);
    EXPECT_EQ(video->scrollView->frame().size.width, 375.0);
    EXPECT_EQ(video->pullTableV, video->tables[3]);
    EXPECT_TRUE(showsText("未关注球队"));
    EXPECT_TRUE(showsText("点我去关注你喜欢的球队"));
    EXPECT_TRUE(requestsUnder("/json/video/").empty()) << "no team: nothing to fetch";
    video->tapOpenFocusMenu();
    EXPECT_EQ(topScreen()->className(), "FocusViewController");
}

}  // namespace

namespace {
TEST_F(VideoScreenTest, Probe) {
    follow({}, 3);
    show(0);
    ASSERT_TRUE(settle());
    video->segmentedControl->setSelectedSegmentIndex(0);
    video->page();
    qvtest::advance(0.5);
    ASSERT_TRUE(settle());
    EXPECT_EQ(video->type, 0);
    EXPECT_EQ(video->scrollIndex, 0);
    EXPECT_FALSE(daysAsked("nba").empty());
}
}  // namespace
