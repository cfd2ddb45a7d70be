#pragma once

#include "ui/QVViewController.h"

#include <string>

// A user's fans, titled "粉丝"; so far the user and an empty page.
class QVUserFansViewController : public QVViewController {
public:
    void viewDidLoad() override;
    const std::string& userId() const { return userId_; }
    void setUserId(const std::string& userId) { userId_ = userId; }
    const std::string& platform() const { return platform_; }
    void setPlatform(const std::string& platform) { platform_ = platform; }

protected:
    QVUserFansViewController() = default;
    friend class ui::ViewController;

private:
    std::string userId_;
    std::string platform_;
};
