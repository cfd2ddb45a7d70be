/*
 * Checks the free functions that tint, scale, crop, rotate, write and save pictures, along with
 * view snapshots. Sources are tiny pictures of known colours, and results are judged by size,
 * scale and single pixels. Sizes are in points while colorAt takes pixels, so a result at scale 2
 * is sampled at doubled coordinates. File tests write into the test's home folder, and album tests
 * wait for callbacks.
 */
#include "core/ImageExtensions.h"

#include "platform/foundation/files/FileSystem.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/View.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using gfx::Color;
using gfx::Image;

// Compares alpha as well as the colours. The default tolerance of 0.02 is about 5 steps of 255,
// enough to absorb rounding in drawing.
bool colorsNear(const Color& a, const Color& b, double tolerance = 0.02) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// A picture whose pixels are given row by row.
Image picture(int width, int height, const std::vector<Color>& colors, double scale = 1) {
    // The list must hold width * height colours, top row first. They are stored premultiplied, as
    // fromPixels takes them here.
    std::vector<std::uint32_t> pixels;
    for (const auto& c : colors) pixels.push_back(c.premultipliedARGB());
    return Image::fromPixels(width, height, std::move(pixels), scale);
}

// The buffer starts as four zero bytes, so a file that is missing or too short gives zeros and
// fails the comparison instead of reading garbage.
std::string headOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    return head;
}

// The icon has scale 1 and the result scale 2, so pixel (3, 12) of the result comes from icon
// pixel (1, 6), which is black, and (12, 3) from (6, 1), which is clear. A flat tint must turn
// white and black into the same red, while the gradient tint must keep them apart.
TEST(ImageExtensions, TintKeepsTheIconsShapeAndGradientTintItsShading) {
    // An 8 x 8 icon: the left half opaque (white above, black below), the right half clear.
    std::vector<Color> colors;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) colors.push_back(x >= 4 ? Color::clear() : y < 4 ? Color::white() : Color::black());
    }
    const Image icon = picture(8, 8, colors);
    const Image tinted = imageWithTintColor(icon, Color::red());
    ASSERT_EQ(tinted.size(), (gfx::Size{8, 8}));
    EXPECT_EQ(tinted.scale(), 2);
    EXPECT_TRUE(colorsNear(tinted.colorAt(3, 3), Color::red()));
    EXPECT_TRUE(colorsNear(tinted.colorAt(3, 12), Color::red()));
    EXPECT_EQ(tinted.colorAt(12, 3).a, 0);

    const Image shaded = imageWithGradientTintColor(icon, Color::rgb255(100, 150, 200));
    EXPECT_EQ(shaded.colorAt(12, 12).a, 0);
    const Color light = shaded.colorAt(3, 3);
    const Color dark = shaded.colorAt(3, 12);
    EXPECT_NEAR(light.a, 1, 0.01);
    EXPECT_GT(light.r + light.g + light.b, dark.r + dark.g + dark.b + 0.5);
}

TEST(ImageExtensions, AspectFitLeavesVeryWideOrTallPicturesAlone) {
    const Image wide = Image::filled(Color::red(), {300, 100});
    // At a ratio of 3 to 1 the picture comes back untouched, sharing its pixels, although it is
    // larger than the target.
    EXPECT_TRUE(imageRegularOrIrregularScaleAspectFitToSize(wide, {50, 80}).sharesPixelsWith(wide));
    const Image square = Image::filled(Color::red(), {100, 100}, 2);
    const Image fitted = imageRegularOrIrregularScaleAspectFitToSize(square, {50, 80});
    // The smaller factor wins: min(50 / 100, 80 / 100) = 0.5 gives 50 x 50.
    EXPECT_EQ(fitted.size(), (gfx::Size{50, 50}));
    EXPECT_EQ(fitted.scale(), 1);
    // This function also enlarges: min(400 / 100, 300 / 100) = 3 gives 300 x 300. The width-only
    // version below gives 100 * 60 / 300 = 20 for the height.
    EXPECT_EQ(imageScaleAspectFitToSize(square, {400, 300}).size(), (gfx::Size{300, 300}));
    EXPECT_EQ(compressImageToTargetWidth(wide, 60).size(), (gfx::Size{60, 20}));
}

TEST(ImageExtensions, CroppingSquaringAndRounding) {
    const Image photo = Image::filled(Color::green(), {30, 20}, 2);
    // The rectangle is in pixels. The photo has 60 x 40 of them, so a rectangle reaching down to
    // 10 + 30 = 40 just fits; taken as points it would run past the height of 20.
    const Image cropped = imageCroppedToRect(photo, {10, 10, 20, 30});
    EXPECT_EQ(cropped.scale(), 1);
    EXPECT_EQ(cropped.size(), (gfx::Size{20, 30}));
    EXPECT_EQ(squareImage(photo).size(), (gfx::Size{20, 20}));  // 20 points taken as 20 pixels
    EXPECT_EQ(sizeFromImage(photo), (gfx::Size{20, 20}));

    const Image round = roundImage(photo);
    EXPECT_EQ(round.size(), (gfx::Size{20, 20}));
    EXPECT_EQ(round.colorAt(0, 0).a, 0);
    EXPECT_TRUE(colorsNear(round.colorAt(20, 20), Color::green()));
}

// Six different colours on 3 x 2 pixels make every wrong turn or mirroring visible. Upright
// pictures must come back without a copy, and the other seven orientations are compared with
// normalized() as the reference.
TEST(ImageExtensions, FixOrientationMatchesTheUprightPixelsForEveryOrientation) {
    const Image stored = picture(3, 2, {Color::red(), Color::green(), Color::blue(), Color::white(), Color::black(),
                                        Color::yellow()});
    EXPECT_TRUE(fixOrientation(stored).sharesPixelsWith(stored));
    for (int o = 1; o < 8; ++o) {
        const Image flagged = stored.withOrientation(static_cast<Image::Orientation>(o));
        const Image upright = fixOrientation(flagged);
        const Image expected = flagged.normalized();
        ASSERT_EQ(upright.orientation(), Image::Orientation::Up) << o;
        // Quarter turns swap width and height. The flagged picture already reports the swapped
        // size, so the upright one must agree with it.
        ASSERT_EQ(upright.size(), flagged.size()) << o;
        for (int y = 0; y < expected.pixelHeight(); ++y) {
            for (int x = 0; x < expected.pixelWidth(); ++x) {
                EXPECT_TRUE(colorsNear(upright.colorAt(x, y), expected.colorAt(x, y), 0.05)) << o << " " << x << "," << y;
            }
        }
    }
}

TEST(ImageExtensions, WritingReportsTheRealOutcome) {
    const Image image = Image::filled(Color::red(), {4, 4});
    const auto folder = qvtest::appHome();
    // Only a path ending in lower-case .png gives a PNG file, and the other names here give JPEG.
    // The head holds the first bytes expected for the format. An empty path or a folder that does
    // not exist must report false, so the folder is not created on the way.
    const struct {
        std::string path;
        bool written;
        std::string head;
    } cases[] = {
        {(folder / "a.png").string(), true, "\x89PNG"},
        {(folder / "b.PNG").string(), true, "\xFF\xD8\xFF"},  // the extension test is case-sensitive
        {(folder / "c.jpg").string(), true, "\xFF\xD8\xFF"},
        {"", false, ""},
        {(folder / "missing" / "d.png").string(), false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writeImageToFileAtPath(image, c.path), c.written) << c.path;
        if (c.written) {
            EXPECT_EQ(headOf(c.path).substr(0, c.head.size()), c.head) << c.path;
        }
    }
    // A null picture must fail before a file is created, so that no empty file stays behind.
    EXPECT_FALSE(writeImageToFileAtPath(Image{}, (folder / "e.png").string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "e.png"));
}

TEST(ImageExtensions, SavingToTheAlbumCallsOneOfTheTwoCallbacks) {
    int completed = 0;
    int failed = 0;
    savedPhotosAlbum(Image::filled(Color::red(), {4, 4}), [&] { ++completed; }, [&] { ++failed; });
    // The callbacks arrive later, so the test runs until one of them has counted. Waiting for
    // either one keeps a wrong failure from looking like a timeout.
    ASSERT_TRUE(qvtest::runUntil([&] { return completed + failed > 0; }));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(svc::PhotoAlbum::shared().savedItems().size(), 1u);

    svc::PhotoAlbum::shared().resetForTesting();
    svc::PhotoAlbum::shared().setAuthorizationAnswerForTesting(svc::PhotoAuthorizationStatus::Denied);
    savedPhotosAlbum(Image::filled(Color::red(), {4, 4}), [&] { ++completed; }, [&] { ++failed; });
    ASSERT_TRUE(qvtest::runUntil([&] { return failed > 0; }));
    // The counters run on from the first save, so 1 here means that the refused save did not call
    // the success callback.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);
    // Unset callbacks are skipped.
    imageDidFinishSavingWithErrorContextInfo(ImageSaveCallbacks{}, std::nullopt);
}

TEST(ImageExtensions, PlainColourPicturesAndSnapshots) {
    const Image dot = imageFromContextWithColor(Color::red());
    EXPECT_EQ(dot.size(), (gfx::Size{1, 1}));
    EXPECT_EQ(dot.pixelWidth(), 2);
    EXPECT_TRUE(colorsNear(dot.colorAt(1, 1), Color::red()));

    auto view = ui::View::create({5, 5, 10, 8});
    view->setBackgroundColor(Color::blue());
    const Image snapshot = cutFromView(*view);
    EXPECT_EQ(snapshot.size(), (gfx::Size{10, 8}));
    // The snapshot is 20 x 16 pixels at scale 2, and (19, 15) is the last of them. The view's own
    // origin (5, 5) must not shift the drawing, or this corner would stay empty.
    EXPECT_TRUE(colorsNear(snapshot.colorAt(19, 15), Color::blue()));
    EXPECT_TRUE(cutScreen().isNull());  // no key window

    auto imageView = imageViewWithFrame({1, 2, 3, 4});
    EXPECT_EQ(imageView->frame(), (gfx::Rect{1, 2, 3, 4}));
    EXPECT_TRUE(imageView->image().isNull());
}

}  // namespace
