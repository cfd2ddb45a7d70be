#pragma once

#include "ui/BaseViewController.h"

// The topic list of one forum board.
class KRTBBSForumDetailViewController : public BaseViewController {
public:
    long fid() const { return fid_; }
    void setFid(long fid) { fid_ = fid; }

protected:
    KRTBBSForumDetailViewController() = default;
    friend class ui::ViewController;

private:
    long fid_ = 0;
};
