// The movie player's sound: what a player that goes leaves behind on the device, and a stream
// whose sound changes its rate and channels midway.

#include "platform/services/AudioOutput.h"
#include "platform/services/MediaPlayer.h"
#include "tests/platform/services/MoviePlaybackFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/HeardSound.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace movietest;

// A playing player that goes takes the sound it had given the device with it: the device plays
// silence at once, though the decoder that held the same stream may live a little longer.
TEST_F(MoviePlaybackTest, APlayingPlayerThatGoesIsSilentAtOnce) {
    svc::AudioOutput::shared().openDeviceForTesting();
    auto player = start(clipFile().string(), true);
    ASSERT_TRUE(qvtest::runUntil([&] { return player->stateName() == "playing"; }));
    advance(0.5);
    constexpr std::size_t kTenth = svc::AudioOutput::kSampleRate / 10;
    ASSERT_TRUE(qvtest::runUntil([&] { return player->audioFramesWritten() >= static_cast<std::int64_t>(2 * kTenth); }));
    const auto heard = svc::AudioOutput::shared().pullForTesting(kTenth);
    ASSERT_TRUE(std::any_of(heard.begin(), heard.end(), [](std::int16_t sample) { return sample != 0; }))
        << "the clip's first tenth of a second is heard";
    player.reset();
    const auto after = svc::AudioOutput::shared().pullForTesting(svc::AudioOutput::kSampleRate / 2);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::int16_t sample) { return sample == 0; }));
}

// A transport stream whose sound changes midway, as joined pieces of a live stream can: its
// first second is mono at 22.05 kHz, its second stereo at 48 kHz. Each part is converted at its
// own rate, so the device is given two seconds of sound; at the first part's rate the second
// would come out more than twice as long.
TEST_F(MoviePlaybackTest, SoundThatChangesItsRateMidwayKeepsItsLength) {
    svc::AudioOutput::shared().openDeviceForTesting();
    const auto player = start(qvtest::fixturePath("video/sound-rate-change.ts").string(), true);
    constexpr double kStep = 0.05;
    constexpr auto kStepFrames = static_cast<std::size_t>(kStep * svc::AudioOutput::kSampleRate);
    qvtest::HeardSound heard;
    heard.rate = svc::AudioOutput::kSampleRate;
    for (int i = 0; i < 80 && (seen.empty() || !seen.back().starts_with("finished")); ++i) {
        advance(kStep);
        const double to = player->currentPlaybackTime();
        ASSERT_TRUE(qvtest::runUntil([&] { return seen.size() > 1 || shows(*player, to - 0.1); })) << to;
        const auto sound = svc::AudioOutput::shared().pullForTesting(kStepFrames);
        for (std::size_t frame = 0; frame < kStepFrames; ++frame) heard.samples.push_back(sound[frame * svc::AudioOutput::kChannels]);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"load", "finished 0"})) << error;
    const double written = static_cast<double>(player->audioFramesWritten()) / svc::AudioOutput::kSampleRate;
    EXPECT_NEAR(written, 2.0, 0.15);
    EXPECT_GT(heard.audibleSpan(), 1.5) << "both parts are heard";
}

}  // namespace
