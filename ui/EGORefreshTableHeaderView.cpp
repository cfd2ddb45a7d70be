/*
 * Shows a pull-to-refresh header above a scroll view and runs its three states: normal, pulling
 * and loading. The owner forwards the scroll view's events. Dragging past the threshold switches
 * to pulling, and releasing there notifies the delegate and starts loading. Loading lasts until
 * the owner calls egoRefreshScrollViewDataSourceDidFinishedLoading, which closes the gap and
 * returns to normal. isLoading blocks a second trigger meanwhile, and the delegate also supplies
 * the date for the age caption.
 */
#include "ui/EGORefreshTableHeaderView.h"

#include "core/Common.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/scroll/ScrollView.h"
#include "ui/PullTableViewLan.h"

#include <algorithm>

using namespace refreshparts;

void EGORefreshTableHeaderView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    // Positions count from the bottom edge, so a taller header keeps its contents at the same
    // distance from it. With h 400 the date starts at 370 and the status at 352.
    const double h = frame.size.height;
    const double w = frame.size.width;
    height_ = h;
    lastUpdatedLabel = makeCaption({0, h - 30, w, 20}, 12);
    statusLabel = makeCaption({0, h - 48, w, 20}, 13);
    arrowImage = makeArrow({25, h - 65, 30, 55});
    activityView = makeSpinner({25, h - 38, 20, 20});
    for (const auto& sub : std::initializer_list<std::shared_ptr<ui::View>>{lastUpdatedLabel, statusLabel, arrowImage,
                                                                           activityView})
        addSubview(sub);
    // Needs height_ and all four subviews in place, because the normal state writes to them and
    // also refreshes the date caption.
    setState(kNormal);
    setBackgroundColor(std::nullopt, std::nullopt, std::nullopt);
}

void EGORefreshTableHeaderView::setBackgroundColor(const std::optional<gfx::Color>& background,
                                                   const std::optional<gfx::Color>& textColor,
                                                   const std::optional<gfx::Image>& arrow) {
    applyLook(*this, background, textColor, arrow, arrowImage.get(), {lastUpdatedLabel.get(), statusLabel.get()});
}

void EGORefreshTableHeaderView::refreshLastUpdatedDate() {
    std::optional<fnd::Date> date;
    const auto owner = delegate.lock();
    if (owner && owner->responds(EGORefreshTableHeaderDelegate::Op::DataSourceLastUpdated))
        date = owner->egoRefreshTableHeaderDataSourceLastUpdated(*this);
    std::string caption;
    if (date) {
        // The interval from now to a past date is negative, hence the minus sign; age is in
        // seconds. Divisions truncate: 59 s counts as just now, 3599 s as 59 minutes, 7200 s as 2
        // hours and 190000 s as 2 days. A date in the future gives a negative age and also reads
        // as just now.
        const double age = -date->timeIntervalSince(Common::getNowDate());
        if (age < 3600) {
            const long minutes = static_cast<long>(age / 60);
            caption = minutes <= 0 ? pullTableViewLan("上次刷新:刚刚")
                                   : fnd::stringWithFormat(pullTableViewLan("上次刷新:%ld分钟前"), minutes);
        } else if (age < 86400) {
            caption = fnd::stringWithFormat(pullTableViewLan("上次刷新:%ld小时前"), static_cast<long>(age / 3600));
        } else {
            caption = fnd::stringWithFormat(pullTableViewLan("上次刷新:%ld天前"), static_cast<long>(age / 86400));
        }
    }
    lastUpdatedLabel->setText(caption);
    const double w = bounds().size.width;
    // Without a date the caption is empty, and the status moves down 10 points into the space it
    // leaves.
    statusLabel->setFrame({0, caption.empty() ? height_ - 38 : height_ - 48, w, 20});
}

void EGORefreshTableHeaderView::setState(int state) {
    switch (state) {
    case kPulling:
        statusLabel->setText(pullTableViewLan("释放立即刷新"));
        turnArrow(*arrowImage, true, true);
        break;
    case kNormal:
        // state_ still holds the previous state here, as it is assigned only after the switch.
        // Moving that assignment up would make this test fail every time.
        if (state_ == kPulling) turnArrow(*arrowImage, false, true);
        statusLabel->setText(pullTableViewLan("下拉刷新"));
        activityView->stopAnimating();
        arrowImage->setHidden(false);
        turnArrow(*arrowImage, false, false);
        refreshLastUpdatedDate();
        break;
    case kLoading:
        statusLabel->setText(pullTableViewLan("正在刷新"));
        activityView->startAnimating();
        // The arrow and the spinner share the same place at the left edge, so only one of them is
        // shown at a time.
        arrowImage->setHidden(true);
        break;
    default:
        break;
    }
    state_ = state;
}

void EGORefreshTableHeaderView::egoRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    gfx::EdgeInsets inset = scrollView.contentInset();
    if (state_ == kLoading) {
        // While loading, the inset follows the scroll position: it equals the distance pulled
        // down, limited to 0 at one end and kLoadingInset at the other. Returning here keeps a
        // drag from changing the state during a load.
        inset.top = std::min(std::max(-y, 0.0), kLoadingInset);
        scrollView.setContentInset(inset);
        return;
    }
    if (!scrollView.isDragging()) return;
    if (state_ == kPulling && y > -kThreshold && y < 0 && !isLoading) setState(kNormal);
    else if (state_ == kNormal && y < -kThreshold && !isLoading) setState(kPulling);
    if (inset.top != 0) {
        inset.top = 0;
        scrollView.setContentInset(inset);
    }
}

void EGORefreshTableHeaderView::egoRefreshScrollViewWillBeginDragging(ui::ScrollView& /*scrollView*/) {
    // The caption is fixed text, so its age is worked out again at the start of each drag, just
    // before the header can come into view.
    refreshLastUpdatedDate();
}

void EGORefreshTableHeaderView::egoRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    if (scrollView.contentOffset().y > -kThreshold || isLoading) return;
    const auto owner = delegate.lock();
    if (owner && owner->responds(EGORefreshTableHeaderDelegate::Op::DidTriggerRefresh))
        owner->egoRefreshTableHeaderDidTriggerRefresh(*this);
    // Runs whether or not an owner responded, so the header stays in the loading state until the
    // finishing call arrives.
    startAnimatingWithScrollView(scrollView);
}

void EGORefreshTableHeaderView::startAnimatingWithScrollView(ui::ScrollView& scrollView) {
    isLoading = true;
    setState(kLoading);
    const auto scroll = scrollView.sharedAs<ui::ScrollView>();
    ui::View::animate(0.2, [scroll] {
        auto inset = scroll->contentInset();
        inset.top = kLoadingInset;
        scroll->setContentInset(inset);
    });
    // An offset of exactly 0 means loading was started without a pull, so the view scrolls down to
    // reveal the header. After a release past the threshold the header is already visible.
    if (scrollView.contentOffset().y == 0) scrollView.setContentOffset({scrollView.contentOffset().x, -kThreshold}, true);
}

void EGORefreshTableHeaderView::egoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    isLoading = false;
    layer()->removeAllAnimations();
    const auto scroll = scrollView.sharedAs<ui::ScrollView>();
    ui::View::animate(0.3, [scroll] {
        auto inset = scroll->contentInset();
        inset.top = 0;
        scroll->setContentInset(inset);
    });
    // Going back to normal asks the delegate for the date again, so an owner should store its new
    // refresh time before it reports the end of loading.
    setState(kNormal);
}
