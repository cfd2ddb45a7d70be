/*
 * Builds and styles the small views of a pull-to-refresh strip. The make functions return views
 * that are not yet attached to a parent and have no text colour or picture; applyLook fills these
 * in afterwards and can be run again with other values. turnArrow is separate from both and
 * touches only the arrow's transform.
 */
#include "ui/RefreshViewParts.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"

#include <numbers>

namespace refreshparts {

std::shared_ptr<ui::Label> makeCaption(const gfx::Rect& frame, double fontSize) {
    auto label = ui::Label::create(frame);
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    label->setFont(gfx::Font::boldSystemFont(fontSize));
    label->setShadowOffset({0, 1});
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(gfx::TextAlignment::Center);
    return label;
}

std::shared_ptr<ui::ImageView> makeArrow(const gfx::Rect& frame) {
    auto arrow = ui::ImageView::create(frame);
    arrow->setContentMode(ui::ContentMode::ScaleAspectFit);
    return arrow;
}

std::shared_ptr<ui::ActivityIndicatorView> makeSpinner(const gfx::Rect& frame) {
    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    spinner->setFrame(frame);
    return spinner;
}

void turnArrow(ui::View& arrow, bool rotated, bool animated) {
    // The angle is absolute, not added to the current one, so repeating a call with the same flag
    // leaves the arrow where it is.
    const auto transform = rotated ? gfx::AffineTransform::rotation(std::numbers::pi) : gfx::AffineTransform{};
    if (!animated) {
        arrow.setTransform(transform);
        return;
    }
    // The block shares ownership of the arrow, so the view is still there whenever the animation
    // runs it.
    const auto target = arrow.sharedAs<ui::View>();
    ui::View::animate(kArrowDuration, [target, transform] { target->setTransform(transform); });
}

void applyLook(ui::View& owner, const std::optional<gfx::Color>& background, const std::optional<gfx::Color>& text,
               const std::optional<gfx::Image>& arrowImage, ui::ImageView* arrow,
               std::initializer_list<ui::Label*> captions) {
    owner.setBackgroundColor(background.value_or(gfx::Color::rgb255(226, 231, 237)));
    const gfx::Color caption = text.value_or(gfx::Color::rgb255(87, 108, 137));
    for (ui::Label* label : captions) {
        // Null entries are skipped, so an owner may pass a caption it hasn't created.
        if (!label) continue;
        label->setTextColor(caption);
        label->setShadowColor(gfx::Color{caption.r, caption.g, caption.b, 0.1});
    }
    if (arrow) arrow->setImage(arrowImage ? *arrowImage : gfx::ImageLibrary::shared().imageNamed("arrow.png"));
}

}  // namespace refreshparts
