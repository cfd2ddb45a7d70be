#pragma once

#include "web/QVWebViewController.h"

#include <string>

// A promotion page of the mall.
class QVActivityDetailWebViewController : public QVWebViewController {
public:
    const std::string& activityID() const { return activityID_; }
    void setActivityID(const std::string& activityID) { activityID_ = activityID; }
    // The comment the page opens scrolled to.
    void setFloor(long floor, long showId) {
        floor_ = floor;
        showId_ = showId;
    }
    long floor() const { return floor_; }
    long showId() const { return showId_; }

protected:
    QVActivityDetailWebViewController() = default;
    friend class ui::ViewController;

private:
    std::string activityID_;
    long floor_ = 0;
    long showId_ = 0;
};
