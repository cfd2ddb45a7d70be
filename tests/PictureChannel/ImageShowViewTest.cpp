// The three-view image viewer: the triples around an index, the index rules, page turns that
// go back to the centre, the centre's zoom and the kinds of elements.

#include "PictureChannel/MRImgShowView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Element = MRImgShowView::Element;

// The elements hold the texts "u0", "u1" and so on in list order, so a text found in a triple
// tells which index it came from: names(3) gives u0, u1, u2.
std::vector<Element> names(int count) {
    std::vector<Element> list;
    for (int i = 0; i < count; ++i) list.emplace_back("u" + std::to_string(i));
    return list;
}

// std::get throws when an element holds anything but a string, so this works on triples cut from
// names(), not on those from pictures().
std::vector<std::string> textsOf(const std::vector<Element>& triple) {
    std::vector<std::string> texts;
    for (const auto& element : triple) texts.push_back(std::get<std::string>(element));
    return texts;
}

// One flat grey over the whole picture, so reading the pixel at (0, 0) is enough to tell which
// picture is shown.
gfx::Image picture(int shade) { return gfx::Image::filled(gfx::Color::rgb255(shade, shade, shade), gfx::Size{4, 4}); }

// Shades start at 10 and rise by 10, so the picture at index i has shade 10 * (i + 1): index 0
// gives 10 and index 4 gives 50. The expectations below turn an index into a shade with the same
// formula, and both must change together.
std::vector<Element> pictures(int count) {
    std::vector<Element> list;
    for (int i = 0; i < count; ++i) list.emplace_back(picture(10 * (i + 1)));
    return list;
}

class ImageShowViewTest : public ::testing::Test {
protected:
    // The view is as wide as the window, which makes one page 320 points: the left page starts at
    // 0, the centre at 320 and the right at 640. The offsets used in the tests rest on this width.
    std::shared_ptr<MRImgShowView> show(std::vector<Element> list, std::int64_t index) {
        auto view = MRImgShowView::create({0, 0, 320, 480}, std::move(list), index);
        window->addSubview(view);
        return view;
    }
    // Gives -1 when the image view holds no picture. No colour channel has that value, so a
    // missing picture can't be taken for a black one.
    static int shadeOf(const std::shared_ptr<MRImgShowView>& view, const std::string& key) {
        const auto& image = view->imageViewNamed(key)->image();
        return image ? image.colorAt(0, 0).red255() : -1;
    }
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
};

TEST(ImageShowTriplesTest, WrapAtBothEnds) {
    // With one element both neighbours are the element itself; with two, the same element stands
    // on both sides. For 5 at 4 the left is 3, the centre 4, and the right wraps from 5 to 0. An
    // empty list gives an empty triple, not three blank elements.
    const struct {
        int count;
        std::int64_t index;
        std::vector<std::string> triple;
    } cases[] = {
        {0, 0, {}},
        {1, 0, {"u0", "u0", "u0"}},
        {2, 0, {"u1", "u0", "u1"}},
        {2, 1, {"u0", "u1", "u0"}},
        {5, 0, {"u4", "u0", "u1"}},
        {5, 2, {"u1", "u2", "u3"}},
        {5, 4, {"u3", "u4", "u0"}},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(textsOf(MRImgShowView::imgListFromIndex(names(row.count), row.index)), row.triple)
            << row.count << " at " << row.index;
    }
}

TEST_F(ImageShowViewTest, OutsideIndexesFollowTheirRules) {
    const auto view = show(pictures(5), 2);
    EXPECT_EQ(view->contentOffset().x, 320);
    EXPECT_EQ(view->contentSize().width, 960);
    // The rows share one view, so their order matters. -1 goes to the last picture and 5, one past
    // the end, to the first. 7 ends on 3, the index the row before has set, where a plain modulo
    // would give 2; -2 ends on 3 as well.
    const struct {
        std::int64_t index;
        std::int64_t result;
    } cases[] = {{-1, 4}, {5, 0}, {3, 3}, {7, 3}, {-2, 3}};
    for (const auto& row : cases) {
        view->setCurIndex(row.index);
        EXPECT_EQ(view->curIndex(), row.result) << row.index;
        // The index, the centre's image view and currentImage() are checked separately, since a
        // change of index that did not refill the views would still pass the first check.
        EXPECT_EQ(shadeOf(view, "imgCenter"), 10 * (row.result + 1)) << row.index;
        EXPECT_EQ(view->currentImage().colorAt(0, 0).red255(), 10 * (row.result + 1)) << row.index;
    }
    // The last row leaves the view on index 3, so its neighbours are 2 (shade 30) and 4 (shade
    // 50).
    EXPECT_EQ(shadeOf(view, "imgLeft"), 30);
    EXPECT_EQ(shadeOf(view, "imgRight"), 50);
}

TEST_F(ImageShowViewTest, APageTurnStepsOneAndGoesBackToTheCentreUnzoomed) {
    const auto view = show(pictures(3), 0);
    // An offset of 640 is a turn to the right and 0 a turn to the left. From index 0 three right
    // turns give 1, 2 and, wrapping, 0; a left turn then wraps to 2. The offsets 320 and 330 leave
    // the index at 2, and the last left turn gives 1.
    const struct {
        double offset;
        std::int64_t index;
    } steps[] = {{640, 1}, {640, 2}, {640, 0}, {0, 2}, {320, 2}, {330, 2}, {0, 1}};
    for (const auto& step : steps) {
        // The zoom is set again before each step, so the check below sees a real reset, also in
        // the rows where the index stays the same.
        view->scrCenter()->setZoomScale(2);
        view->setContentOffset({step.offset, 0});
        view->scrollViewDidEndDecelerating(*view);
        EXPECT_EQ(view->curIndex(), step.index) << step.offset;
        EXPECT_EQ(view->contentOffset().x, 320);
        EXPECT_DOUBLE_EQ(view->scrCenter()->zoomScale(), 1);
    }
    // A lone picture fills all three pages, so a turn to either side stays on index 0 and shows
    // the same shade 10.
    const auto single = show(pictures(1), 0);
    for (const double offset : {0.0, 640.0}) {
        single->setContentOffset({offset, 0});
        single->scrollViewDidEndDecelerating(*single);
        EXPECT_EQ(single->curIndex(), 0);
        for (const char* key : {"imgLeft", "imgCenter", "imgRight"}) EXPECT_EQ(shadeOf(single, key), 10) << key;
    }
}

TEST_F(ImageShowViewTest, ADoubleTapZoomsTheCentreToThreeAndBack) {
    const auto view = show(pictures(2), 0);
    window->makeKeyAndVisible();
    // Two taps at the view's middle with no time passing between them make the double tap; the
    // second that follows gives the zoom time to finish before the scale is read.
    window->tap(gfx::Point{160, 240});
    window->tap(gfx::Point{160, 240});
    qvtest::advance(1);
    EXPECT_DOUBLE_EQ(view->scrCenter()->zoomScale(), 3);
    window->tap(gfx::Point{160, 240});
    window->tap(gfx::Point{160, 240});
    qvtest::advance(1);
    EXPECT_DOUBLE_EQ(view->scrCenter()->zoomScale(), 1);
    // The centre's scroll view must zoom the very image view that shows the current picture, so
    // the objects are compared.
    EXPECT_EQ(view->viewForZoomingInScrollView(*view->scrCenter()), view->imageViewNamed("imgCenter"));
}

TEST_F(ImageShowViewTest, ItemsShowTheirPicturesAndAGifCentreIsAnimated) {
    const auto gif = qvtest::fixturePath("graphics/three_frames.gif");
    // Just the middle item has an address that leads to a fixture file. Its neighbours point to a
    // folder that isn't meant to exist, so their shades 10 and 30 have to come from the pictures
    // handed to the items.
    std::vector<Element> items{ImageItem::create(picture(10), "a", "a.png", "file:///nowhere/a.png", "a.png"),
                               ImageItem::create(picture(20), "b", "b.gif", "file://" + gif.string(), "b.gif"),
                               ImageItem::create(picture(30), "c", "c.png", "file:///nowhere/c.png", "c.png")};
    const auto view = show(items, 1);
    EXPECT_EQ(shadeOf(view, "imgLeft"), 10);
    EXPECT_EQ(shadeOf(view, "imgRight"), 30);
    // The animation is decoded off the main thread; the still picture shows meanwhile.
    EXPECT_EQ(shadeOf(view, "imgCenter"), 20);
    ASSERT_TRUE(qvtest::runUntil([&] { return view->imageViewNamed("imgCenter")->image().isAnimated(); }));
    const gfx::Image animated = view->imageViewNamed("imgCenter")->image();
    EXPECT_EQ(animated.frames().size(), 3u);
    // Shared pixels show that currentImage() hands out the animation itself, which equal colours
    // alone would not prove.
    EXPECT_TRUE(view->currentImage().sharesPixelsWith(animated));
    EXPECT_EQ(view->currentImageURL(), "b.gif");
    view->setCurIndex(2);
    EXPECT_FALSE(view->imageViewNamed("imgCenter")->image().isAnimated());
    EXPECT_EQ(view->currentImageURL(), "c.png");
    // Back on the item (still one of the three pages): the same animation, not decoded again.
    view->setCurIndex(1);
    EXPECT_TRUE(view->imageViewNamed("imgCenter")->image().sharesPixelsWith(animated));

    // The address is on the local machine, at a port where no test server is started, so the
    // placeholder is checked without any outside host.
    const auto addresses = show({std::string("http://127.0.0.1:9/none.png")}, 0);
    EXPECT_TRUE(addresses->currentImage()) << "the placeholder shows while the address loads";
    // Waits for the load to end, so it doesn't run on into the next test.
    EXPECT_TRUE(qvtest::waitForPictureLoads());
}

}  // namespace
