/*
 * Declares the load-more footer and the delegate it calls. The owner creates the footer, sets the
 * delegate, passes on the scroll view's scroll and end-of-drag events, and reports back when
 * loading has finished. Until a delegate is set, those two events and setState have no effect.
 */
#pragma once

#include "platform/ui/core/View.h"
#include "ui/RefreshViewParts.h"

#include <memory>
#include <optional>

namespace ui {
class ScrollView;
}
class LoadMoreTableFooterView;

// What the load-more footer asks of its owner (optional).
class LoadMoreTableFooterDelegate {
public:
    enum class Op { DidTriggerLoadMore };
    virtual ~LoadMoreTableFooterDelegate() = default;
    // Answering false for an operation keeps the footer from calling it.
    virtual bool responds(Op) const { return true; }
    virtual void loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView&) {}
};

// The load-more view below a scroll view's content: pulling 65 pt beyond the end, or (when
// automatic) coming within 325 pt of it, asks the delegate for more; a final state says there
// is no more data.
class LoadMoreTableFooterView : public ui::View {
public:
    static constexpr double kAutoLoadDistance = 325;

    static std::shared_ptr<LoadMoreTableFooterView> create(const gfx::Rect& frame) {
        return make<LoadMoreTableFooterView>(frame);
    }

    void setBackgroundColor(const std::optional<gfx::Color>& background, const std::optional<gfx::Color>& textColor,
                            const std::optional<gfx::Image>& arrowImage);
    void setState(int state);
    int state() const { return state_; }
    void egoRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void egoRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void startAnimatingWithScrollView(ui::ScrollView& scrollView);
    void egoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);
    void noneMoreDataStatus();
    bool isNoMoreData() const { return noMoreData_; }
    static double scrollViewOffsetFromBottom(const ui::ScrollView& scrollView);
    static double visibleTableHeightDiffWithBoundsHeight(const ui::ScrollView& scrollView);

    const std::weak_ptr<LoadMoreTableFooterDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<LoadMoreTableFooterDelegate> delegate) { delegate_ = std::move(delegate); }
    // When true, scrolling near the end is enough to load; a pull and release works in either
    // mode.
    bool autoLoadingMore = false;
    std::shared_ptr<ui::Label> statusLabel;
    std::shared_ptr<ui::ImageView> arrowImage;
    std::shared_ptr<ui::ActivityIndicatorView> activityView;
    // Set when loading starts and cleared when it finishes. It is kept apart from state_, which
    // setState leaves unchanged when there is no delegate.
    bool isLoading = false;

protected:
    // Gives ui::View access to the protected constructor and initWithFrame.
    friend class ui::View;
    LoadMoreTableFooterView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    bool hasDelegate() const { return !delegate_.expired(); }
    void trigger();

    // Weak, so the footer does not keep its owner alive.
    std::weak_ptr<LoadMoreTableFooterDelegate> delegate_;
    // Stays kPulling until the first setState that is accepted, since the one made during
    // initialisation comes before any delegate.
    int state_ = refreshparts::kPulling;
    bool noMoreData_ = false;
};
