#pragma once

#include "ui/QVViewController.h"

#include <string>

// A member's forum topics; so far the member it lists and an empty page.
class KRTBBSMyTopicAndCollectViewController : public QVViewController {
public:
    long memberId() const { return memberId_; }
    void setMemberId(long memberId) { memberId_ = memberId; }
    const std::string& platform() const { return platform_; }
    void setPlatform(const std::string& platform) { platform_ = platform; }

protected:
    KRTBBSMyTopicAndCollectViewController() = default;
    friend class ui::ViewController;

private:
    long memberId_ = 0;
    std::string platform_;
};
