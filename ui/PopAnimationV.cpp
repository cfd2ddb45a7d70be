/*
 * Builds a pop-up in two steps and then animates it. Set-up creates the full-size background and,
 * over it, a box with three empty containers; `creatContentVWithTop` later sizes the box from the
 * parts and fills the containers. That has to happen before showing, since until then the box has
 * been given no frame. `popShow` puts the whole view into its superview but bounces the box alone,
 * while `popDismiss` shrinks the box, fades everything and then removes the view.
 */
#include "ui/PopAnimationV.h"

#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr ui::AutoresizingMask kPopFlexibleAll =
    ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleRightMargin |
    ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleBottomMargin;

std::shared_ptr<ui::View> makePartContainer() {
    const auto container = ui::View::create();
    container->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    container->setBackgroundColor(gfx::Color::clear());
    return container;
}

ui::AnimationValue scaled(double scale) { return gfx::AffineTransform::scale(scale, scale); }

}  // namespace

void PopAnimationV::initWithFramePopVAddToSuperview(const gfx::Rect&, const std::shared_ptr<ui::View>& superview) {
    const gfx::Rect own = superview ? superview->bounds() : gfx::Rect{};
    setFrame(own);
    popSuperV_ = superview;

    const auto background = ui::View::create(bounds());
    background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    background->setBackgroundColor(gfx::Color::black().withAlpha(kBackgroundAlpha));
    // The recognizer is reached from this view through the background, so a strong capture would
    // make the view keep itself alive.
    const std::weak_ptr<PopAnimationV> weak = sharedAs<PopAnimationV>();
    background->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->tapBackgroundEvent();
    }));
    addSubview(background);

    popContentV_ = ui::View::create();
    // No flexible width here: the box keeps the size computed from its parts when the pop-up is
    // resized, and only its side and bottom margins give.
    popContentV_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                      ui::Autoresizing::FlexibleBottomMargin);
    popContentV_->setBackgroundColor(gfx::Color::clear());
    addSubview(popContentV_);

    popTopV_ = makePartContainer();
    popMiddleV_ = makePartContainer();
    popBottomV_ = makePartContainer();
    popContentV_->addSubview(popTopV_);
    popContentV_->addSubview(popMiddleV_);
    popContentV_->addSubview(popBottomV_);
}

void PopAnimationV::placePart(ui::View& container, const std::shared_ptr<ui::View>& part, float top, bool line) {
    const gfx::Rect frame = part->frame();
    const auto width = static_cast<float>(frame.width());
    const auto height = static_cast<float>(frame.height());
    container.setBackgroundColor(part->backgroundColor());
    container.addSubview(part);
    container.setFrame({0, top, width, height});
    if (!line) return;
    // The line lies in the part's last half point and is added after it, so it draws on top and
    // adds no height; for a part 40 high it starts at 39.5.
    const auto hairline = ui::View::create({0, height - kLineHeight, width, kLineHeight});
    hairline->setBackgroundColor(gfx::Color::lightGray());
    container.addSubview(hairline);
}

void PopAnimationV::creatContentVWithTop(const std::shared_ptr<ui::View>& top, const std::shared_ptr<ui::View>& bottom,
                                         const std::shared_ptr<ui::View>& mid, bool haveLine) {
    // Stacking order, which differs from the argument order. The entries are references, valid
    // only within this call, and the bottom part never gets a line.
    const struct {
        const std::shared_ptr<ui::View>& container;
        const std::shared_ptr<ui::View>& part;
        bool line;
    } parts[] = {{popTopV_, top, haveLine}, {popMiddleV_, mid, haveLine}, {popBottomV_, bottom, false}};
    float stacked = 0;
    float widest = 0;
    for (const auto& entry : parts) {
        if (!entry.part) continue;
        widest = std::max(widest, static_cast<float>(entry.part->frame().width()));
        stacked += static_cast<float>(entry.part->frame().height());
    }
    // The box is sized before the parts are placed, so that resizing it does not stretch the
    // (flexible-width) containers beyond their parts.
    const gfx::Rect own = bounds();
    // With bounds of 320 x 480 and parts 200 wide and 40, 80 and 30 high, the box is 200 x 150 at
    // x = 60 and y = 330 / 3 = 110; the containers then start at 0, 40 and 120.
    const float x = (static_cast<float>(own.width()) - widest) / 2;
    const double y = std::trunc((own.height() - stacked) / 3);
    popContentV_->setFrame({x, y, widest, stacked});

    float placed = 0;
    for (const auto& entry : parts) {
        if (!entry.part) continue;
        placePart(*entry.container, entry.part, placed, entry.line);
        placed += static_cast<float>(entry.part->frame().height());
    }
}

void PopAnimationV::popShow() {
    if (const auto superview = popSuperV_.lock()) {
        setAutoresizingMask(kPopFlexibleAll);
        superview->addSubview(sharedAs<PopAnimationV>());
    }
    const auto pop = ui::KeyframeAnimation::animationWithKeyPath("transform");
    // Overshoots, dips and ends at 1.0, the box's own scale, so nothing jumps when the animation
    // gives way to the layer.
    pop->values = {scaled(0.5), scaled(1.1), scaled(0.95), scaled(1.0)};
    pop->duration = kPopDuration;
    pop->fillMode = ui::FillMode::Forwards;
    popContentV_->layer()->addAnimation(pop, kPopAnimationKey);
}

void PopAnimationV::popDismiss() {
    const std::weak_ptr<PopAnimationV> weak = sharedAs<PopAnimationV>();
    animate(kDismissDuration, 0, 0, [weak] {
        if (const auto self = weak.lock()) {
            self->popContentV_->setTransform(gfx::AffineTransform::scale(kDismissScale, kDismissScale));
            self->setAlpha(kDismissAlpha);
        }
    }, [weak](bool) {
        // Removal waits for the end of the animation and ignores its flag, so an interrupted one
        // removes the view too.
        if (const auto self = weak.lock()) self->removeFromSuperview();
    });
}
