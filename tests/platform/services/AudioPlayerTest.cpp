// A sound file player with decoding on: a file it cannot decode ends its playing.

#include "platform/foundation/files/AtomicFile.h"
#include "platform/services/AudioPlayer.h"
#include "platform/services/MediaPlayer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(AudioPlayerTest, AFileItCannotDecodeStopsPlaying) {
    svc::MoviePlayerController::setDecodingEnabled(true);
    const auto file = qvtest::appHome() / "alarm.caf";
    ASSERT_TRUE(fnd::AtomicFile::write(file, std::string_view("no sound in here")));
    const auto player = svc::AudioPlayer::createWithContentsOfFile(file);
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(qvtest::runUntil([&] { return !player->isPlaying(); }, 20));
    EXPECT_EQ(svc::AudioPlayer::playingCount(), 0);
}

}  // namespace
