/*
 * Shows an advertisement picture as a popup over a page or the key window and closes it after the
 * banner's duration or on a tap. popWithBanner builds the view unseen and loads the picture; the
 * load's callback calls show(), which starts a one-second timer, picks the container and fades the
 * view in. The timer, a tap beside the picture and a tap on it all end in dismiss(), which fades
 * the view out and removes it. The last banner requested is kept for the whole process.
 */
#include "app/QVPopBannerView.h"

#include "core/RemoteImages.h"
#include "core/ViewGeometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/LayoutConstraint.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <algorithm>

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraint;
using ui::LayoutRelation;

constexpr double kPopFadeSeconds = 0.25;

std::shared_ptr<const KRTBannerContent>& lastPopBanner() {
    static std::shared_ptr<const KRTBannerContent> banner;
    return banner;
}

std::shared_ptr<LayoutConstraint> popConstraint(const std::shared_ptr<ui::View>& view, LayoutAttribute attribute,
                                                const std::shared_ptr<ui::View>& other, LayoutAttribute otherAttribute,
                                                double constant) {
    return LayoutConstraint::constraintWithItem(view, attribute, LayoutRelation::Equal, other, otherAttribute, 1,
                                                constant);
}

}  // namespace

void QVPopBannerView::popWithBanner(const KRTBannerContent& banner, std::function<void()> tapAction) {
    // With no page given, show() falls back to the key window.
    popWithBanner(banner, nullptr, std::move(tapAction));
}

void QVPopBannerView::popWithBanner(const KRTBannerContent& banner,
                                    const std::shared_ptr<ui::ViewController>& viewController,
                                    std::function<void()> tapAction) {
    // Recorded before the picture is checked, so a banner without one still becomes the last
    // banner.
    lastPopBanner() = std::make_shared<const KRTBannerContent>(banner);
    // Making the view also runs createViews, so its picture view is ready for the load below.
    const auto pop = ui::View::make<QVPopBannerView>();
    pop->viewController = viewController;
    pop->banner = banner;
    pop->tapAction = std::move(tapAction);
    if (banner.img.empty()) return;  // nothing to load: never shown
    // The callback holds the popup strongly because nothing else owns it until show() adds it to a
    // container; with a weak pointer it would be gone when this function returns.
    imageWithUrlStr(pop->imageView(), banner.img, gfx::Image(), nullptr,
                    [pop](const ui::ImageLoadResult&) { pop->show(); });
}

std::shared_ptr<const KRTBannerContent> QVPopBannerView::lastShownBanner() { return lastPopBanner(); }

void QVPopBannerView::resetForTesting() { lastPopBanner().reset(); }

void QVPopBannerView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    createViews();
}

const std::shared_ptr<ui::ImageView>& QVPopBannerView::imageView() {
    if (imageView_) return imageView_;
    imageView_ = ui::ImageView::create();
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView_->setClipsToBounds(true);
    imageView_->setUserInteractionEnabled(true);
    const std::weak_ptr<QVPopBannerView> weak = sharedAs<QVPopBannerView>();
    imageView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->imgTapAction();
    }));
    imageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(imageView_);
    const gfx::Rect screen = realBounds(ui::Screen::mainScreen());
    // Takes 500/640 of the shorter screen side, so the size is the same in both orientations: a
    // screen 320 wide gives 250. The height constraint below makes the picture area square.
    const double side = std::min(screen.size.width, screen.size.height) * 500 / 640;
    const auto self = sharedAs<ui::View>();
    addConstraint(popConstraint(imageView_, LayoutAttribute::CenterX, self, LayoutAttribute::CenterX, 0));
    addConstraint(popConstraint(imageView_, LayoutAttribute::CenterY, self, LayoutAttribute::CenterY, 0));
    imageView_->addConstraint(popConstraint(imageView_, LayoutAttribute::Width, nullptr,
                                            LayoutAttribute::NotAnAttribute, side));
    imageView_->addConstraint(popConstraint(imageView_, LayoutAttribute::Height, imageView_, LayoutAttribute::Width, 0));
    return imageView_;
}

const std::shared_ptr<ui::ImageView>& QVPopBannerView::closeImageView() {
    if (closeImageView_) return closeImageView_;
    closeImageView_ = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("icon_close_banner"));
    closeImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(closeImageView_);
    closeImageView_->addConstraint(popConstraint(closeImageView_, LayoutAttribute::Width, nullptr,
                                                 LayoutAttribute::NotAnAttribute, 25));
    closeImageView_->addConstraint(popConstraint(closeImageView_, LayoutAttribute::Height, nullptr,
                                                 LayoutAttribute::NotAnAttribute, 25));
    // The getter creates the picture if needed, which is why createViews asks only for the close
    // picture. On a screen of 320 by 568 the picture area spans x 35 to 285 from y 159, so the
    // close picture takes x 265 to 290 and y 129 to 154.
    const auto& picture = imageView();
    addConstraint(popConstraint(closeImageView_, LayoutAttribute::Left, picture, LayoutAttribute::Right, -20));
    addConstraint(popConstraint(closeImageView_, LayoutAttribute::Bottom, picture, LayoutAttribute::Top, -5));
    return closeImageView_;
}

void QVPopBannerView::createViews() {
    closeImageView();
    setBackgroundColor(gfx::Color::white(0.1, 0.15));
    // This recognizer covers the whole view, and the close picture relies on it, having no action
    // of its own.
    const std::weak_ptr<QVPopBannerView> weak = sharedAs<QVPopBannerView>();
    addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->dismiss();
    }));
    setUserInteractionEnabled(true);
    // show() looks for this tag to tell whether a container already has a popup.
    setTag(kPopBannerTag);
    // Starts invisible so that show() can fade it in.
    setAlpha(0);
}

void QVPopBannerView::show() {
    startTimer();
    std::shared_ptr<ui::View> container;
    // The page is held weakly; if it was released while the picture loaded, the key window is used
    // as if no page had been given.
    if (const auto page = viewController.lock()) {
        const auto navigation = page->navigationController();
        container = navigation ? navigation->view() : page->view();
    } else {
        container = ui::Application::sharedApplication().keyWindow();
    }
    // A container that already shows a popup keeps it, and the new one is dropped.
    if (!container || container->viewWithTag(kPopBannerTag)) return;
    // Must precede the constraints, which tie the view to its container's four edges.
    container->addSubview(sharedAs<ui::View>());
    const auto self = sharedAs<ui::View>();
    for (const auto attribute : {LayoutAttribute::Left, LayoutAttribute::Right, LayoutAttribute::Top,
                                 LayoutAttribute::Bottom}) {
        container->addConstraint(popConstraint(self, attribute, container, attribute, 0));
    }
    setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::View::animate(kPopFadeSeconds, [self] { self->setAlpha(1); });
}

void QVPopBannerView::startTimer() {
    // Ends any earlier timer first, so a repeated start does not count the seconds twice.
    stopTimer();
    // The view owns the timer, so a strong pointer in its block would form a cycle.
    const std::weak_ptr<QVPopBannerView> weak = sharedAs<QVPopBannerView>();
    timer = fnd::Timer::scheduled(1.0, true, [weak](fnd::Timer&) {
        if (const auto self = weak.lock()) self->timerAction();
    });
}

void QVPopBannerView::stopTimer() {
    if (timer) timer->invalidate();
    timer.reset();
}

void QVPopBannerView::timerAction() {
    duration += 1;
    // The banner's duration is text read as whole seconds. Counting from 0, a value of "3" closes
    // the popup at the third tick.
    if (duration >= fnd::textLongLongValue(banner.duration)) dismiss();
}

void QVPopBannerView::dismiss() {
    // Stopped before the fade, so no further tick can start a second one.
    stopTimer();
    const auto self = sharedAs<QVPopBannerView>();
    ui::View::animate(
        kPopFadeSeconds, [self] { self->setAlpha(0); },
        [self](bool) { self->removeFromSuperview(); });
}

void QVPopBannerView::imgTapAction() {
    // The fade starts first and is still running while the caller's action does its work; the
    // action may be empty.
    dismiss();
    if (tapAction) tapAction();
}
