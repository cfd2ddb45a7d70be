/*
 * Builds one zoomable picture page: the zoom view at the back, the caption strip over it and the
 * progress disc on top. Content comes in through setModule, which sets the caption, sizes its
 * scroll area and starts the load, whose callbacks then drive the disc. Single taps and long
 * presses go out through blocks the owner sets, while a double tap is handled here. A cell can be
 * given another picture while a load is running, so module_ also tells a late result from a
 * current one.
 */
#include "PictureChannel/PictureChannelCell.h"

#include "PictureChannel/PictureChannelHttpHelper.h"
#include "PictureChannel/PictureChannelModule.h"
#include "core/AppConfig.h"
#include "core/RemoteImages.h"
#include "platform/graphics/Color.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/LongPressGestureRecognizer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/scroll/ScrollView.h"
#include "ui/ProgressView.h"

namespace {

constexpr double kProgressSide = 50;
constexpr double kCaptionInset = 5;

}  // namespace

void PictureChannelCell::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    using namespace ui::Autoresizing;
    // Child frames use the cell's own coordinates, so the origin is 0,0 even for a cell placed
    // further along in a pager.
    const gfx::Rect whole{0, 0, frame.size.width, frame.size.height};
    scrollView = ui::ScrollView::create(whole);
    scrollView->setMinimumZoomScale(1);
    scrollView->setMaximumZoomScale(kMaximumZoom);
    scrollView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    scrollView->setDelegate(sharedAs<ui::ScrollViewDelegate>());
    addSubview(scrollView);
    _imageView = ui::ImageView::create(whole);
    // The tap and press recognizers are attached to this view, so it has to accept touches.
    _imageView->setUserInteractionEnabled(true);
    _imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    _imageView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    scrollView->addSubview(_imageView);
    buildGestures();
    buildCaption();
    // Centred: in a 320 by 480 cell the disc starts at x 135, y 215.
    _progressView = ProgressView::create({(frame.size.width - kProgressSide) / 2, (frame.size.height - kProgressSide) / 2,
                                          kProgressSide, kProgressSide});
    _progressView->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin |
                                       FlexibleBottomMargin);
    _progressView->setHidden(true);
    addSubview(_progressView);
}

void PictureChannelCell::buildGestures() {
    // The handlers hold the cell weakly; a strong reference would close a cycle from cell to image
    // view to recognizer and back.
    const std::weak_ptr<PictureChannelCell> weak = sharedAs<PictureChannelCell>();
    const auto forward = [weak](void (PictureChannelCell::*action)(ui::GestureRecognizer&)) {
        return [weak, action](ui::GestureRecognizer& recognizer) {
            if (const auto self = weak.lock()) ((*self).*action)(recognizer);
        };
    };
    const auto single = ui::TapGestureRecognizer::create(weak, forward(&PictureChannelCell::singleGestureRecognizer));
    const auto twice = ui::TapGestureRecognizer::create(weak, forward(&PictureChannelCell::doubleGestureRecognizer));
    twice->setNumberOfTapsRequired(2);
    // Without this the first tap of a double tap would also run singleTapBlock.
    single->requireGestureRecognizerToFail(twice);
    const auto press =
        ui::LongPressGestureRecognizer::create(weak, forward(&PictureChannelCell::longPressGestureRecognizer));
    _imageView->addGestureRecognizer(single);
    _imageView->addGestureRecognizer(twice);
    _imageView->addGestureRecognizer(press);
}

void PictureChannelCell::buildCaption() {
    using namespace ui::Autoresizing;
    const auto size = frame().size;
    _titleScroll = ui::ScrollView::create({0, size.height - kCaptionHeight, size.width, kCaptionHeight});
    _titleScroll->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin);
    _titleLabel = ui::Label::create(
        {kCaptionInset, kCaptionInset, size.width - 2 * kCaptionInset, kCaptionHeight - 2 * kCaptionInset});
    _titleLabel->setTextColor(gfx::Color::white());
    _titleLabel->setShadowColor(gfx::Color::black());
    _titleLabel->setShadowOffset({1, 1});
    _titleLabel->setFont(AppConfig::fontBoldCustomWithSize(14));
    _titleLabel->setBackgroundColor(gfx::Color::clear());
    _titleLabel->setNumberOfLines(0);
    _titleLabel->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin);
    _titleScroll->addSubview(_titleLabel);
    addSubview(_titleScroll);
}

void PictureChannelCell::setModule(const std::shared_ptr<DetailPictureChannelModule>& module) {
    // Compared by pointer, not content: passing the object already shown starts no second load,
    // and null leaves the present picture in place.
    if (!module || module == module_) return;
    module_ = module;
    _titleLabel->setText(module->pic_info);
    const double width = frame().size.width - 2 * kCaptionInset;
    // In a cell 320 wide the text wraps at 310. Text 120 high gives a content height of 130, which
    // scrolls inside the strip of 90.
    const auto fitted = _titleLabel->sizeThatFits({width, 0});
    _titleLabel->setFrame({_titleLabel->frame().origin, {width, fitted.height}});
    _titleScroll->setContentSize({_titleScroll->frame().size.width, fitted.height + 2 * kCaptionInset});
    loadPicture();
}

void PictureChannelCell::loadPicture() {
    const std::weak_ptr<PictureChannelCell> weak = sharedAs<PictureChannelCell>();
    // Remembers which picture this load is for, since module_ may have changed by the time it
    // ends.
    const auto shown = module_;
    imageWithUrlStr(
        _imageView, PictureChannelHttpHelper::pictureFileURL(module_->pic_filename), gfx::Image(),
        [weak](std::int64_t received, std::int64_t expected) {
            const auto self = weak.lock();
            // Without a positive expected size there is no fraction to show, so the disc is left
            // as it is.
            if (!self || expected <= 0) return;
            self->_progressView->setHidden(false);
            self->_progressView->setProgress(static_cast<double>(received) / static_cast<double>(expected));
        },
        [weak, shown](const ui::ImageLoadResult& result) {
            const auto self = weak.lock();
            // Drops the result of a picture the cell has since left, so its failure is not
            // reported over the new one.
            if (!self || self->module_ != shown) return;
            self->_progressView->setProgress(1);
            if (result.error) ui::Toast::show(self, "图片加载失败");
        });
}

void PictureChannelCell::singleGestureRecognizer(ui::GestureRecognizer&) {
    // The tag is read at the moment of the tap, so a cell that was moved and retagged reports its
    // present page.
    if (singleTapBlock) singleTapBlock(tag());
}

void PictureChannelCell::doubleGestureRecognizer(ui::GestureRecognizer& recognizer) {
    // Any scale other than 1, such as 1.5 after a pinch, goes back to 1.
    const double scale = scrollView->zoomScale() == 1 ? kMaximumZoom : 1;
    scrollView->zoomToRect(zoomRectForScale(scale, recognizer.locationInView(_imageView)), true);
}

void PictureChannelCell::longPressGestureRecognizer(ui::GestureRecognizer& recognizer) {
    // The recognizer also reports later states of the same press; acting on Began alone gives one
    // call per press.
    if (recognizer.state() == ui::GestureRecognizerState::Began && longPressBlock) longPressBlock(recognizer);
}

std::shared_ptr<ui::View> PictureChannelCell::viewForZoomingInScrollView(ui::ScrollView&) { return _imageView; }

gfx::Rect PictureChannelCell::zoomRectForScale(double scale, gfx::Point center) const {
    const auto size = scrollView->frame().size;
    // Scale 2 in a 320 by 480 view around (100, 100) gives a 160 by 240 area at (20, -20); it may
    // reach past the picture's edge.
    const gfx::Size zoomed{size.width / scale, size.height / scale};
    return {center.x - zoomed.width / 2, center.y - zoomed.height / 2, zoomed.width, zoomed.height};
}
