#pragma once

#include "ui/BaseViewController.h"

#include <optional>

// One forum topic with its replies.
class KRTBBsTopicPostDetailViewController : public BaseViewController {
public:
    long tid() const { return tid_; }
    void setTid(long tid) { tid_ = tid; }
    // The reply position the page scrolls to; none when not set.
    const std::optional<long>& jumpToPosition() const { return jumpToPosition_; }
    void setJumpToPosition(long position) { jumpToPosition_ = position; }

protected:
    KRTBBsTopicPostDetailViewController() = default;
    friend class ui::ViewController;

private:
    long tid_ = 0;
    std::optional<long> jumpToPosition_;
};
