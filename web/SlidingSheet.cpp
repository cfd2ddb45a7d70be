/*
 * Slides a sheet up from the bottom edge over a dimmed layer and back down. makeDimmingLayer comes
 * first: it parks the sheet below the screen inside a hidden layer, which show then puts on the
 * key window and hide takes off again. No state is kept here beyond the frame, alpha and hidden
 * flag of the views passed in. hide leaves the sheet parked where show starts, so the same pair
 * can be shown again.
 */
#include "web/SlidingSheet.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Orientation.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <algorithm>

namespace slidingsheet {

namespace {
constexpr double kSlideSeconds = 0.25;
}  // namespace

gfx::Size orientedScreenSize() {
    // Sorting the two sides makes the result independent of whether the bounds turn with the
    // device: 375 by 667 and 667 by 375 both give 375 by 667 in portrait and 667 by 375 in
    // landscape.
    const gfx::Rect screen = ui::Screen::mainScreen().bounds();
    const double shorter = std::min(screen.size.width, screen.size.height);
    const double longer = std::max(screen.size.width, screen.size.height);
    return ui::isLandscape(ui::Application::sharedApplication().statusBarOrientation()) ? gfx::Size{longer, shorter} : gfx::Size{shorter, longer};
}

std::shared_ptr<ui::View> makeDimmingLayer(const std::shared_ptr<ui::View>& sheet, std::function<void()> onTap) {
    const auto window = ui::Window::keyWindow();
    auto layer = ui::View::create(window ? window->bounds() : gfx::Rect{{0, 0}, orientedScreenSize()});
    layer->setBackgroundColor(gfx::Color::white(0.25, 0.4));
    // The sheet becomes a subview, so this alpha of 0 makes it transparent too, and it fades in
    // together with the layer.
    layer->setAlpha(0);
    layer->setHidden(true);
    layer->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // The layer's recognizer stores a copy of onTap. A caller that owns the layer should capture
    // itself weakly there, or the two keep each other alive.
    layer->addGestureRecognizer(ui::TapGestureRecognizer::create(std::weak_ptr<const void>(layer), [onTap](auto&) { onTap(); }));
    gfx::Rect frame = sheet->frame();
    // Puts the sheet's top edge at the screen's bottom edge, the start of the slide; x and size
    // stay as the caller set them.
    frame.origin.y = orientedScreenSize().height;
    sheet->setFrame(frame);
    layer->addSubview(sheet);
    return layer;
}

void show(const std::shared_ptr<ui::View>& layer, const std::shared_ptr<ui::View>& sheet) {
    if (const auto window = ui::Window::keyWindow()) window->addSubview(layer);
    // Unhidden before the animation starts, as a hidden layer would show nothing of the fade.
    layer->setHidden(false);
    const double height = orientedScreenSize().height;
    ui::View::animate(kSlideSeconds, 0, 0, [layer, sheet, height] {
        gfx::Rect frame = sheet->frame();
        // Lines up the bottom edges: on a screen 667 high, a sheet of height 200 ends at y 467.
        frame.origin.y = height - frame.size.height;
        sheet->setFrame(frame);
        layer->setAlpha(1);
    });
}

void hide(const std::shared_ptr<ui::View>& layer, const std::shared_ptr<ui::View>& sheet, std::function<void()> done) {
    const double height = orientedScreenSize().height;
    ui::View::animate(
        kSlideSeconds, 0, 0,
        [layer, sheet, height] {
            gfx::Rect frame = sheet->frame();
            frame.origin.y = height;
            sheet->setFrame(frame);
            layer->setAlpha(0);
        },
        [layer, done = std::move(done)](bool) {
            // This runs once the slide has ended; doing it at once would make the sheet vanish
            // without moving. The finished flag is ignored, so done is called for an interrupted
            // animation as well. done must hold a function, because calling an empty std::function
            // throws.
            layer->setHidden(true);
            layer->removeFromSuperview();
            done();
        });
}

std::shared_ptr<ui::Button> addIconButton(ui::View& parent, double x, double y, const char* image, const char* label,
                                          std::function<void()> action, std::weak_ptr<const void> owner) {
    auto button = ui::Button::create(gfx::Rect{x, y, 40, 40});
    button->setImage(gfx::ImageLibrary::shared().imageNamed(image), ui::ControlStates::Normal);
    button->setAdjustsImageWhenHighlighted(false);
    button->addTarget(std::move(owner), std::move(action), ui::ControlEvent::TouchUpInside);
    parent.addSubview(button);
    // Centres a caption 50 wide under a button 40 wide: for x 10 the button's middle is 30 and the
    // caption runs from 5 to 55. It starts 8 below the button, so the pair takes 68 in height.
    auto caption = ui::Label::create({x + 20 - 25, y + 40 + 8, 50, 20});
    caption->setFont(gfx::Font::systemFont(12));
    caption->setTextAlignment(gfx::TextAlignment::Center);
    caption->setText(label);
    parent.addSubview(caption);
    return button;
}

}  // namespace slidingsheet
