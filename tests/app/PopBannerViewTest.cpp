/*
 * Tests the full-screen banner pop-up: it appears once its picture has loaded, fades in, counts
 * seconds and closes at its duration or at a tap. Pictures come from the fixture's local server,
 * so shownPopUp() has to wait for the view before a test can look at it. After that the tests move
 * the clock by hand, allowing a quarter of a second for each fade. A pop-up requested while
 * another is shown is dropped.
 */
#include "tests/app/LaunchAdTestSupport.h"

#include "app/QVPopBannerView.h"
#include "platform/ui/controls/ImageView.h"

#include <gtest/gtest.h>

namespace {

class PopBannerViewTest : public qvtest::AdShellTest {
protected:
    void SetUp() override {
        AdShellTest::SetUp();
        delegate->window->setRootViewController(delegate->rootNAVC);
        delegate->window->layoutIfNeeded();
    }

    // The duration is passed as text and may be empty. A ping address is filled in on purpose, so
    // that seeing no ping request means something.
    KRTBannerContent entry(const char* duration) const {
        KRTBannerContent banner;
        banner.img = url("/square.png");
        banner.duration = duration;
        banner.show_ping_urls = {url("/ping/show")};
        return banner;
    }

    // The pop-up on the window, once its picture has loaded.
    std::shared_ptr<QVPopBannerView> shownPopUp() {
        std::shared_ptr<QVPopBannerView> found;
        // The view is added after the load, so the window is polled by tag. A timeout is not
        // reported here: the result stays null, and the callers assert on it.
        qvtest::runUntil([&] {
            found = std::dynamic_pointer_cast<QVPopBannerView>(delegate->window->viewWithTag(QVPopBannerView::kPopBannerTag));
            return found != nullptr;
        });
        return found;
    }

    int taps = 0;
};

TEST_F(PopBannerViewTest, ItFadesInAfterThePictureAndClosesAtItsDuration) {
    QVPopBannerView::popWithBanner(entry("5"), [this] { ++taps; });
    const auto pop = shownPopUp();
    ASSERT_TRUE(pop);
    delegate->window->layoutIfNeeded();
    EXPECT_EQ(pop->frame(), delegate->window->bounds());
    qvtest::advance(0.25);
    EXPECT_EQ(pop->alpha(), 1);
    delegate->window->layoutIfNeeded();
    // The window is 375 wide, and 375 * 500 / 640 = 292.96875.
    EXPECT_EQ(pop->imageView()->frame().size, (gfx::Size{292.96875, 292.96875})) << "500/640 of the shorter side";
    // The mark starts 30 above the picture and is 25 high, so it ends 5 above the picture's top
    // edge. A tap on its centre is therefore not a tap on the picture.
    EXPECT_EQ(pop->closeImageView()->frame(), (gfx::Rect{pop->imageView()->frame().maxX() - 20,
                                                         pop->imageView()->frame().minY() - 30, 25, 25}));
    EXPECT_TRUE(qvtest::renderForReview(delegate->window, "pop-banner.png"));
    // 0.25 + 3.75 makes four seconds, hence four ticks. The fifth tick reaches the entry's "5" and
    // ends the timer, and the view leaves after another quarter second of fading.
    qvtest::advance(3.75);
    EXPECT_EQ(pop->duration, 4);
    EXPECT_TRUE(pop->superview());
    qvtest::advance(1);
    EXPECT_EQ(pop->duration, 5);
    EXPECT_FALSE(pop->timer);
    qvtest::advance(0.25);
    EXPECT_FALSE(pop->superview());
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(server.requests().size(), 1u) << "the picture only: the pop-up sends no ping";
}

TEST_F(PopBannerViewTest, TapsCloseItAndOnlyAPictureTapRunsTheAction) {
    const struct {
        const char* where;
        bool onPicture;
        int taps;
    } cases[] = {{"veil", false, 0}, {"close mark", false, 0}, {"picture", true, 1}};
    for (const auto& c : cases) {
        taps = 0;
        // Nine seconds is far longer than a round of this loop, so it is the tap that closes the
        // pop-up and not the timer.
        QVPopBannerView::popWithBanner(entry("9"), [this] { ++taps; });
        const auto pop = shownPopUp();
        ASSERT_TRUE(pop) << c.where;
        qvtest::advance(0.25);
        delegate->window->layoutIfNeeded();
        const gfx::Rect picture = pop->imageView()->frame();
        // Close to the window's corner, on the veil and away from the picture.
        gfx::Point point{20, 20};
        if (c.onPicture) point = {picture.midX(), picture.midY()};
        if (std::string(c.where) == "close mark") point = pop->closeImageView()->frame().center();
        delegate->window->tap(point);
        qvtest::advance(0.25);
        EXPECT_FALSE(pop->superview()) << c.where;
        EXPECT_EQ(taps, c.taps) << c.where;
    }
}

TEST_F(PopBannerViewTest, ASecondPopUpWhileOneIsShownAddsNothing) {
    QVPopBannerView::popWithBanner(entry("9"), nullptr);
    const auto first = shownPopUp();
    ASSERT_TRUE(first);
    const auto before = delegate->window->subviews().size();
    QVPopBannerView::popWithBanner(entry("1"), nullptr);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << "the second pop-up's picture arrived";
    EXPECT_EQ(delegate->window->subviews().size(), before);
    // One second of duration plus the fade is what the second entry would have needed. The first
    // pop-up outlasting it shows that its own nine seconds were not replaced.
    qvtest::advance(1.25);
    EXPECT_TRUE(first->superview()) << "the second one was dropped";
    // The dropped entry is still recorded as the last one, so this value does not tell which
    // pop-up is on screen.
    EXPECT_EQ(QVPopBannerView::lastShownBanner()->duration, "1");
}

TEST_F(PopBannerViewTest, WithoutADurationItClosesAtTheFirstTick) {
    QVPopBannerView::popWithBanner(entry(""), nullptr);
    const auto pop = shownPopUp();
    ASSERT_TRUE(pop);
    // An empty duration does not close the pop-up at once: the timer runs until its first tick, at
    // 0.99 + 0.01 = 1 second.
    qvtest::advance(0.99);
    EXPECT_TRUE(pop->timer);
    qvtest::advance(0.01);
    EXPECT_FALSE(pop->timer);
    qvtest::advance(0.25);
    EXPECT_FALSE(pop->superview());
}

TEST_F(PopBannerViewTest, OverAPageItTakesThePagesNavigationView) {
    const auto page = ui::ViewController::create<ui::ViewController>();
    const auto navigation = home->navigationController();
    navigation->pushViewController(page, false);
    QVPopBannerView::popWithBanner(entry("1"), page, nullptr);
    // Found from the window as well, because the tag search goes down into the navigation's view.
    ASSERT_TRUE(shownPopUp());
    EXPECT_TRUE(navigation->view()->viewWithTag(QVPopBannerView::kPopBannerTag));
    // One second of duration and the fade fit into this, so the pop-up is gone before the test
    // ends.
    qvtest::advance(1.5);
}

}  // namespace
