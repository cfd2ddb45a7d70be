#pragma once

#include "platform/ui/refresh/RefreshComponent.h"

namespace ui {

// The pull-down header: it sits right above the content (kHeight high). Dragging the content
// down past the header's height makes it Pulling; releasing there starts a refresh: the top
// inset grows by the header's height (animated) so that it stays in view while the block's
// work runs, until endRefreshing() gives the inset back (animated). A hidden header never
// triggers. It shows the last refresh time, kept in the user defaults under its key, as
// "最后更新：今天 HH:mm" (another day: "MM-dd HH:mm", another year: "yyyy-MM-dd HH:mm";
// never: "最后更新：无记录").
class RefreshHeader : public RefreshComponent {
public:
    static constexpr double kHeight = 54;
    static constexpr const char* kDefaultLastUpdatedTimeKey = "QVRefreshHeaderLastUpdatedTimeKey";

    static std::shared_ptr<RefreshHeader> headerWithRefreshingBlock(RefreshingBlock block);
    std::string className() const override { return "QVRefreshHeader"; }

    const std::string& lastUpdatedTimeKey() const { return lastUpdatedTimeKey_; }
    void setLastUpdatedTimeKey(std::string key);
    // The time of the last finished refresh (seconds since 1970), when there was one.
    std::optional<double> lastUpdatedTime() const;
    const std::shared_ptr<Label>& lastUpdatedTimeLabel() const { return timeLabel_; }
    void setLastUpdatedTimeLabelHidden(bool hidden);
    void setStateLabelColor(const gfx::Color& color) override;

    void endRefreshing() override;
    void layoutSubviews() override;

protected:
    friend class View;
    RefreshHeader() = default;
    void initWithFrame(const gfx::Rect& frame) override;
    void setState(RefreshState state) override;
    void scrollViewChanged(ScrollView& scrollView) override;
    void placeIn(ScrollView& scrollView) override;

private:
    void updateTimeLabel();

    std::shared_ptr<Label> timeLabel_;
    std::string lastUpdatedTimeKey_ = kDefaultLastUpdatedTimeKey;
    double originalInsetTop_ = 0;
};

}  // namespace ui
