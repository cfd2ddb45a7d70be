// The two movie player pages on the manual clock: the match page's player with its own tool
// bars, and the rotating system player page with its presenting recipe.

#include "video/DirectionMPMoviePlayerViewController.h"
#include "video/VideoPlayerVController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/services/MediaPlayer.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using svc::MovieScalingMode;
using svc::MoviePlaybackState;

// Presents the player pages from a plain root controller on a portrait window. Time moves only
// through advance(), so playback positions and timer ticks can be checked as exact numbers. The
// static helpers find the page's buttons by title or by place in the view tree.
class MoviePlayerPagesTest : public ManualClockTest {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 375, 667});
        root = ui::ViewController::create<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
    }
    // Presents the match page's player and lets its presentation and first load end.
    std::shared_ptr<VideoPlayerVController> present(const std::string& url, bool live) {
        auto player = ui::ViewController::create<VideoPlayerVController>();
        player->playVideoWithURLStr(url, "飞鲨vs雪豹 录像", live);
        root->presentViewController(player, true);
        advance(0.5);
        return player;
    }
    // Other kinds of subview fail the cast and are skipped. The result is null when no button has
    // the title.
    static std::shared_ptr<ui::Button> headButton(const VideoPlayerVController& player, const std::string& title) {
        for (const auto& subview : player.headTitleV->subviews()) {
            const auto button = std::dynamic_pointer_cast<ui::Button>(subview);
            if (button && button->titleForState(ui::ControlStates::Normal) == title) return button;
        }
        return nullptr;
    }
    // Relies on the play button being the first subview of the bottom bar. Only a recording has
    // that bar, so this must not be called for a live stream.
    static std::shared_ptr<ui::Button> playButton(const VideoPlayerVController& player) {
        return std::dynamic_pointer_cast<ui::Button>(player.bottomView->subviews().front());
    }
    static bool statusBarHidden() { return ui::Application::sharedApplication().isStatusBarHidden(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
};

TEST_F(MoviePlayerPagesTest, ALiveStreamHasOnlyTheHeadBarWhichATapHidesAndShows) {
    auto player = present("http://live.quorvex.test/a.m3u8", true);
    EXPECT_FALSE(player->bottomView);
    EXPECT_FALSE(player->timer);
    for (const char* title : {"返回", "刷新", "拉伸"}) EXPECT_TRUE(headButton(*player, title)) << title;
    EXPECT_EQ(player->playerCtrl->movieSourceType(), svc::MovieSourceType::Streaming);
    EXPECT_EQ(player->playerCtrl->controlStyle(), svc::MovieControlStyle::None);
    EXPECT_EQ(player->playerCtrl->playbackState(), MoviePlaybackState::Playing);
    // Subviews are ordered from back to front, so the first one is the lowest.
    EXPECT_EQ(player->view()->subviews().front(), player->playerCtrl->view()) << "the picture lies behind the bars";
    EXPECT_EQ(player->headTitleV->frame().size.height, 64);

    player->headToolHiddenState();
    // The offset equals the bar's height of 64, which puts the bar wholly above the top edge.
    EXPECT_EQ(player->headTitleV->frame().origin.y, -64);
    EXPECT_TRUE(statusBarHidden());
    EXPECT_FALSE(player->timer);
    player->headToolHiddenState();
    EXPECT_EQ(player->headTitleV->frame().origin.y, 0);
    EXPECT_FALSE(statusBarHidden());
    // Showing the bars again must not start a timer for a live stream, which has no slider to
    // move.
    EXPECT_FALSE(player->timer);
}

TEST_F(MoviePlayerPagesTest, TheRecordedBarsShowTheRemainingTimeWithoutLeadingZerosAndFollowTheTaps) {
    auto player = present("http://vod.quorvex.test/a.mp4", false);
    ASSERT_TRUE(player->bottomView);
    ASSERT_TRUE(player->timer);
    // While the duration is unknown the slider stays at its start.
    advance(1);
    EXPECT_EQ(player->progressV->value(), 0);
    EXPECT_EQ(player->remainTimeLab->text(), "");
    player->playerCtrl->setDurationForTesting(130);
    // Pausing first keeps the position at 5 while the clock moves on for the timer to tick. The
    // remaining 130 - 5 = 125 seconds are 2 minutes and 5 seconds, shown as "2:5", and the slider
    // stands at 5 / 130, about 0.038.
    player->playerCtrl->pause();
    player->playerCtrl->setCurrentPlaybackTime(5);
    advance(1);
    EXPECT_EQ(player->remainTimeLab->text(), "2:5");
    EXPECT_NEAR(player->progressV->value(), player->playerCtrl->currentPlaybackTime() / 130, 1e-9);

    player->headToolHiddenState();
    EXPECT_FALSE(player->timer);
    // Hiding takes the bottom bar out of the view tree but keeps the object, so the next call can
    // put the same bar back and start a timer again.
    EXPECT_FALSE(player->bottomView->superview());
    player->headToolHiddenState();
    EXPECT_TRUE(player->timer);
    EXPECT_EQ(player->bottomView->superview(), player->view());
    const auto picture = qvtest::appHome() / "recorded-player.png";
    ASSERT_TRUE(ui::renderToPNG(*window, picture));
    // Checks that drawing yields a picture of some substance, not what it looks like.
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
}

TEST_F(MoviePlayerPagesTest, PlayPauseAndDraggingTheSliderSeekAndStopTheTimerMeanwhile) {
    auto player = present("http://vod.quorvex.test/a.mp4", false);
    const auto& movie = player->playerCtrl;
    movie->setDurationForTesting(200);
    const auto button = playButton(*player);
    // The movie is already playing, so the first press pauses it; a selected button stands for
    // paused.
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(movie->playbackState(), MoviePlaybackState::Paused);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(movie->playbackState(), MoviePlaybackState::Playing);

    // Touching the slider pauses the movie and drops the timer, so no tick can move the slider
    // under the finger.
    player->progressV->sendActionsForControlEvents(ui::ControlEvent::TouchDown);
    EXPECT_EQ(movie->playbackState(), MoviePlaybackState::Paused);
    EXPECT_FALSE(player->timer);
    player->progressV->setValue(0.5);
    // The release does the seeking: 0.5 of the 200 seconds is 100. It also resumes playback and
    // starts the timer again.
    player->progressV->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(movie->playbackState(), MoviePlaybackState::Playing);
    EXPECT_DOUBLE_EQ(movie->currentPlaybackTime(), 100);
    EXPECT_TRUE(player->timer);
}

TEST_F(MoviePlayerPagesTest, StretchCyclesTheFourModesAndRefreshReconnectsTheSameAddress) {
    auto player = present("http://live.quorvex.test/a.m3u8", true);
    const auto& movie = player->playerCtrl;
    const auto start = movie->scalingMode();
    std::vector<MovieScalingMode> modes;
    for (int press = 0; press < 4; ++press) {
        headButton(*player, "拉伸")->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        modes.push_back(movie->scalingMode());
    }
    EXPECT_EQ(modes, (std::vector<MovieScalingMode>{MovieScalingMode::AspectFill, MovieScalingMode::Fill,
                                                    MovieScalingMode::None, MovieScalingMode::AspectFit}));
    // Four presses lead back to the starting mode, so the page must have begun with AspectFit, the
    // last of the list.
    EXPECT_EQ(movie->scalingMode(), start);
    headButton(*player, "刷新")->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Two equal entries are the first load and the reload. The address did not change, so the
    // history is what shows that a second load took place.
    EXPECT_EQ(movie->contentURLHistory(),
              (std::vector<std::string>{"http://live.quorvex.test/a.m3u8", "http://live.quorvex.test/a.m3u8"}));
    advance(0.1);
    EXPECT_EQ(movie->playbackState(), MoviePlaybackState::Playing);
}

TEST_F(MoviePlayerPagesTest, BackStopsThePlayerAndThePageGoes) {
    // Page and movie are held weakly, so the test itself does not keep them alive and the expiry
    // checks mean something.
    std::weak_ptr<VideoPlayerVController> weak = present("http://vod.quorvex.test/a.mp4", false);
    std::weak_ptr<svc::MoviePlayerController> movie = weak.lock()->playerCtrl;
    headButton(*weak.lock(), "返回")->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Player and timer are gone on the press itself, before the clock moves. The page is still
    // there, since lock() is dereferenced, and goes once the dismissal has had its time.
    EXPECT_FALSE(weak.lock()->playerCtrl);
    EXPECT_FALSE(weak.lock()->timer);
    advance(1);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(movie.expired());
}

TEST_F(MoviePlayerPagesTest, AStreamThatEndsClosesThePageUnlessItsSiteRestartsItsStreams) {
    struct Case {
        std::string url;
        bool closes;
    };
    // Both are opened as recordings and end in the same way; they differ in their address, and the
    // expected outcome differs with it.
    for (const Case& c : {Case{"http://vod.quorvex.test/a.mp4", true}, Case{"http://replay.quorvex.test/b.m3u8", false}}) {
        SCOPED_TRACE(c.url);
        std::weak_ptr<VideoPlayerVController> weak = present(c.url, false);
        // This strong pointer keeps the movie readable whatever becomes of the page.
        const auto movie = weak.lock()->playerCtrl;
        movie->setDurationForTesting(30);
        // 31 seconds carry playback past the 30 second end. The further second leaves time for the
        // dismissal or the restart that follows.
        advance(31);
        advance(1);
        EXPECT_EQ(root->presentedViewController() == nullptr, c.closes);
        if (c.closes) {
            EXPECT_TRUE(weak.expired());
            continue;
        }
        // The first load and the restart make two entries, and the page stays open with the movie
        // playing.
        EXPECT_EQ(movie->contentURLHistory().size(), 2u);
        EXPECT_EQ(movie->playbackState(), MoviePlaybackState::Playing);
        // The page that stayed open is taken down here, so the root is left with nothing
        // presented.
        root->dismissViewControllerAnimated(false);
    }
}

TEST_F(MoviePlayerPagesTest, ThePresentingRecipePlaysAFileAndStopsItAtItsEnd) {
    // The recipe creates the page, sets up its player and presents it in one call. The settings
    // below are checked before the clock moves, so they must be in place when it returns.
    const auto page = DirectionMPMoviePlayerViewController::present(*root, "/videos/20261213101010.mp4");
    const auto& movie = page->moviePlayer();
    EXPECT_EQ(movie->movieSourceType(), svc::MovieSourceType::File);
    EXPECT_EQ(movie->controlStyle(), svc::MovieControlStyle::Fullscreen);
    EXPECT_EQ(movie->scalingMode(), MovieScalingMode::AspectFill);
    EXPECT_EQ(movie->contentURL(), "/videos/20261213101010.mp4");
    EXPECT_EQ(page->supportedInterfaceOrientations(), ui::InterfaceOrientationMasks::All);
    // The page may turn to any orientation but asks to open in landscape.
    EXPECT_EQ(page->preferredInterfaceOrientationForPresentation(), ui::InterfaceOrientation::LandscapeLeft);
    advance(0.5);
    EXPECT_EQ(root->presentedViewController(), page);
    EXPECT_EQ(movie->playbackState(), MoviePlaybackState::Playing);
    // Counted as a difference, since other objects may be observing too. One observer fewer after
    // the end shows that the page's registration is removed once it has been used.
    const auto observers = fnd::NotificationCenter::defaultCenter().observerCount();
    movie->finishPlaybackForTesting(svc::MovieFinishReason::PlaybackEnded);
    EXPECT_EQ(movie->playbackState(), MoviePlaybackState::Stopped);
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(), observers - 1);

    // Hidden on purpose, so that the last check can show the dismissal bringing the status bar
    // back.
    ui::Application::sharedApplication().setStatusBarHidden(true);
    root->dismissViewControllerAnimated(false);
    // The test's own pointer keeps the page alive past its dismissal, so the player can still be
    // asked for its address, which is now empty.
    EXPECT_EQ(movie->contentURL(), "");
    EXPECT_FALSE(statusBarHidden());
}

}  // namespace
