#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}

namespace ui {

class ImageView;
class PageControl;
class ScrollView;
class ScrollViewDelegate;

// An auto-turning picture carousel: one page per picture address (loaded through the image
// loader), paged sideways by a finger, wrapping endlessly from the last picture to the first and
// back. Every `autoScrollTimeInterval` seconds on the program's clock it turns one page on,
// except while a finger drags it. Page dots sit at the bottom right (two colours); a tap calls
// the select callback with the index of the picture shown.
class ImageCarousel : public View {
public:
    static constexpr double kDefaultInterval = 3;
    static constexpr double kDotsMargin = 10;

    static std::shared_ptr<ImageCarousel> create(const gfx::Rect& frame = {}) { return make<ImageCarousel>(frame); }
    ~ImageCarousel() override;

    std::string className() const override { return "ImageCarousel"; }

    const std::vector<std::string>& imageURLStringsGroup() const { return urls_; }
    // Shows the pictures from the first one.
    void setImageURLStringsGroup(std::vector<std::string> urls);
    double autoScrollTimeInterval() const { return interval_; }
    // Seconds between turns; 0 or less turns nothing.
    void setAutoScrollTimeInterval(double seconds);
    void setPlaceholderImage(gfx::Image image) { placeholder_ = std::move(image); }
    void setCurrentPageDotColor(const gfx::Color& color);
    void setPageDotColor(const gfx::Color& color);
    void setOnSelectItem(std::function<void(long index)> onSelect) { onSelect_ = std::move(onSelect); }

    // The index of the picture shown.
    long currentIndex() const;
    const std::shared_ptr<ScrollView>& scrollView() const { return scroll_; }
    const std::shared_ptr<PageControl>& pageControl() const { return dots_; }
    // Turns one page on, as the timer does.
    void turnToNextPage();

    void layoutSubviews() override;

protected:
    friend class View;
    ImageCarousel() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    class Paging;
    void rebuildPages();
    void recentre();
    void restartTimer();
    void updateDots();

    std::vector<std::string> urls_;
    double interval_ = kDefaultInterval;
    gfx::Image placeholder_;
    std::function<void(long)> onSelect_;
    std::shared_ptr<ScrollView> scroll_;
    std::shared_ptr<ScrollViewDelegate> paging_;
    std::shared_ptr<PageControl> dots_;
    std::vector<std::shared_ptr<ImageView>> pages_;
    std::shared_ptr<fnd::Timer> timer_;
    long shownPage_ = 0;  // the scroll page, copies included
};

}  // namespace ui
