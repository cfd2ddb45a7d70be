#pragma once

#include "forum/KRTBBSForumDelegates.h"
#include "ui/BaseViewController.h"

#include <cstdint>
#include <memory>

// The topic composer of a board. (Least form: the board it posts to and the delegate it tells
// after posting; the page itself is empty.)
class KRTBBsSendTopicViewController : public BaseViewController {
public:
    std::string className() const override { return "KRTBBsSendTopicViewController"; }
    std::int64_t fid() const { return fid_; }
    void setFid(std::int64_t fid) { fid_ = fid; }
    std::shared_ptr<UserSendPostActionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UserSendPostActionDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    KRTBBsSendTopicViewController() = default;
    friend class ui::ViewController;

private:
    std::int64_t fid_ = 0;
    std::weak_ptr<UserSendPostActionDelegate> delegate_;
};
