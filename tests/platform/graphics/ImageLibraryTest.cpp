/*
 * Looks pictures up by name and tells from the colour of the first pixel which file was chosen.
 * Each test writes one-colour PNGs with put(), and the lookup then weighs screen scale, theme,
 * extension and folder. The library is one shared object with a cache and a screen scale, so the
 * order of lookups within a test matters. The tests count on a screen scale of 2 at their start.
 */
#include "platform/graphics/ImageLibrary.h"
#include "tests/platform/graphics/GraphicsTestImages.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using gfx::Color;
using gfx::Image;
using gfx::ImageLibrary;

namespace {

// A resource folder of its own for each test, named by QUORVEX_RESOURCES.
class ImageLibraryTest : public AppFolderTest {
protected:
    void SetUp() override {
        const char* previous = std::getenv("QUORVEX_RESOURCES");
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // gave; a null pointer must not reach std::string.
        saved_ = previous ? previous : "";
        root_ = home() / "resources";
        std::filesystem::create_directories(root_ / "images");
        setenv("QUORVEX_RESOURCES", root_.c_str(), 1);
    }
    void TearDown() override { setenv("QUORVEX_RESOURCES", saved_.c_str(), 1); }

    // Writes a picture of `color`, `pixels` wide and high, as resources/images/<file>.
    void put(const std::string& file, Color color, int pixels = 6) {
        // A failed ASSERT leaves only put(), not the test that called it, so the lookups after it
        // still run.
        ASSERT_TRUE(Image::filled(color, {static_cast<double>(pixels), static_cast<double>(pixels)})
                        .writePng(root_ / "images" / file));
    }

    std::filesystem::path root_;
    std::string saved_;
    // Bound when the fixture is constructed, which is before SetUp names the folder. The lookups
    // therefore depend on the library reading QUORVEX_RESOURCES later than this.
    ImageLibrary& library = ImageLibrary::shared();
};

}  // namespace

TEST_F(ImageLibraryTest, PicksTheScaleVariantOfTheScreen) {
    put("icon.png", Color::red(), 10);
    put("icon@2x.png", Color::green(), 20);
    put("icon@3x.png", Color::blue(), 30);

    // 20 pixels at scale 2 make 10 points, the same size in points as the other two variants.
    const Image two = library.imageNamed("icon");
    EXPECT_EQ(two.colorAt(0, 0), Color::green());
    EXPECT_EQ(two.scale(), 2);
    EXPECT_EQ(two.size(), (gfx::Size{10, 10}));
    EXPECT_EQ(library.imageNamed("icon.png").colorAt(0, 0), Color::green());
    // A scale written in the name wins over the screen's scale of 2.
    EXPECT_EQ(library.imageNamed("icon@3x").colorAt(0, 0), Color::blue());

    // "icon" has already been looked up at scale 2, so that earlier answer must not be served for
    // the new scale.
    library.setScreenScale(3);
    EXPECT_EQ(library.imageNamed("icon").colorAt(0, 0), Color::blue());
    library.setScreenScale(1);
    EXPECT_EQ(library.imageNamed("icon").scale(), 1);
    EXPECT_EQ(library.imageNamed("icon").colorAt(0, 0), Color::red());
}

TEST_F(ImageLibraryTest, FallsBackToOtherScalesExtensionsAndTheRootFolder) {
    put("only1x.png", Color::red());
    put("only3x@3x.png", Color::blue(), 9);
    ASSERT_TRUE(Image::filled(Color::green(), {4, 4}).writePng(root_ / "rooted.png"));
    {
        // The block closes the stream, so the bytes are on disk before the lookup below.
        std::ofstream out(root_ / "images" / "photo.jpg", std::ios::binary);
        const auto jpeg = Image::filled(Color::white(), {4, 4}).jpegData(0.9);
        out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    EXPECT_EQ(library.imageNamed("only1x").scale(), 1);
    EXPECT_EQ(library.imageNamed("only3x").scale(), 3);
    // 9 pixels at scale 3 are 3 points: the size follows the scale of the file found, not that of
    // the screen.
    EXPECT_EQ(library.imageNamed("only3x").size(), (gfx::Size{3, 3}));
    EXPECT_FALSE(library.imageNamed("rooted").isNull());
    EXPECT_FALSE(library.imageNamed("photo").isNull());
    EXPECT_EQ(library.pathForImage("photo"), root_ / "images" / "photo.jpg");
    EXPECT_TRUE(library.exists("photo"));
    EXPECT_FALSE(library.exists("absent"));
    EXPECT_TRUE(library.imageNamed("absent").isNull());
    EXPECT_TRUE(library.imageNamed("").isNull());
    // Joined to the images folder, this path would reach the existing only1x.png, so the null
    // image shows that the name itself is refused.
    EXPECT_TRUE(library.imageNamed("../images/only1x").isNull());
}

TEST_F(ImageLibraryTest, NightThemeTakesTheNightPictureWhenThereIsOne) {
    put("ticket@2x.png", Color::white());
    put("ticket_night@2x.png", Color::black());
    put("plain@2x.png", Color::red());

    EXPECT_EQ(library.imageNamed("ticket", "NIGHT").colorAt(0, 0), Color::black());
    // The same name was just looked up for NIGHT; a cache that ignored the theme would answer
    // black here.
    EXPECT_EQ(library.imageNamed("ticket", "NORMAL").colorAt(0, 0), Color::white());
    EXPECT_EQ(library.imageNamed("ticket.png", "NIGHT").colorAt(0, 0), Color::black());
    EXPECT_EQ(library.imageNamed("plain", "NIGHT").colorAt(0, 0), Color::red());
    EXPECT_EQ(ImageLibrary::nightVariantName("a.png"), "a_night.png");
}

TEST_F(ImageLibraryTest, DeviceVariantsByScreenHeight) {
    put("splash@2x.png", Color::red());
    put("splash_ip6@2x.png", Color::green());
    put("LaunchImage-700-568h@2x.png", Color::blue());

    EXPECT_EQ(library.deviceImageNamed("splash", 667).colorAt(0, 0), Color::green());
    EXPECT_EQ(library.deviceImageNamed("splash", 568).colorAt(0, 0), Color::red());  // no _ip5 picture
    EXPECT_EQ(library.deviceImageNamed("splash", 480).colorAt(0, 0), Color::red());
    // "-568h" belongs to the plain name; only "@2x" is added in the lookup.
    EXPECT_EQ(library.imageNamed("LaunchImage-700-568h").colorAt(0, 0), Color::blue());
    struct Case {
        double height;
        const char* name;
    };
    for (const Case& c : {Case{568, "bg_ip5"}, Case{667, "bg_ip6"}, Case{736, "bg_ip6p"}, Case{414, "bg_ip6p"},
                          Case{480, "bg"}, Case{1024, "bg"}}) {
        EXPECT_EQ(ImageLibrary::deviceVariantName("bg", c.height), c.name);
    }
}

TEST_F(ImageLibraryTest, CachesUntilCleared) {
    put("logo@2x.png", Color::red());
    const Image first = library.imageNamed("logo");
    put("logo@2x.png", Color::blue());
    // The file on disk is blue by now, but the lookup still hands out the red pixels read first.
    EXPECT_TRUE(library.imageNamed("logo").sharesPixelsWith(first));
    library.clearCache();
    EXPECT_EQ(library.imageNamed("logo").colorAt(0, 0), Color::blue());

    // A damaged file is no picture (and is not cached as one).
    { std::ofstream(root_ / "images" / "broken@2x.png") << "\x89PNG broken"; }
    EXPECT_TRUE(library.imageNamed("broken").isNull());
    // No clearCache() comes between, so a remembered failure would show up as a null image below.
    put("broken@2x.png", Color::green());
    EXPECT_EQ(library.imageNamed("broken").colorAt(0, 0), Color::green());
}
