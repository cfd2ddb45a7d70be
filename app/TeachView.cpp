/*
 * Covers its frame with a translucent black veil and puts a picture on top of it. The veil's
 * recognizer leads a tap to tapAction(). That posts the stored callback, if there is one, and
 * detaches the view from its superview.
 */
#include "app/TeachView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/LayoutConstraint.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

namespace {

constexpr double kHintOffsetFromCentre = 65;

}  // namespace

void TeachView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    backImageView = ui::ImageView::create();
    backImageView->setBackgroundColor(gfx::Color::black());
    backImageView->setAlpha(0.3);
    backImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    backImageView->setUserInteractionEnabled(true);
    addSubview(backImageView);
    // A strong capture would let the veil's recognizer keep this view alive in a cycle; with the
    // weak one, a tap after the view is gone does nothing.
    const std::weak_ptr<TeachView> weak = sharedAs<TeachView>();
    backImageView->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->tapAction();
    }));
    // The key has to match the name inside the brackets of both format strings.
    const std::map<std::string, std::shared_ptr<ui::View>> veil = {{"_backImageView", backImageView}};
    addConstraints(ui::LayoutConstraint::constraintsWithVisualFormat("H:|[_backImageView]|", 0, {}, veil));
    addConstraints(ui::LayoutConstraint::constraintsWithVisualFormat("V:|[_backImageView]|", 0, {}, veil));

    pullAlertView = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("xiala"));
    pullAlertView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(pullAlertView);
    // In a view 320 points wide the picture's centre lands at 160 + 65 = 225.
    addConstraint(ui::LayoutConstraint::constraintWithItem(pullAlertView, ui::LayoutAttribute::CenterX,
                                                           ui::LayoutRelation::Equal, sharedAs<ui::View>(),
                                                           ui::LayoutAttribute::CenterX, 1, kHintOffsetFromCentre));
    addConstraints(ui::LayoutConstraint::constraintsWithVisualFormat("V:|-25-[_pullAlertView]", 0, {},
                                                                     {{"_pullAlertView", pullAlertView}}));
}

void TeachView::tapAction() {
    // Posted rather than called, so the callback runs after the removal below.
    if (teachViewTapAction) fnd::RunLoop::main().post(teachViewTapAction);
    removeFromSuperview();
}
