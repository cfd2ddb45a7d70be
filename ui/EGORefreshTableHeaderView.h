/*
 * Declares a pull-to-refresh header and the delegate it reports to. The header stores no scroll
 * view of its own: scroll events and the start and end of loading reach it as calls that take the
 * scroll view as an argument, so the owner has to forward them. Progress is kept as an integer
 * state that starts at refreshparts::kNormal.
 */
#pragma once

#include "platform/foundation/date/Date.h"
#include "platform/ui/core/View.h"
#include "ui/RefreshViewParts.h"

#include <memory>
#include <optional>

namespace ui {
class ScrollView;
}
class EGORefreshTableHeaderView;

// What the refresh header asks of its owner; both operations optional.
class EGORefreshTableHeaderDelegate {
public:
    enum class Op { DidTriggerRefresh, DataSourceLastUpdated };
    virtual ~EGORefreshTableHeaderDelegate() = default;
    // Says yes to both operations, so an owner that handles just one overrides this and returns
    // false for the other.
    virtual bool responds(Op) const { return true; }
    virtual void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView&) {}
    virtual std::optional<fnd::Date> egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView&) {
        return std::nullopt;
    }
};

// The pull-to-refresh view above a scroll view's content: pulling beyond 65 pt and letting go
// asks the delegate for a refresh; while loading the content is pushed down 60 pt.
class EGORefreshTableHeaderView : public ui::View {
public:
    static std::shared_ptr<EGORefreshTableHeaderView> create(const gfx::Rect& frame) {
        return make<EGORefreshTableHeaderView>(frame);
    }

    void setBackgroundColor(const std::optional<gfx::Color>& background, const std::optional<gfx::Color>& textColor,
                            const std::optional<gfx::Image>& arrowImage);
    void setState(int state);
    int state() const { return state_; }
    void refreshLastUpdatedDate();
    void egoRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void egoRefreshScrollViewWillBeginDragging(ui::ScrollView& scrollView);
    void egoRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void startAnimatingWithScrollView(ui::ScrollView& scrollView);
    void egoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);

    // Weak, so the header does not keep its owner alive; lock it before use, as the owner may be
    // gone.
    std::weak_ptr<EGORefreshTableHeaderDelegate> delegate;
    std::shared_ptr<ui::Label> lastUpdatedLabel;
    std::shared_ptr<ui::Label> statusLabel;
    std::shared_ptr<ui::ImageView> arrowImage;
    std::shared_ptr<ui::ActivityIndicatorView> activityView;
    // A plain field beside state_: assigning it does not run setState(), so neither follows the
    // other by itself.
    bool isLoading = false;

protected:
    friend class ui::View;
    EGORefreshTableHeaderView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    int state_ = refreshparts::kNormal;
    double height_ = 0;
};
