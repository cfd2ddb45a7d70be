#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"
#include "ui/KRTLazyInfinitePagingViewDelegate.h"

#include <memory>
#include <optional>

namespace fnd {
class Timer;
}
namespace ui {
class Label;
class ScrollView;
class TapGestureRecognizer;
}  // namespace ui
class MCColoredPageControl;

// The 16:9 banner carousel: pages endlessly through its delegate's pages while holding three
// page views (previous, current, next), advances by itself every `autoPagingDuration` seconds
// and shows a bottom bar with the current page's caption, page dots and an ad tag.
//
// Styles: 0 bar with centred dots, ad tag and caption; 2 the same without caption; 3 dots at
// the right (6 pt from the edge); 1 and any other value no bar.
//
// Every layout pass rebuilds the carousel from its delegate and returns it to page 0, resetting
// auto paging (on), the interval (3 s) and the bar colour. The pass that only follows the
// carousel's own rebuild (its subviews changed, its frame and its superview's width did not)
// is not a new layout request and leaves it as it is.
//
// The auto-paging timer holds the carousel weakly: a carousel nobody else holds goes away
// (and its timer with it) even when its screen never called stopTimer().
class KRTLazyInfinitePagingView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kBottomBarHeight = 26;
    static constexpr double kDefaultAutoPagingDuration = 3.0;
    static constexpr double kRecentreDelay = 0.3;
    static constexpr const char* kAdTagText = "广告";

    static std::shared_ptr<KRTLazyInfinitePagingView> create(const gfx::Rect& frame = {}, long style = 0);
    ~KRTLazyInfinitePagingView() override;
    std::string className() const override { return "KRTLazyInfinitePagingView"; }

    void layoutSubviews() override;
    // Rebuilds the scroll view, the bottom bar and its parts for `style`.
    void setupViews();
    // Asks the delegate for the pages again and shows page 0.
    void reloadData();
    // Shows page `index` at once; an index outside the pages is ignored.
    void scrollToPageAtIndex(long index);

    bool autoPaging() const { return autoPaging_; }
    // Stores the flag, then starts or stops the timer.
    void setAutoPaging(bool on);
    // Restarts the timer when auto paging is on and the delegate has more than one page.
    void startTimer();
    void stopTimer();
    // One timer tick: the next page, unless the user is scrolling or fewer than two pages exist.
    void autoPagingToNext();

    const std::optional<gfx::Color>& bottomBarBgColor() const { return bottomBarBgColor_; }
    void setBottomBarBgColor(const std::optional<gfx::Color>& color);

    // The current page was tapped.
    void tapped();

    // ScrollViewDelegate: a drag stops auto paging; the end of a swipe moves a page.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    bool infiniteScroll = false;
    long style = 0;
    double autoPagingDuration = 0;
    std::weak_ptr<KRTLazyInfinitePagingViewDelegate> delegate;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::Label> titleView;
    std::shared_ptr<MCColoredPageControl> pageControl;
    std::shared_ptr<ui::View> prevPageView;
    std::shared_ptr<ui::View> currPageView;
    std::shared_ptr<ui::View> nextPageView;
    long currPageIndex = 0;
    std::shared_ptr<fnd::Timer> autoPagingTimer;
    std::shared_ptr<ui::Label> lblBanner;

protected:
    friend class ui::View;
    KRTLazyInfinitePagingView() = default;

private:
    struct LayoutKey {
        double superviewWidth = 0;
        gfx::Rect frame;
        bool operator==(const LayoutKey&) const = default;
    };

    // The delegate when it answers both the page count and the page view.
    std::shared_ptr<KRTLazyInfinitePagingViewDelegate> pagesSource() const;
    LayoutKey currentLayoutKey() const;
    void buildBottomBar(double width, double height);
    void buildAdTag();
    void buildCaption(double width);
    void placeDots(long pages);
    void _updateViewsWithCurrentPageIndex(long index);
    void updateBarForPage(KRTLazyInfinitePagingViewDelegate& source, long index);
    void placePageViews(KRTLazyInfinitePagingViewDelegate& source, long index, long pages);

    bool autoPaging_ = false;
    std::optional<gfx::Color> bottomBarBgColor_;
    std::shared_ptr<ui::TapGestureRecognizer> tapRecognizer_;
    std::optional<LayoutKey> builtFor_;
};
