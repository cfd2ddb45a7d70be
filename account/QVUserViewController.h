#pragma once

#include "ui/QVViewController.h"

#include <memory>
#include <optional>
#include <string>

class QVUserCenterHeaderView;
class QVUserCenterViewController;
class QVUserInfo;
struct QVUserMoney;

// The user centre, titled "个人中心": a header with the user's records over paged pages. The
// owner's page (opened without a user) shows the signed-in account's records; a visitor's page
// (a user id and platform "bbs" or "mobile") fetches the user's own and can follow or unfollow
// the user. "编辑" always edits the signed-in user's profile. Replies that come after the page
// was released do nothing.
class QVUserViewController : public QVViewController {
public:
    static std::shared_ptr<QVUserViewController> initWithUserId(const std::optional<std::string>& userId,
                                                                 const std::optional<std::string>& platform,
                                                                 bool isOwner);
    ~QVUserViewController() override;

    const std::string& userId() const { return userId_ ? *userId_ : empty(); }
    const std::string& platform() const { return platform_ ? *platform_ : empty(); }
    bool isOwner() const { return isOwner_; }
    const std::shared_ptr<QVUserInfo>& userInfo() const { return userInfo_; }
    const std::shared_ptr<QVUserMoney>& userMoney() const { return userMoney_; }

    const std::shared_ptr<QVUserCenterHeaderView>& centerHeaderView();
    const std::shared_ptr<QVUserCenterViewController>& userCenterVC();

    void viewDidLoad() override;
    // Opens the container on its last page (the forum's); loads the view when needed.
    void forumPriorityDisplay();
    void fetchUserInfo();
    void fetchUserMoney();
    void setUserInfoToUserHeader();
    void clickUserEditAction();

protected:
    QVUserViewController() = default;
    friend class ui::ViewController;

private:
    static const std::string& empty();
    void wireHeader();
    void toggleFollow(const std::shared_ptr<QVUserInfo>& shown);
    void push(const std::shared_ptr<ui::ViewController>& page);

    std::optional<std::string> userId_;
    std::optional<std::string> platform_;
    bool isOwner_ = false;
    std::shared_ptr<QVUserInfo> userInfo_;
    std::shared_ptr<QVUserMoney> userMoney_;
    std::shared_ptr<QVUserCenterHeaderView> centerHeaderView_;
    std::shared_ptr<QVUserCenterViewController> userCenterVC_;
};
