#pragma once

#include "ui/QVViewController.h"

#include <string>

// A user's recent comments; so far the user it lists and an empty page.
class QVUserTalkRecentViewController : public QVViewController {
public:
    const std::string& userId() const { return userId_; }
    void setUserId(const std::string& userId) { userId_ = userId; }
    const std::string& platform() const { return platform_; }
    void setPlatform(const std::string& platform) { platform_ = platform; }

protected:
    QVUserTalkRecentViewController() = default;
    friend class ui::ViewController;

private:
    std::string userId_;
    std::string platform_;
};
