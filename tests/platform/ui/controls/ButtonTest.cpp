/*
 * Checks which title, picture and colour a button shows in each state, where its layout puts them,
 * and that it keeps a tap from a recogniser on its window. Values are set per state, the state
 * flags are switched, and the result is read from the button and its two subviews. The fixture
 * installs a text measurer with fixed metrics, so expected title frames can be written as plain
 * numbers.
 */
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "tests/support/TestEnvironment.h"

using gfx::Color;
using gfx::Image;
using ui::Button;
using ui::ButtonType;
namespace State = ui::ControlStates;

namespace {

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override { gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>()); }
    // The measurer is installed globally, so it is reset here and does not carry over into tests
    // that follow.
    void TearDown() override { gfx::TextMeasurer::resetForTesting(); }
};

Image square(double side, Color color) { return Image::filled(color, {side, side}, 2); }

}  // namespace

TEST_F(ButtonTest, StatesWithoutTheirOwnValueShowTheNormalOne) {
    auto button = Button::create(ButtonType::Custom);
    const Image normal = square(10, Color::red());
    const Image selected = square(10, Color::green());
    button->setTitle("normal", State::Normal);
    button->setTitle("selected", State::Selected);
    button->setImage(normal, State::Normal);
    button->setImage(selected, State::Selected);
    // No colour is set for the normal state, so the other states show white, the default for a
    // custom button.
    button->setTitleColor(Color::blue(), State::Highlighted);
    struct Case {
        bool selected, highlighted, enabled;
        const char* title;
        Image image;
        Color titleColor;
    };
    const Case cases[] = {
        {false, false, true, "normal", normal, Color::white()},
        {true, false, true, "selected", selected, Color::white()},
        {false, true, true, "normal", normal, Color::blue()},
        // Selected and highlighted together is a state of its own: it falls back to normal.
        {true, true, true, "normal", normal, Color::white()},
        {false, false, false, "normal", normal, Color::white()},
    };
    // All three flags are set on every pass, so no case depends on the one before it.
    for (const auto& c : cases) {
        button->setSelected(c.selected);
        button->setHighlighted(c.highlighted);
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->currentTitle(), c.title);
        // The current image is the one that was set, even while highlighted or disabled. The
        // darkened or faded version is found on the image view, as the next test shows.
        EXPECT_TRUE(button->currentImage().sharesPixelsWith(c.image)) << c.title;
        EXPECT_EQ(button->currentTitleColor(), c.titleColor) << c.title;
        EXPECT_EQ(button->titleLabel()->text(), c.title);
        EXPECT_EQ(button->titleLabel()->textColor(), c.titleColor);
    }
    // Setting no value removes the selected title. The flags are then set again because the last
    // case left the button disabled, and the test is about the selected state.
    button->setTitle(std::nullopt, State::Selected);
    button->setSelected(true);
    button->setHighlighted(false);
    button->setEnabled(true);
    EXPECT_EQ(button->currentTitle(), "normal");
}

TEST_F(ButtonTest, CustomButtonsDarkenAndFadeBorrowedPicturesOnly) {
    auto button = Button::create(ButtonType::Custom);
    const Image normal = square(10, Color::white());
    button->setImage(normal, State::Normal);
    button->setHighlighted(true);
    const Image shown = button->imageView()->image();
    ASSERT_FALSE(shown.isNull());
    EXPECT_FALSE(shown.sharesPixelsWith(normal));
    // The picture is white, with red at 1, so a value below 0.9 shows that it was darkened.
    EXPECT_LT(shown.colorAt(5, 5).r, 0.9);
    const Image own = square(10, Color::green());
    button->setImage(own, State::Highlighted);
    // A picture set for the highlighted state itself is shown as it is, with no darkening.
    EXPECT_TRUE(button->imageView()->image().sharesPixelsWith(own));
    button->setAdjustsImageWhenHighlighted(false);
    // An empty picture clears the highlighted one, so the still highlighted button borrows the
    // normal picture again, now unchanged because adjusting is off.
    button->setImage({}, State::Highlighted);
    EXPECT_TRUE(button->imageView()->image().sharesPixelsWith(normal));
    button->setHighlighted(false);
    button->setEnabled(false);
    // Turning off the highlight adjustment does not stop the fading of a disabled button.
    EXPECT_LT(button->imageView()->image().colorAt(5, 5).a, 0.9);
}

TEST_F(ButtonTest, SystemButtonsUseTheTintAndTemplatePictures) {
    auto button = Button::create(ButtonType::System);
    button->setTintColor(Color::red());
    button->setTitle("go", State::Normal);
    button->setImage(square(10, Color::black()), State::Normal);
    EXPECT_EQ(button->titleLabel()->textColor(), Color::red());
    // The picture was set as an ordinary one; the button switches it to template mode so that it
    // takes the tint.
    EXPECT_EQ(button->imageView()->image().renderingMode(), Image::RenderingMode::AlwaysTemplate);
    button->setHighlighted(true);
    EXPECT_LT(button->titleLabel()->textColor().a, 1.0);
}

TEST_F(ButtonTest, LayoutPlacesPictureAndTitleByAlignmentAndInsets) {
    // Picture 20 x 20; title "abcd" in the 15-point font: 30 x 18 with the fixed measurer.
    auto button = Button::create(gfx::Rect{0, 0, 200, 44});
    button->setImage(square(20, Color::red()), State::Normal);
    button->setTitle("abcd", State::Normal);
    struct Case {
        const char* name;
        ui::ContentHorizontalAlignment alignment;
        gfx::EdgeInsets content, image, title;
        gfx::Rect imageRect, titleRect;
    };
    using A = ui::ContentHorizontalAlignment;
    // Centred, picture and title take 20 + 30 = 50 points, so they start at (200 - 50) / 2 = 75,
    // with the picture at y (44 - 20) / 2 = 12. A left content inset of 20 leaves 180 points: 20 +
    // (180 - 50) / 2 = 85. A left title inset of 10 moves a centred title by 5, from 95 to 100. A
    // top inset of 10 gives the picture y 10 + (34 - 20) / 2 = 17.
    const std::vector<Case> cases = {
        {"centred", A::Center, {}, {}, {}, {75, 12, 20, 20}, {95, 13, 30, 18}},
        {"left", A::Left, {}, {}, {}, {0, 12, 20, 20}, {20, 13, 30, 18}},
        {"right", A::Right, {}, {}, {}, {150, 12, 20, 20}, {170, 13, 30, 18}},
        {"content inset", A::Center, {0, 20, 0, 0}, {}, {}, {85, 12, 20, 20}, {105, 13, 30, 18}},
        {"title moved right by half its left inset", A::Center, {}, {}, {0, 10, 0, 0}, {75, 12, 20, 20},
         {100, 13, 30, 18}},
        {"left aligned title moved by its whole inset", A::Left, {}, {}, {0, 10, 0, 0}, {0, 12, 20, 20},
         {30, 13, 30, 18}},
        // The usual recipe for the picture right of the title.
        {"picture after title", A::Center, {}, {0, 30, 0, -30}, {0, -20, 0, 20}, {105, 12, 20, 20}, {75, 13, 30, 18}},
        {"top inset", A::Center, {10, 0, 0, 0}, {}, {}, {75, 17, 20, 20}, {95, 18, 30, 18}},
    };
    for (const auto& c : cases) {
        button->setContentHorizontalAlignment(c.alignment);
        button->setContentEdgeInsets(c.content);
        button->setImageEdgeInsets(c.image);
        button->setTitleEdgeInsets(c.title);
        button->layoutIfNeeded();
        EXPECT_EQ(button->imageView()->frame(), c.imageRect) << c.name;
        EXPECT_EQ(button->titleLabel()->frame(), c.titleRect) << c.name;
    }
    // The width is 20 + 30 = 50, and the height is that of the taller part, the picture, plus the
    // inset: 20 + 10 = 30.
    EXPECT_EQ(button->sizeThatFits({}), (gfx::Size{50, 30}));  // with the top inset of 10
}

TEST_F(ButtonTest, ALongTitleIsCutToTheRoomBesideThePicture) {
    auto button = Button::create(gfx::Rect{0, 0, 60, 30});
    button->setImage(square(20, Color::red()), State::Normal);
    button->setTitle("abcdefghijkl", State::Normal);  // 90 points wide
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), gfx::Rect(0, 5, 20, 20));
    // Both parts would need 110 of the 60 points. The picture keeps its full width at the left
    // edge, and the title gets the 60 - 20 = 40 that remain.
    EXPECT_EQ(button->titleLabel()->frame(), gfx::Rect(20, 6, 40, 18));
}

namespace {

// A button that places its picture and title itself, as a program's own button class does.
class FixedRectButton : public Button {
public:
    gfx::Rect imageRectForContentRect(const gfx::Rect&) const override { return {5, 5, 30, 30}; }
    // The title starts at x 40, clear of the picture that ends at x 35, and takes the rest of the
    // width: 120 - 40 = 80 in the test below.
    gfx::Rect titleRectForContentRect(const gfx::Rect& content) const override {
        return {40, 0, content.width() - 40, content.height()};
    }
};

}  // namespace

TEST_F(ButtonTest, OverriddenRectanglesPlaceTheSubviews) {
    auto button = ui::View::make<FixedRectButton>({0, 0, 120, 40});
    button->setImage(square(10, Color::red()), State::Normal);
    button->setTitle("x", State::Normal);
    button->layoutIfNeeded();
    // The picture is only 10 by 10, so the frame comes from the override and not from the
    // picture's size.
    EXPECT_EQ(button->imageView()->frame(), gfx::Rect(5, 5, 30, 30));
    EXPECT_EQ(button->titleLabel()->frame(), gfx::Rect(40, 0, 80, 40));
    EXPECT_FALSE(button->imageView()->isHidden());
}

TEST_F(ButtonTest, EmptyPartsAreHidden) {
    auto button = Button::create(gfx::Rect{0, 0, 100, 40});
    button->layoutIfNeeded();
    EXPECT_TRUE(button->imageView()->isHidden());
    EXPECT_TRUE(button->titleLabel()->isHidden());
    button->setTitle("t", State::Normal);
    // The hidden flags are brought up to date by layout, so it has to run again after the title is
    // set.
    button->layoutIfNeeded();
    EXPECT_FALSE(button->titleLabel()->isHidden());
}

TEST_F(ButtonTest, ATapOnTheButtonIsNotTakenByAnAncestorsTapRecogniser) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto button = Button::create(gfx::Rect{10, 10, 100, 40});
    window->addSubview(button);
    int backgroundTaps = 0;
    int buttonTaps = 0;
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget([&](ui::GestureRecognizer&) { ++backgroundTaps; });
    window->addGestureRecognizer(tap);
    button->addTarget([&] { ++buttonTaps; }, ui::ControlEvent::TouchUpInside);
    window->tap(button);
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(backgroundTaps, 0);
    // Time passes between the two taps, so the second one counts as a fresh tap.
    qvtest::advance(1);
    // This point lies outside the button, which spans x 10 to 110 and y 10 to 50. It shows that
    // the recogniser does work, which gives the zero above its meaning.
    window->tap(gfx::Point{200, 300});
    EXPECT_EQ(backgroundTaps, 1);
}
