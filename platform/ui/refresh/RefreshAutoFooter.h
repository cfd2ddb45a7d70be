#pragma once

#include "platform/ui/refresh/RefreshComponent.h"

namespace ui {

// The automatic load-more footer: it sits right below the content (kHeight high; the bottom
// inset grows by that much while it is shown) and starts a refresh by itself when, during a
// drag or the deceleration after one, the content is scrolled on towards its end until the
// footer is fully in view. endRefreshingWithNoMoreData() puts it in its end state, where it no
// longer triggers, until resetNoMoreData(). A hidden footer gives its inset back and never
// triggers.
class RefreshAutoFooter : public RefreshComponent {
public:
    static constexpr double kHeight = 44;

    static std::shared_ptr<RefreshAutoFooter> footerWithRefreshingBlock(RefreshingBlock block);
    std::string className() const override { return "QVRefreshAutoFooter"; }

    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    // When false the footer only triggers through beginRefreshing().
    bool automaticallyRefresh() const { return automaticallyRefresh_; }
    void setAutomaticallyRefresh(bool on) { automaticallyRefresh_ = on; }

    void setHidden(bool hidden);

protected:
    friend class View;
    RefreshAutoFooter() = default;
    void initWithFrame(const gfx::Rect& frame) override;
    void setState(RefreshState state) override;
    void scrollViewChanged(ScrollView& scrollView) override;
    void placeIn(ScrollView& scrollView) override;

private:
    void applyInset(bool shown);

    bool automaticallyRefresh_ = true;
    bool insetAdded_ = false;
    double lastOffsetY_ = 0;
};

}  // namespace ui
