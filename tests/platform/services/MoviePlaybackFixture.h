#pragma once

// The movie player's test fixture: decoding on, the sample site's 20 s clip (640 x 360, 25
// pictures a second, a beep each second) and its HLS segments, the player's notifications
// recorded.

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/MovieView.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace movietest {

namespace fs = std::filesystem;
using svc::MoviePlayerController;

inline const fs::path& siteVideoHost() {
    static const fs::path host =
        fs::path(QV_RESOURCES_DIR).parent_path() / "tools/sample-site/content/vod.quorvex.test";
    return host;
}

inline fs::path clipFile() { return siteVideoHost() / "media/clip.mp4"; }

inline std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The clip's HLS segments as a finished download keeps them: "id<i>" and a local playlist.
inline void writeDownloadedClip(const fs::path& folder) {
    std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-VERSION:3\n";
    for (int i = 0; i < 10; ++i) {
        fs::create_directories(folder);
        fs::copy_file(siteVideoHost() / ("hls/clip/seg" + std::to_string(i) + ".ts"), folder / ("id" + std::to_string(i)));
        playlist += "#EXTINF:2,\nid" + std::to_string(i) + "\n";
    }
    writeFile(folder / "movie.m3u8", playlist + "#EXT-X-ENDLIST\n");
}

// The mean difference per channel of two pictures over a region of pixels.
inline double meanDifference(const gfx::Image& a, const gfx::Image& b, int x0, int y0, int width, int height) {
    double sum = 0;
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            const std::uint32_t p = a.pixelAt(x, y);
            const std::uint32_t q = b.pixelAt(x, y);
            for (int shift : {0, 8, 16}) sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
        }
    }
    return sum / (3.0 * width * height);
}

// The seconds among the clip's big time digits at its bottom.
constexpr int kDigitsX = 310, kDigitsY = 268, kDigitsWidth = 110, kDigitsHeight = 54;

class MoviePlaybackTest : public ManualClockTest {
protected:
    void SetUp() override { MoviePlayerController::setDecodingEnabled(true); }
    void TearDown() override { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

    // Records the player's notifications as "load" and "finished <reason>". The earlier player's
    // observations end first: a new player may be made at the freed one's address, and its
    // notifications would then be seen twice.
    void observe(const std::shared_ptr<MoviePlayerController>& player) {
        auto& center = fnd::NotificationCenter::defaultCenter();
        center.removeObserver(this);
        center.addObserver(
            this, svc::kMoviePlayerLoadStateDidChangeNotification,
            [this, player = player.get()](const fnd::Notification&) {
                if (player->loadState() & svc::kMovieLoadStatePlayable && seen.empty()) seen.push_back("load");
            },
            player.get());
        center.addObserver(
            this, svc::kMoviePlayerPlaybackDidFinishNotification,
            [this](const fnd::Notification& n) {
                seen.push_back("finished " + n.userInfo[svc::kMoviePlayerFinishReasonKey].dump());
                error = n.userInfo.value("error", "");
            },
            player.get());
    }

    std::shared_ptr<MoviePlayerController> start(const std::string& url, bool autoplay = false) {
        auto player = MoviePlayerController::create();
        observe(player);
        player->setShouldAutoplay(autoplay);
        player->setContentURL(url);
        return player;
    }

    static bool shows(const MoviePlayerController& player, double time) {
        return player.shownFrameTime() >= time - 0.02;
    }

    static gfx::Image picture(MoviePlayerController& player) {
        return std::static_pointer_cast<svc::MovieView>(player.view())->picture();
    }

    std::vector<std::string> seen;
    std::string error;
};

}  // namespace movietest
