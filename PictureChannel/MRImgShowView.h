#pragma once

#include "PictureChannel/ImageItem.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace ui {
class GestureRecognizer;
class ImageView;
class TapGestureRecognizer;
}  // namespace ui

// A paging view over a circular list of pictures that uses three pages, left, centre and right,
// and goes back to the centre after every page turn: after the last picture comes the first.
// The centre page zooms (1 to 3, a double tap toggles). The pictures are addresses, picture
// items (an item named ".gif" shows its file animated) or ready pictures: all of the kind of
// the first element. An animated item is decoded once, off the main thread (its still picture
// shows meanwhile), and kept while it is one of the three pages.
class MRImgShowView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    using Element = std::variant<std::string, std::shared_ptr<ImageItem>, gfx::Image>;
    static constexpr double kMaximumZoom = 3;

    static std::shared_ptr<MRImgShowView> create(const gfx::Rect& frame, std::vector<Element> source, std::int64_t index);
    // A plain view without pages.
    static std::shared_ptr<MRImgShowView> create(const gfx::Rect& frame) { return make<MRImgShowView>(frame); }
    std::string className() const override { return "MRImgShowView"; }

    void setImgSource(std::vector<Element> source);
    const std::vector<Element>& imgSource() const { return imgSource_; }
    // Moves to an index (-1: the last, the count: the first, other outside indexes: stays) and
    // refreshes the three pages.
    void setCurIndex(std::int64_t index);
    std::int64_t curIndex() const { return curIndex_; }
    const gfx::Image& currentImage() const { return currentImage_; }
    const std::string& currentImageURL() const { return currentImageURL_; }
    // The three image views by "imgLeft", "imgCenter" and "imgRight".
    std::shared_ptr<ui::ImageView> imageViewNamed(const std::string& key) const;
    const std::shared_ptr<ui::ScrollView>& scrCenter() const { return scrCenter_; }

    // Makes `recognizer` wait until the viewer's double tap has failed.
    void requireDoubleGestureRecognizer(const std::shared_ptr<ui::GestureRecognizer>& recognizer);
    void doubleTapClick(ui::GestureRecognizer& recognizer);
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // The previous, current and next element of the list around `index`, wrapping at both ends.
    static std::vector<Element> imgListFromIndex(const std::vector<Element>& list, std::int64_t index);

protected:
    friend class ui::View;
    MRImgShowView() = default;

private:
    void initScrollView();
    void setAllImgVContentFromImage(const std::vector<Element>& triple);
    // The item's animated picture when decoded, else its still picture while it decodes.
    gfx::Image animatedPictureOf(const std::shared_ptr<ImageItem>& item);
    void animationDecoded(const std::shared_ptr<ImageItem>& item, const gfx::Image& animated);
    void forgetAnimationsOutside(const std::vector<Element>& triple);
    double pageWidth() const { return frame().size.width; }

    std::vector<Element> imgSource_;
    std::int64_t curIndex_ = 0;
    std::map<std::string, std::shared_ptr<ui::ImageView>> imgViewDic_;
    std::shared_ptr<ui::ScrollView> scrCenter_;
    std::shared_ptr<ui::TapGestureRecognizer> doubleTap_;
    gfx::Image currentImage_;
    std::string currentImageURL_;
    // Animated pictures of the items among the three pages, and the items being decoded.
    std::map<const ImageItem*, gfx::Image> animations_;
    std::set<const ImageItem*> decoding_;
};
