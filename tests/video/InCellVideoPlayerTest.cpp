// The in-cell banner player on the movie player, with decoding on: the sample site's clip plays
// in the view, pauses, and runs its completion at the end.

#include "platform/services/MediaPlayer.h"
#include "platform/services/MovieView.h"
#include "tests/support/TestEnvironment.h"
#include "video/InCellVideoPlayerView.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class InCellVideoPlayerTest : public ManualClockTest {
protected:
    // The switch is static rather than per player, so it is set before the test body creates the
    // banner.
    void SetUp() override { svc::MoviePlayerController::setDecodingEnabled(true); }
};

TEST_F(InCellVideoPlayerTest, ABannerPlaysInItsViewPausesAndCompletesAtItsEnd) {
    // parent_path drops the last component, so "/r/res" leads to "/r/tools/...". A trailing slash
    // in the macro would drop only that slash.
    const std::string clip =
        (std::filesystem::path(QV_RESOURCES_DIR).parent_path() / "tools/sample-site/content/vod.quorvex.test/media/clip.mp4")
            .string();
    const auto banner = InCellVideoPlayerView::create({0, 0, 160, 90});
    int completions = 0;
    banner->completion = [&] { ++completions; };
    banner->setVideoURL(clip);
    banner->setBottomBarHidden(true);
    const auto& player = banner->moviePlayer();
    ASSERT_TRUE(player);
    // The test makes no play call before this point: setting the URL must be enough to start
    // playback.
    ASSERT_TRUE(qvtest::runUntil([&] { return player->playbackState() == svc::MoviePlaybackState::Playing; }));
    const auto view = std::static_pointer_cast<svc::MovieView>(player->view());
    EXPECT_EQ(view->superview().get(), banner.get());
    EXPECT_EQ(view->frame(), banner->bounds());
    EXPECT_FALSE(view->picture().isNull());
    EXPECT_EQ(player->controlStyle(), svc::MovieControlStyle::None);

    qvtest::advance(2);
    // The shown frame can start slightly before the clock's 2 seconds, hence the 0.02 of slack.
    ASSERT_TRUE(qvtest::runUntil([&] { return player->shownFrameTime() >= 1.98; }));
    banner->pausePlay();
    EXPECT_EQ(player->playbackState(), svc::MoviePlaybackState::Paused);
    EXPECT_FALSE(banner->isPlaying());

    player->play();
    // With the earlier 2 seconds this makes 20 in total, which must carry the resumed clip past
    // its end. The completion count is still 0 until then, so pausing must not have raised it.
    qvtest::advance(18);
    ASSERT_TRUE(qvtest::runUntil([&] { return completions == 1; }));
    EXPECT_FALSE(banner->isPlaying());
}

}  // namespace
