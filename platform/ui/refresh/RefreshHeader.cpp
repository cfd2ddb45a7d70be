/*
 * Turns a pull past the top of a scroll view into a refresh and keeps the time of the last one.
 * scrollViewChanged() moves between Idle and Pulling during a drag and enters Refreshing on
 * release; setState() then widens the top inset and runs the block. Returning to Idle saves the
 * time and restores the inset. Both inset changes rest on originalInsetTop_, which must not
 * include the header's own height.
 */
#include "platform/ui/refresh/RefreshHeader.h"

#include "platform/foundation/date/Date.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/scroll/ScrollView.h"

namespace ui {

std::shared_ptr<RefreshHeader> RefreshHeader::headerWithRefreshingBlock(RefreshingBlock block) {
    auto header = View::make<RefreshHeader>({0, -kHeight, 0, kHeight});
    header->setRefreshingBlock(std::move(block));
    return header;
}

void RefreshHeader::initWithFrame(const gfx::Rect& frame) {
    RefreshComponent::initWithFrame(frame);
    titles_ = {{RefreshState::Idle, "下拉刷新"},
               {RefreshState::Pulling, "松开刷新"},
               {RefreshState::Refreshing, "正在刷新…"},
               {RefreshState::WillRefresh, "正在刷新…"}};
    timeLabel_ = Label::create();
    timeLabel_->setFont(gfx::Font::boldSystemFont(12));
    // The base initWithFrame() has created the state label by now, so its colour can be copied.
    timeLabel_->setTextColor(stateLabel_->textColor());
    timeLabel_->setTextAlignment(gfx::TextAlignment::Center);
    timeLabel_->setBackgroundColor(std::nullopt);
    addSubview(timeLabel_);
    updateStateLabel();
    updateTimeLabel();
}

void RefreshHeader::layoutSubviews() {
    // Goes to View directly because both label frames are set here on each layout. At a height of
    // 54 the state label gets 29.7 and the time label 24.3.
    View::layoutSubviews();
    const gfx::Rect box = bounds();
    if (timeLabel_->isHidden()) {
        stateLabel_->setFrame(box);
    } else {
        stateLabel_->setFrame({0, 0, box.size.width, box.size.height * 0.55});
        timeLabel_->setFrame({0, box.size.height * 0.55, box.size.width, box.size.height * 0.45});
    }
}

void RefreshHeader::setLastUpdatedTimeKey(std::string key) {
    lastUpdatedTimeKey_ = std::move(key);
    updateTimeLabel();
}

std::optional<double> RefreshHeader::lastUpdatedTime() const {
    const fnd::Json value = fnd::UserDefaults::standard().objectForKey(lastUpdatedTimeKey_);
    // A missing or non-numeric entry counts as no refresh yet.
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

void RefreshHeader::setLastUpdatedTimeLabelHidden(bool hidden) {
    timeLabel_->setHidden(hidden);
    setNeedsLayout();
}

void RefreshHeader::setStateLabelColor(const gfx::Color& color) {
    RefreshComponent::setStateLabelColor(color);
    timeLabel_->setTextColor(color);
}

void RefreshHeader::updateTimeLabel() {
    const auto last = lastUpdatedTime();
    if (!last) {
        timeLabel_->setText("最后更新：无记录");
        return;
    }
    const fnd::Date then(*last);
    const fnd::Date now = fnd::Date::now();
    const char* pattern = "yyyy-MM-dd HH:mm";
    // Comparing formatted dates follows calendar days, not elapsed hours: a refresh at 23:50 seen
    // at 00:10 is no longer today's. The day is tested before the year because a shared day
    // implies a shared year.
    if (fnd::formatDate(then, "yyyy-MM-dd") == fnd::formatDate(now, "yyyy-MM-dd")) {
        pattern = "'今天' HH:mm";
    } else if (fnd::formatDate(then, "yyyy") == fnd::formatDate(now, "yyyy")) {
        pattern = "MM-dd HH:mm";
    }
    timeLabel_->setText("最后更新：" + fnd::formatDate(then, pattern));
}

void RefreshHeader::placeIn(ScrollView& scrollView) {
    setFrame({0, -kHeight, scrollView.bounds().size.width, kHeight});
    originalInsetTop_ = scrollView.contentInset().top;
}

void RefreshHeader::setState(RefreshState state) {
    const RefreshState old = this->state();
    if (old == state) return;
    RefreshComponent::setState(state);
    const auto scroll = scrollView();
    if (state == RefreshState::Refreshing) {
        if (scroll) {
            // With an original inset of 64 the top becomes 118 and the offset moves to -118,
            // bringing the header fully into view. During a drag the offset is left to the finger.
            const double top = originalInsetTop_ + kHeight;
            animateInset(true, top, kFastAnimationDuration);
            if (!scroll->isDragging()) scroll->setContentOffset({scroll->contentOffset().x, -top}, true);
        }
        // Runs last, so a block that ends the refresh at once finds the state and the inset
        // animation already in place.
        runRefreshingBlock();
    } else if (old == RefreshState::Refreshing && state == RefreshState::Idle) {
        // Saved before updateTimeLabel(), which reads the value back. Going from Pulling to Idle
        // does not come here, so an abandoned pull records no time.
        fnd::UserDefaults::standard().setDouble(fnd::Date::now().secondsSince1970(), lastUpdatedTimeKey_);
        updateTimeLabel();
        if (scroll) animateInset(true, originalInsetTop_, kSlowAnimationDuration);
    }
}

void RefreshHeader::endRefreshing() {
    // Without this check, a call during a pull would put the header back to Idle.
    if (!isRefreshing()) return;
    RefreshComponent::endRefreshing();
}

void RefreshHeader::scrollViewChanged(ScrollView& scrollView) {
    // While refreshing or animating, the top inset includes some of the header's height. Reading
    // it then would turn an original 64 into 118, and the next refresh would widen it to 172.
    if (isHidden() || isRefreshing() || isAnimatingInset()) return;
    // The inset the scroll view has without this header's own contribution.
    originalInsetTop_ = scrollView.contentInset().top;
    const double offset = scrollView.contentOffset().y;
    const double happen = -originalInsetTop_;
    if (offset > happen) return;
    // With an inset of 64, pulling is -118: dragging to -119 gives Pulling, and moving back to
    // -118 gives Idle again.
    const double pulling = -originalInsetTop_ - kHeight;
    if (scrollView.isDragging()) {
        if (state() == RefreshState::Idle && offset < pulling) {
            setState(RefreshState::Pulling);
            // Worked out afresh on each pull, as a label that said today may have become outdated
            // since.
            updateTimeLabel();
        } else if (state() == RefreshState::Pulling && offset >= pulling) {
            setState(RefreshState::Idle);
        }
    } else if (state() == RefreshState::Pulling) {
        setState(RefreshState::Refreshing);
    }
}

}  // namespace ui
