/*
 * Runs the rolling subtitles through their speed rule, their drawing on screen and the start and
 * stop of their frame clock. Messages wait in a queue; on each frame the layer moves its offset
 * and places waiting ones on horizontal sections, as plain text or as a bubble for type 3. Speed
 * depends on how many still wait. The last test checks the display manager alone, with a delegate
 * that records what it hears.
 */
#include "match/PXNSubtitleView.h"
#include "match/PXNSubtitlesRollingAnimationsLayer.h"
#include "platform/ui/animation/DisplayLink.h"
#include "platform/ui/core/TextLayer.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::vector<PXNSubtitlesMessage> messages(std::size_t count, std::int64_t type = 0) {
    return std::vector<PXNSubtitlesMessage>(count, PXNSubtitlesMessage{type, "好球"});
}

TEST(SubtitlesLayer, TheSpeedClimbsTowardsTheBacklogInSinglePrecisionUpTo2_5) {
    struct Case {
        std::size_t waiting;
        float settled;
    } cases[] = {{14, 2.0F}, {30, 2.5F}, {60, 2.5F}};
    for (const auto& c : cases) {
        auto layer = PXNSubtitlesRollingAnimationsLayer::create({0, 0, 320, 60});
        // The layer is never started, so the queue keeps its length and each speed() call moves
        // towards one fixed target.
        layer->sendMessages(messages(c.waiting));
        float speed = layer->speed();
        EXPECT_EQ(speed, 1.001F) << c.waiting;
        float highest = speed;
        // If every call adds the 0.001 seen in the first, 2.5 is reached after about 1500 calls,
        // so 3000 leave it time to settle. The tolerance of 0.0011 is a little over one such step.
        for (int frame = 0; frame < 3000; ++frame) {
            speed = layer->speed();
            highest = std::max(highest, speed);
        }
        EXPECT_NEAR(speed, c.settled, 0.0011F) << c.waiting;
        EXPECT_LE(highest, c.settled + 0.0011F) << c.waiting;
        static_assert(std::is_same_v<decltype(layer->preSpeed), float>);
    }
}

TEST(SubtitlesLayer, MessagesRollInLinesAndBubblesForTypeThree) {
    auto window = ui::Window::create({0, 0, 320, 480});
    window->makeKeyAndVisible();
    auto layer = PXNSubtitlesRollingAnimationsLayer::create({0, 0, 320, 60});
    window->addSubview(layer);
    layer->layoutIfNeeded();
    // A height of 60 gives two lines, at y 8 and 36. The second message therefore lands at 36,
    // which is also the key into spirts.
    EXPECT_EQ(layer->sections, (std::vector<double>{8, 36}));
    layer->sendMessages({{0, "开场了"}, {3, "打赏了10金币"}});
    layer->start();
    qvtest::advance(0.04);  // two frames
    ASSERT_EQ(layer->layer()->sublayers().size(), 2u);
    const auto text = std::dynamic_pointer_cast<ui::TextLayer>(layer->layer()->sublayers()[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "开场了");
    EXPECT_EQ(text->foregroundColor(), gfx::Color::black());
    EXPECT_EQ(text->fontSize(), 16);
    const auto bubble = std::dynamic_pointer_cast<PXNSubtitleView>(layer->layer()->sublayers()[1]);
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->frame().origin.y, 36);
    EXPECT_FALSE(bubble->iconImageView()->contents().isNull());
    EXPECT_EQ(layer->spirts.at(36).y(), 36);
    EXPECT_EQ(layer->spirts.at(36).width(), bubble->frame().size.width);

    // Stopping and starting again keeps the position and the waiting messages.
    layer->sendMessages(messages(3));
    // No frame runs between the send and this stop, so all three messages are still waiting
    // afterwards.
    layer->stop();
    EXPECT_FALSE(layer->displayManager->displayLink);
    const double offset = layer->animatedOffset.x;
    qvtest::advance(0.1);
    EXPECT_EQ(layer->animatedOffset.x, offset);
    EXPECT_EQ(layer->messages.size(), 3u);
    layer->start();
    // Slightly more than one frame of 1/60 second; the offset goes on from where it stopped.
    qvtest::advance(0.02);
    EXPECT_GT(layer->animatedOffset.x, offset);

    // Both kinds leave once scrolled out on the left.
    for (int step = 0; step < 100 && !layer->layer()->sublayers().empty(); ++step) qvtest::advance(0.2);
    EXPECT_TRUE(layer->layer()->sublayers().empty());
    EXPECT_TRUE(layer->messages.empty());
    layer->stop();
}

TEST(SubtitlesLayer, TheDisplayManagerTellsItsDelegateWhatItAnswers) {
    struct Recorder : PXNSubtitlesDisplayDelegate {
        std::vector<std::string> heard;
        bool responds(Op) const override { return true; }
        void didStartDisplayLink(ui::DisplayLink* link) override { heard.push_back(link ? "start" : "start without link"); }
        // The two texts tell whether a link is passed: on stopping, the delegate is expected to
        // get null.
        void didStopDisplayLink(ui::DisplayLink* link) override { heard.push_back(link ? "stop with link" : "stop"); }
        void didActionDisplayLink(ui::DisplayLink&) override { heard.push_back("frame"); }
    };
    auto recorder = std::make_shared<Recorder>();
    auto manager = PXNSubtitlesDisplayManager::subtitlesDisplayManager();
    manager->delegate = recorder;
    // Neither this stop nor the second start below changes anything, so the delegate must not hear
    // of them.
    manager->stop();  // nothing runs
    manager->start();
    manager->start();  // already running
    // Long enough for one frame and too short for two, hence a single entry. The 0.1 after the
    // stop would hold several more if the link still ran.
    qvtest::advance(1.0 / 60 + 0.001);
    manager->stop();
    qvtest::advance(0.1);
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"start", "frame", "stop"}));
}

}  // namespace
