/*
 * Declares a base screen whose subclasses or owners supply pages and react to callbacks. The
 * callbacks should be set before initScrollViewWithFrame, which asks for the pages straight away.
 * State is public and shared with subclasses, so code that writes the indices directly also
 * affects which callbacks fire.
 */
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"
#include "ui/BaseViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class ScrollView;
}

// The base of screens made of full-width pages swiped sideways: keeps the pages, the current
// page index and callbacks that tell user swipes apart from programmatic moves; only the
// current page answers the status-bar tap.
class BaeScrollViewController : public BaseViewController, public ui::ScrollViewDelegate {
public:
    using ContentViews = std::function<std::vector<std::shared_ptr<ui::View>>()>;
    using IndexCallback = std::function<void(std::int64_t)>;
    using Callback = std::function<void()>;

    virtual void initScrollViewWithFrame(const gfx::Rect& frame);
    void createScrollContent();
    std::shared_ptr<ui::View> currentViewInScrollV();
    // Also hands the status-bar tap to the page it returns.
    std::shared_ptr<ui::View> viewInScrollVIndex(std::int64_t index);
    std::int64_t indexOfView(const std::shared_ptr<ui::View>& view) const;
    std::int64_t scrollVPageCount() const { return scrollPageCount; }
    void setScrollPagesCount(const std::function<std::int64_t()>& count);
    void setScrollViewContetnOffsetIndex(std::int64_t index);
    void setScrollViewContetnOffsetNoAnimationIndex(std::int64_t index);
    virtual void openAppointViewAtIndex(std::int64_t /*index*/) {}

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override {}

    // Position in this list is the page index; entries may be null.
    std::vector<std::shared_ptr<ui::View>> scrollVArr;
    // Can be outside the pages during a bounce; currentViewInScrollV corrects it.
    std::int64_t scrollIndex = 0;
    std::int64_t scrollPageCount = 0;
    std::int64_t oldIndex = 0;
    // True from a programmatic move until the user's next drag.
    bool scrollUSERctrl = false;
    // Null until initScrollViewWithFrame has run.
    std::shared_ptr<ui::ScrollView> scrollView;

    // Asked on every initScrollViewWithFrame; its result replaces scrollVArr.
    ContentViews scrollContentViews;
    // Gets the new index as soon as a swipe passes the middle between two pages, before the
    // scrolling has stopped.
    IndexCallback scrollFinish;
    // Runs when a swipe comes to rest on another page than the last settled one.
    Callback scrollEndDecelerating;
    Callback scrollEndAnimation;
    IndexCallback scrollDraggingToMenu;
    Callback scrollDidBegin;
    Callback scrollPageChange;

protected:
    BaeScrollViewController() = default;
    // Lets ui::ViewController reach the protected constructor.
    friend class ui::ViewController;

private:
    std::int64_t pageIndexOf(const ui::ScrollView& reporter) const;
    void giveScrollToTopTo(const std::shared_ptr<ui::View>& page);
};
