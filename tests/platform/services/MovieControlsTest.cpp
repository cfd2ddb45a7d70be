// The player's own controls with decoding on: the played and whole times it shows, and the
// position slider dragged by a finger.

#include "platform/services/MediaPlayer.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/core/Window.h"
#include "tests/platform/services/MoviePlaybackFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace movietest;

bool isClockText(const std::string& text) {
    return text.size() == 5 && text[2] == ':' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == ':' || (c >= '0' && c <= '9'); });
}

// The texts of the time labels in the player's view ("mm:ss"), left to right.
std::vector<std::string> shownTimes(const std::shared_ptr<ui::View>& root) {
    std::vector<std::string> texts;
    std::function<void(const std::shared_ptr<ui::View>&)> visit = [&](const std::shared_ptr<ui::View>& view) {
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(view); label && isClockText(label->text())) {
            texts.push_back(label->text());
        }
        for (const auto& sub : view->subviews()) visit(sub);
    };
    visit(root);
    return texts;
}

class MovieControlsTest : public MoviePlaybackTest {
protected:
    void SetUp() override {
        MoviePlaybackTest::SetUp();
        window = ui::Window::create();
        window->makeKeyAndVisible();
        player = start(clipFile().string());
        player->setControlStyle(svc::MovieControlStyle::Embedded);
        player->view()->setFrame({0, 0, 320, 180});
        window->addSubview(player->view());
        ASSERT_TRUE(qvtest::runUntil([&] { return !seen.empty(); }));
        window->layoutIfNeeded();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<MoviePlayerController> player;
};

TEST_F(MovieControlsTest, TheTimesShowWhereThePlayerIsAndTheWholeLength) {
    struct Row {
        std::function<void(MoviePlayerController&)> act;
        std::vector<std::string> times;
    };
    const std::vector<Row> rows = {
        {[](MoviePlayerController&) {}, {"00:00", "00:20"}},
        {[](MoviePlayerController& p) {
             p.play();
             advance(3.1);
         },
         {"00:03", "00:20"}},
        {[](MoviePlayerController& p) {
             p.setCurrentPlaybackTime(12.5);
             // The clock goes on from the seek's first picture.
             ASSERT_TRUE(qvtest::runUntil([&] { return p.shownFrameTime() >= 12.4; }));
         },
         {"00:12", "00:20"}},
        {[](MoviePlayerController&) {
             advance(62);  // playing on past the end
         },
         {"00:20", "00:20"}},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        rows[i].act(*player);
        ASSERT_TRUE(qvtest::runUntil([&] { return shownTimes(player->view()) == rows[i].times; }))
            << ::testing::PrintToString(shownTimes(player->view()));
    }
}

TEST_F(MovieControlsTest, DraggingTheSliderMovesThePlayerThere) {
    // The slider spans x 96 to 268 in the bar at the bottom (y 140 to 180): its thumb travels
    // 144 points, from a centre at x 110 (00:00) to 254 (00:20).
    window->drag({110, 160}, {182, 160}, 0.3, 6);
    EXPECT_NEAR(player->currentPlaybackTime(), 10, 0.2);
    ASSERT_TRUE(qvtest::runUntil([&] { return shows(*player, 9.8); }));
    EXPECT_LT(player->shownFrameTime(), 10.3);
    ASSERT_TRUE(qvtest::runUntil([&] { return shownTimes(player->view()).front() == "00:10"; }))
        << ::testing::PrintToString(shownTimes(player->view()));
}

}  // namespace
