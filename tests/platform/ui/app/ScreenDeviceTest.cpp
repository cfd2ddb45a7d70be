/*
 * Exercises the main screen and the current device, both reached as shared objects by reference.
 * The tests call setters on them directly and read the results back through the getters. The two
 * tests of announcements register a counting lambda with the default notification center, using
 * the counter's own address as the observer, and take it off again before the counter goes out of
 * scope.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <limits>

using ui::Device;
using ui::Screen;
using ui::ScreenProfile;

TEST(ScreenTest, ProfilesGivePointsScaleAndPixels) {
    auto& screen = Screen::mainScreen();
    EXPECT_EQ(screen.bounds(), gfx::Rect(0, 0, 375, 667));
    EXPECT_EQ(screen.scale(), 2);
    EXPECT_EQ(screen.currentMode().size, (gfx::Size{750, 1334}));
    // Points times scale must equal the mode's pixels on both axes for each of these profiles; the
    // Plus, for example, gives 414 x 3 = 1242 and 736 x 3 = 2208.
    for (const auto& p : {ScreenProfile::iPhone4(), ScreenProfile::iPhone5(), ScreenProfile::iPhone6(),
                          ScreenProfile::iPhone6Plus(), ScreenProfile::iPad()}) {
        screen.setProfileForTesting(p);
        EXPECT_EQ(screen.bounds().size.width * screen.scale(), screen.currentMode().size.width);
        EXPECT_EQ(screen.bounds().size.height * screen.scale(), screen.currentMode().size.height);
    }
    screen.setProfileForTesting(ScreenProfile::iPhone6Plus());
    EXPECT_EQ(screen.bounds(), gfx::Rect(0, 0, 414, 736));
    EXPECT_EQ(screen.scale(), 3);
    EXPECT_EQ(screen.currentMode().size, (gfx::Size{1242, 2208}));
}

TEST(ScreenTest, BrightnessIsClampedAndChangesAreAnnounced) {
    auto& screen = Screen::mainScreen();
    int posts = 0;
    fnd::NotificationCenter::defaultCenter().addObserver(&posts, ui::kScreenBrightnessDidChangeNotification,
                                                         [&](const fnd::Notification&) { ++posts; });
    struct Case {
        double set;
        double reads;
        int postsAfter;
    };
    // The rows run in order and build on each other: the second 0.2 changes nothing and posts
    // nothing, 1.5 is cut to 1.0 and -1 to 0.0. NaN also reads as 0.0, which is already the value,
    // so the count stays at 3.
    const Case cases[] = {{0.2, 0.2, 1}, {0.2, 0.2, 1}, {1.5, 1.0, 2}, {-1, 0.0, 3},
                          {std::numeric_limits<double>::quiet_NaN(), 0.0, 3}};
    for (const auto& c : cases) {
        screen.setBrightness(c.set);
        EXPECT_EQ(screen.brightness(), c.reads) << c.set;
        EXPECT_EQ(posts, c.postsAfter) << c.set;
    }
    fnd::NotificationCenter::defaultCenter().removeObserver(&posts);
}

TEST(DeviceTest, DefaultsAreAnIPhone6OnTheSystemOfTheTimeInChinese) {
    auto& device = Device::currentDevice();
    EXPECT_EQ(device.modelIdentifier(), "iPhone7,2");
    EXPECT_EQ(device.systemVersion(), "7.1");
    EXPECT_EQ(device.preferredLanguage(), "zh-Hans");
    EXPECT_EQ(device.userInterfaceIdiom(), ui::UserInterfaceIdiom::Phone);
    EXPECT_EQ(device.model(), "iPhone");
    device.setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    // With no languages in the list, the preferred one reads as an empty string and not as the
    // earlier default.
    device.setPreferredLanguages({});
    EXPECT_EQ(device.model(), "iPad");
    EXPECT_EQ(device.preferredLanguage(), "");
}

TEST(DeviceTest, OrientationChangesAreAnnouncedOnce) {
    auto& device = Device::currentDevice();
    int posts = 0;
    fnd::NotificationCenter::defaultCenter().addObserver(&posts, ui::kDeviceOrientationDidChangeNotification,
                                                         [&](const fnd::Notification& n) {
                                                             EXPECT_EQ(n.sender, &device);
                                                             ++posts;
                                                         });
    device.setOrientation(ui::DeviceOrientation::LandscapeLeft);
    // Repeating the current orientation posts nothing, so three calls give two posts.
    device.setOrientation(ui::DeviceOrientation::LandscapeLeft);
    device.setOrientation(ui::DeviceOrientation::FaceUp);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(device.orientation(), ui::DeviceOrientation::FaceUp);
    fnd::NotificationCenter::defaultCenter().removeObserver(&posts);
}
