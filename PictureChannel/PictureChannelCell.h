#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <functional>
#include <memory>

class DetailPictureChannelModule;
class ProgressView;
namespace ui {
class GestureRecognizer;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// One page of the album viewer: the picture in a zoom view (1 to 2), its caption in a
// scrolling strip along the bottom and a progress disc while it loads. A single tap, a double
// tap (zoom in or out around the point) and a long press on the picture.
class PictureChannelCell : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kCaptionHeight = 90;
    static constexpr double kMaximumZoom = 2;

    static std::shared_ptr<PictureChannelCell> create(const gfx::Rect& frame) { return make<PictureChannelCell>(frame); }
    std::string className() const override { return "PictureChannelCell"; }

    // Shows the picture: caption, then the load of its file (nothing for the one shown).
    void setModule(const std::shared_ptr<DetailPictureChannelModule>& module);
    const std::shared_ptr<DetailPictureChannelModule>& module() const { return module_; }

    void singleGestureRecognizer(ui::GestureRecognizer& recognizer);
    void doubleGestureRecognizer(ui::GestureRecognizer& recognizer);
    void longPressGestureRecognizer(ui::GestureRecognizer& recognizer);
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    // The rectangle of the zoom view's size divided by the scale, centred on the point.
    gfx::Rect zoomRectForScale(double scale, gfx::Point center) const;

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::ImageView> _imageView;
    std::shared_ptr<ProgressView> _progressView;
    std::shared_ptr<ui::ScrollView> _titleScroll;
    std::shared_ptr<ui::Label> _titleLabel;
    // The cell's tag.
    std::function<void(long tag)> singleTapBlock;
    std::function<void(ui::GestureRecognizer& recognizer)> longPressBlock;

protected:
    friend class ui::View;
    PictureChannelCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void buildGestures();
    void buildCaption();
    void loadPicture();

    std::shared_ptr<DetailPictureChannelModule> module_;
};
