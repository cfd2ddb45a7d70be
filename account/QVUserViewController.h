#pragma once

#include "platform/ui/controller/ViewController.h"

#include <memory>
#include <string>

// A user's centre page. So far it keeps whose page it is (user id, platform "bbs" or
// "mobile", and whether it is the signed-in user's own); the page's content comes with the
// accounts work.
class QVUserViewController : public ui::ViewController {
public:
    static std::shared_ptr<QVUserViewController> initWithUserId(const std::string& userId, const std::string& platform,
                                                                 bool isOwner);

    const std::string& userId() const { return userId_; }
    const std::string& platform() const { return platform_; }
    bool isOwner() const { return isOwner_; }

protected:
    QVUserViewController() = default;
    friend class ui::ViewController;

private:
    std::string userId_;
    std::string platform_;
    bool isOwner_ = false;
};
