/*
 * Checks a carousel that wraps around: the order of its pages, its timed turns, and its answer to
 * drags and taps. The fixture shows three pictures, 320 points wide, with a turn every 3 seconds,
 * and the tests move the clock by hand. With copies at both ends, picture i rests at offset 320 *
 * (i + 1), which is what the offset checks rely on.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controls/ImageCarousel.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/imageloader/WebImage.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/support/TestEnvironment.h"

#include <string>
#include <vector>

namespace {

class ImageCarouselTest : public ManualClockTest {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(carousel);
        carousel->setOnSelectItem([this](long index) { taps.push_back(index); });
        // The checks use addresses, indexes and offsets, so the pictures themselves need not
        // arrive.
        carousel->setImageURLStringsGroup({"http://127.0.0.1:9/a.png", "http://127.0.0.1:9/b.png", "http://127.0.0.1:9/c.png"});
        carousel->setAutoScrollTimeInterval(3);
        window->layoutIfNeeded();
    }
    // The picture addresses of the pages, in scroll order.
    std::vector<std::string> pageAddresses() const {
        std::vector<std::string> addresses;
        // Subviews that are not image views are skipped.
        for (const auto& page : carousel->scrollView()->subviews())
            if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(page)) addresses.push_back(ui::imageUrlOf(*picture));
        return addresses;
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<ui::ImageCarousel> carousel = ui::ImageCarousel::create({0, 0, 320, 130});
    std::vector<long> taps;
};

TEST_F(ImageCarouselTest, PicturesLoadByAddressWithACopyAtEachEndForTheWrap) {
    EXPECT_EQ(pageAddresses(), (std::vector<std::string>{"http://127.0.0.1:9/c.png", "http://127.0.0.1:9/a.png",
                                                         "http://127.0.0.1:9/b.png", "http://127.0.0.1:9/c.png",
                                                         "http://127.0.0.1:9/a.png"}));
    EXPECT_EQ(carousel->currentIndex(), 0);
    // Page 0 holds the copy of the last picture, so the first real one rests a page further on.
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, 320);
    const auto dots = carousel->pageControl()->frame();
    // The dots end kDotsMargin short of the right edge and flush with the bottom edge at 130.
    EXPECT_EQ(dots.origin.x + dots.size.width, 320 - ui::ImageCarousel::kDotsMargin);
    EXPECT_EQ(dots.origin.y + dots.size.height, 130);
    EXPECT_EQ(carousel->pageControl()->numberOfPages(), 3);
}

TEST_F(ImageCarouselTest, ItTurnsOnTheClockAndWrapsFromTheLastToTheFirst) {
    // The turns come at 3, 6, 9 and 12 seconds and the checks at 3.5, 6.5, 9.5 and 12.5. The third
    // turn is the wrap from picture 2 to 0.
    const long expected[] = {1, 2, 0, 1};
    advance(0.5);  // each check then comes half a second after a turn, its animation done
    for (const long index : expected) {
        advance(3);
        EXPECT_EQ(carousel->currentIndex(), index);
        EXPECT_EQ(carousel->pageControl()->currentPage(), index);
        // It rests on the real picture, never on a copy.
        EXPECT_EQ(carousel->scrollView()->contentOffset().x, 320.0 * static_cast<double>(index + 1));
    }
}

TEST_F(ImageCarouselTest, ItDoesNotTurnWhileAFingerHoldsIt) {
    const auto touch = window->touchDown({200, 60});
    window->touchMove(touch, {180, 60});
    window->touchMove(touch, {160, 60});
    // Without a real drag the checks below would prove nothing, so the test stops here.
    ASSERT_TRUE(carousel->scrollView()->isDragging());
    const double held = carousel->scrollView()->contentOffset().x;
    // Long enough for two turns at 3 seconds each, had the finger not been down.
    advance(7);
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, held);
    window->touchUp(touch);
    // One second is less than the turn interval, and the drag of 40 points is well under half a
    // page, so the first picture is back in place.
    advance(1);
    EXPECT_EQ(carousel->currentIndex(), 0);
}

TEST_F(ImageCarouselTest, ATapReportsThePictureShown) {
    // The turn at 3 seconds is complete by now. The tap reports picture index 1, not page number
    // 2.
    advance(4);
    window->tap(carousel);
    EXPECT_EQ(taps, std::vector<long>{1});
}

TEST_F(ImageCarouselTest, OnePictureNeitherWrapsNorTurns) {
    // A single picture gets no copies, so it rests at offset 0 and not at 320.
    carousel->setImageURLStringsGroup({"http://127.0.0.1:9/a.png"});
    EXPECT_EQ(pageAddresses().size(), 1u);
    advance(10);
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, 0);
    EXPECT_EQ(carousel->currentIndex(), 0);
}

}  // namespace
