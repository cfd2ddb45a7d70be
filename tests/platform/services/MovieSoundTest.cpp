// The movie player's sound: what a player that goes leaves behind on the device.

#include "platform/services/AudioOutput.h"
#include "platform/services/MediaPlayer.h"
#include "tests/platform/services/MoviePlaybackFixture.h"
#include "tests/support/TestEnvironment.h"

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

}  // namespace
