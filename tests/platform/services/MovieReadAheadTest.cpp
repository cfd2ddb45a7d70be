// A remote movie read in pieces: the next piece is asked for from the middle of the one being
// read, so that a server slow to answer each range does not stall playing at every piece.

#include "platform/foundation/net/UrlInterception.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/RemoteMovieFile.h"
#include "tests/platform/services/MoviePlaybackFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace movietest;

// The ranges a server was asked for, each answer held until the case lets its offset go (or
// a minute passes, so that a failing case cannot hang the server).
class HeldRanges {
public:
    ~HeldRanges() { releaseAll(); }

    // From the server's thread: notes the range's first byte and waits until it may be answered.
    void hold(const qvtest::ReceivedRequest& request) {
        std::int64_t offset = 0;
        for (const auto& [name, value] : request.headers) {
            if (name == "Range" || name == "range") offset = std::stoll(value.substr(value.find('=') + 1));
        }
        std::unique_lock lock(mutex_);
        asked_.insert(offset);
        released_.wait_for(lock, std::chrono::seconds(60), [&] { return all_ || free_.contains(offset); });
    }
    std::set<std::int64_t> asked() const {
        const std::lock_guard lock(mutex_);
        return asked_;
    }
    void release(std::int64_t offset) {
        const std::lock_guard lock(mutex_);
        free_.insert(offset);
        released_.notify_all();
    }
    void releaseAll() {
        const std::lock_guard lock(mutex_);
        all_ = true;
        released_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::set<std::int64_t> asked_;
    std::set<std::int64_t> free_;
    bool all_ = false;
};

// The ranges the player has begun to ask for, noted on its own thread as each request leaves it.
// The clock moves only once each of them has reached the server: otherwise, on a loaded machine,
// the clock could run on while a request is still on its way, and the answer, held for half a
// second of the clock from its arrival, would come later than the case means it to.
class BegunRanges {
public:
    explicit BegunRanges(const std::string& path)
        : rule_(fnd::UrlInterception::shared().addRule(
              // The rule holds the set too: a request already leaving may still note itself.
              [begun = begun_, path](const fnd::UrlRequest& request) {
                  if (request.url.path() == path) begun->note(request.headers.value("Range").value_or("bytes=0-"));
                  return false;
              },
              [](const fnd::UrlRequest&) { return std::nullopt; })) {}
    ~BegunRanges() { fnd::UrlInterception::shared().removeRule(rule_); }
    BegunRanges(const BegunRanges&) = delete;
    BegunRanges& operator=(const BegunRanges&) = delete;

    bool allArrivedAt(const HeldRanges& server) const {
        const auto arrived = server.asked();
        const std::lock_guard lock(begun_->mutex);
        return std::includes(arrived.begin(), arrived.end(), begun_->offsets.begin(), begun_->offsets.end());
    }

private:
    struct Offsets {
        void note(const std::string& range) {
            const std::lock_guard lock(mutex);
            offsets.insert(std::stoll(range.substr(range.find('=') + 1)));
        }
        std::mutex mutex;
        std::set<std::int64_t> offsets;
    };

    const std::shared_ptr<Offsets> begun_ = std::make_shared<Offsets>();
    const fnd::UrlInterception::RuleId rule_;
};

// Every piece after the first comes half a second of the clock after it is asked for: the
// pictures keep coming meanwhile, as the piece was asked for while half the one before was left.
TEST_F(MoviePlaybackTest, ARemoteMovieWhosePiecesComeLateDoesNotStallAfterTheFirst) {
    svc::RemoteMovieFile::setPieceBytesForTesting(128 * 1024);
    HeldRanges ranges;
    qvtest::LoopbackServer server;
    server.route("GET", "/clip.mp4", [&ranges, clip = fileBytes(clipFile())](const qvtest::ReceivedRequest& request) {
        ranges.hold(request);
        return qvtest::Reply::text(clip);
    });
    // Held answers go before the server stops, also when the case fails early.
    const struct ReleaseOnExit {
        HeldRanges& ranges;
        ~ReleaseOnExit() { ranges.releaseAll(); }
    } releaseOnExit{ranges};
    ranges.release(0);
    const BegunRanges begun("/clip.mp4");
    const auto player = start(server.url("/clip.mp4"), true);
    ASSERT_TRUE(qvtest::runUntil([&] { return player->stateName() == "playing"; })) << error;
    constexpr double kLate = 0.5;
    std::map<std::int64_t, double> askedAt;  // a piece's first byte -> the clock when it was asked for
    while (player->currentPlaybackTime() < 15) {
        ASSERT_TRUE(qvtest::runUntil([&] { return begun.allArrivedAt(ranges); })) << "every request reaches the server";
        advance(0.04);
        const double to = player->currentPlaybackTime();
        // Well within the minute an answer is held: a stall fails here.
        ASSERT_TRUE(qvtest::runUntil([&] { return shows(*player, to - 0.045); }, 20))
            << "stalled at " << to << ", pieces asked for: " << ::testing::PrintToString(ranges.asked());
        for (const std::int64_t offset : ranges.asked()) askedAt.try_emplace(offset, to);
        for (const auto& [offset, at] : askedAt) {
            if (to >= at + kLate) ranges.release(offset);
        }
    }
    EXPECT_GE(askedAt.size(), 4u) << "fifteen seconds of the clip span several pieces";
}

}  // namespace
