#pragma once

#include "platform/ui/core/View.h"

#include <memory>
#include <string>

// The tipping panel of a match. So far it keeps whether it shows; its grid, its buttons and its
// delegate's answers come with tipping.
class QVPopRewardView : public ui::View {
public:
    static std::shared_ptr<QVPopRewardView> create(const gfx::Rect& frame = {}) {
        return make<QVPopRewardView>(frame);
    }
    std::string className() const override { return "QVPopRewardView"; }

    void show() { shown_ = true; }
    // Hides the panel; nothing happens when it is not shown.
    void dismiss() {
        if (!shown_) return;
        shown_ = false;
        ++dismissCount_;
    }
    bool isShown() const { return shown_; }
    int dismissCount() const { return dismissCount_; }

protected:
    friend class ui::View;
    QVPopRewardView() = default;

private:
    bool shown_ = false;
    int dismissCount_ = 0;
};
