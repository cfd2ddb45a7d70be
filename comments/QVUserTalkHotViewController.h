#pragma once

#include "ui/QVViewController.h"

#include <string>

// A user's most liked comments; so far the user it lists and an empty page.
class QVUserTalkHotViewController : public QVViewController {
public:
    const std::string& userId() const { return userId_; }
    void setUserId(const std::string& userId) { userId_ = userId; }
    const std::string& platform() const { return platform_; }
    void setPlatform(const std::string& platform) { platform_ = platform; }

protected:
    QVUserTalkHotViewController() = default;
    friend class ui::ViewController;

private:
    std::string userId_;
    std::string platform_;
};
