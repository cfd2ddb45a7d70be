/*
 * Checks that views bound to theme pickers take the picker's value at once and take it again at
 * each theme switch. A binding ties one property of a view, for buttons also one control state, to
 * a picker that gives a value for a theme. The tests bind first, read the normal theme's value,
 * then switch the shared manager and read the same property again. That manager outlives each
 * test, so the first expectations need the normal theme to be current.
 */
#include "platform/graphics/Image.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemeColorTable.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>

using gfx::Color;
using gfx::Image;
namespace State = ui::ControlStates;

namespace {

class ThemeViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each row gives a name, its normal colour and its night colour. The bindings look names
        // up by exact spelling, so SEPERATE must read the same here and in the test.
        ASSERT_TRUE(ui::ThemeColorTable::sharedTable().loadText(
            "BG #FFFFFF #18202E\nTEXT #333333 #999999\nSEPERATE #E0E0E0 #2A3344\n"));
    }
    static ui::ThemeManager& themes() { return ui::ThemeManager::sharedManager(); }
};

// A view with a property that only some views have, bound through the same helpers.
class Table : public ui::View {
public:
    void setSeparatorColor(const Color& c) { separator = c; }
    Color separator;
};

}  // namespace

TEST_F(ThemeViewsTest, BoundViewsFollowTheThemeAndDeadOnesAreLetGo) {
    auto label = ui::Label::create();
    auto table = ui::View::make<Table>();
    ui::bindTextColor(label, "TEXT");
    ui::bindBackgroundColor(label, "BG");
    ui::bindSeparatorColor(table, "SEPERATE");
    ui::bindBorderColor(table, ui::colorPickerWithColors(Color::red(), Color::green()));
    EXPECT_EQ(label->textColor(), Color::fromHex(0x333333));
    EXPECT_EQ(label->backgroundColor(), Color::fromHex(0xFFFFFF));
    EXPECT_EQ(table->layer()->borderColor(), Color::red());

    themes().setCurrentTheme(ui::kThemeNight);
    EXPECT_EQ(label->textColor(), Color::fromHex(0x999999));
    EXPECT_EQ(label->backgroundColor(), Color::fromHex(0x18202E));
    EXPECT_EQ(table->separator, Color::fromHex(0x2A3344));
    EXPECT_EQ(table->layer()->borderColor(), Color::green());

    // The test gives up its only strong reference, so the label expires only if its two bindings
    // do not own it.
    std::weak_ptr<ui::Label> weakLabel = label;
    label.reset();
    EXPECT_TRUE(weakLabel.expired());
    // Four bindings were made, two on each view; the label's two no longer count, even before
    // another theme switch.
    EXPECT_EQ(themes().bindingCount(), 2u);
    themes().setCurrentTheme(ui::kThemeNormal);
    EXPECT_EQ(table->separator, Color::fromHex(0xE0E0E0));
}

TEST_F(ThemeViewsTest, ButtonPicturesAndTitleColoursFollowPerState) {
    const Image day = Image::filled(Color::white(), {4, 4});
    const Image night = Image::filled(Color::gray(), {4, 4});
    auto button = ui::Button::create(ui::ButtonType::Custom);
    ui::bindImage(button, ui::imagePickerWithImages(day, night), State::Normal);
    // Binding a second state adds to the first instead of replacing it, so with the title colour
    // the one button holds three bindings.
    ui::bindImage(button, ui::imagePickerWithImages(day, night), State::Highlighted);
    ui::bindTitleColor(button, [](const std::string& theme) -> std::optional<Color> {
        return theme == ui::kThemeNight ? Color::fromHex(0x999999) : Color::black();
    }, State::Normal);
    EXPECT_TRUE(button->imageForState(State::Normal).sharesPixelsWith(day));
    EXPECT_EQ(button->titleColorForState(State::Normal), Color::black());
    themes().setCurrentTheme(ui::kThemeNight);
    EXPECT_TRUE(button->imageForState(State::Normal).sharesPixelsWith(night));
    EXPECT_TRUE(button->imageForState(State::Highlighted).sharesPixelsWith(night));
    EXPECT_EQ(button->titleColorForState(State::Normal), Color::fromHex(0x999999));
    EXPECT_EQ(themes().bindingCount(), 3u);
}

TEST_F(ThemeViewsTest, NamedPicturesUseTheirNightVariantWhenThereIsOne) {
    const auto folder = qvtest::appHome() / "resources";
    std::filesystem::create_directories(folder / "images");
    ASSERT_TRUE(Image::filled(Color::white(), {2, 2}).writePng(folder / "images" / "navc_back.png"));
    ASSERT_TRUE(Image::filled(Color::black(), {2, 2}).writePng(folder / "images" / "navc_back_night.png"));
    ASSERT_TRUE(Image::filled(Color::red(), {2, 2}).writePng(folder / "images" / "logo.png"));
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    const std::string saved = std::getenv("QUORVEX_RESOURCES") ? std::getenv("QUORVEX_RESOURCES") : "";
    // Must come before the bindings, which load their pictures from this folder straight away.
    setenv("QUORVEX_RESOURCES", folder.c_str(), 1);

    auto back = ui::ImageView::create();
    auto logo = ui::ImageView::create();
    ui::bindImage(back, ui::imagePickerWithName("navc_back"));
    ui::bindImage(logo, ui::imagePickerWithName("logo"));
    EXPECT_EQ(back->image().colorAt(0, 0), Color::white());
    themes().setCurrentTheme(ui::kThemeNight);
    EXPECT_EQ(back->image().colorAt(0, 0), Color::black());
    // There is no logo_night.png, so the logo keeps its red picture at night.
    EXPECT_EQ(logo->image().colorAt(0, 0), Color::red());

    setenv("QUORVEX_RESOURCES", saved.c_str(), 1);
}
