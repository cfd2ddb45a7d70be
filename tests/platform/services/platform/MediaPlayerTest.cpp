/*
 * Drives a movie player under a clock moved by hand and checks its state, its position and the
 * notifications it posts. Content loads on the main run loop, so the playback tests run that loop
 * before they look at the state; from then on time passes through advance, which lets the end of a
 * movie be pinned to a tenth of a second. A last case checks the page that holds a full-screen
 * player, and the category of the shared audio session.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/AudioSession.h"
#include "platform/services/MediaPlayer.h"
#include "platform/ui/core/View.h"
#include "tests/support/TestEnvironment.h"

using namespace svc;

class MediaPlayerTest : public ManualClockTest {};

TEST_F(MediaPlayerTest, ContentLoadsThenAutoplaysAndEndsAtItsDuration) {
    const auto player = MoviePlayerController::create();
    std::vector<std::string> seen;
    int owner = 0;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The address of owner merely identifies the observer, and passing the player limits the
    // notifications to those it posts itself.
    center.addObserver(
        &owner, kMoviePlayerLoadStateDidChangeNotification, [&](const fnd::Notification&) { seen.push_back("load"); },
        player.get());
    center.addObserver(
        &owner, kMoviePlayerPlaybackDidFinishNotification,
        [&](const fnd::Notification& n) {
            seen.push_back("finished " + n.userInfo[kMoviePlayerFinishReasonKey].dump());
        },
        player.get());
    player->setMovieSourceType(MovieSourceType::File);
    player->setContentURL("http://127.0.0.1:12345/20261213/movie.m3u8");
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Playing);
    player->setDurationForTesting(125);
    advance(20);
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 20);
    player->pause();
    advance(50);
    // The 50 s spent paused do not count, so the position is still 20.
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 20);
    player->play();
    // 20 + 104.9 = 124.9, just short of the duration of 125, so no finish may be posted yet; the
    // 0.1 s added below reaches it.
    advance(104.9);
    EXPECT_EQ(seen, std::vector<std::string>{"load"});
    advance(0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"load", "finished 0"}));
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
}

TEST_F(MediaPlayerTest, SettingTheSameContentAgainRestartsAndStopEndsQuietly) {
    const auto player = MoviePlayerController::create("http://live.quorvex.test/a.m3u8");
    player->setShouldAutoplay(false);
    fnd::RunLoop::main().runUntilIdle();
    // With autoplay off, loading alone leaves the player stopped until play is called.
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
    player->play();
    advance(30);
    // Setting the same URL counts as new content: the position goes from 30 back to 0 and the
    // history gets a second entry.
    player->setContentURL(player->contentURL());
    player->play();
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 0);
    EXPECT_EQ(player->contentURLHistory().size(), 2u);
    player->setScalingMode(MovieScalingMode::Fill);
    player->stop();
    advance(1000);
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
    // Stopping must also cancel what was scheduled for the end of the movie, or work would remain
    // on the loop.
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), 0u);
}

TEST_F(MediaPlayerTest, PlayerPageHoldsAFullScreenPlayerInItsView) {
    const auto page = ui::ViewController::create<MoviePlayerViewController>();
    ASSERT_NE(page->moviePlayer(), nullptr);
    EXPECT_EQ(page->moviePlayer()->controlStyle(), MovieControlStyle::Fullscreen);
    const auto pageView = page->view();  // loads the page, which puts the player in its view
    EXPECT_EQ(page->moviePlayer()->view()->superview(), pageView);
    EXPECT_TRUE(AudioSession::sharedInstance().setCategory(AudioSession::Category::Playback));
    EXPECT_EQ(AudioSession::sharedInstance().category(), AudioSession::Category::Playback);
}
