/*
 * Declares a paged container that owns its child pages and creates them through accessors on first
 * use. Instances come from initWithUserId, which fixes the owner flag before any page exists; the
 * paging overrides then feed the page-view log.
 */
#pragma once

#include "ui/QVPagesViewController.h"

#include <memory>
#include <optional>
#include <string>

// Forward declarations are enough here because the pages are held by shared_ptr; code that uses a
// page's members must include that page's own header.
class KRTBBSMyTopicAndCollectViewController;
class QVUserCenterForumViewController;
class QVUserInfoViewController;
class QVUserMessageViewController;
class QVUserTalkHotViewController;
class QVUserTalkNoticeViewController;
class QVUserTalkRecentViewController;

// The user centre's paged pages. The owner's: "消息", "评论", "热门", "回复", "论坛"; a
// visitor's: "个人资料", "最新评论", "热门评论", "论坛主题". Every page shown is logged as a
// page view ("个人中心-<title>" or "他人中心-<title>").
class QVUserCenterViewController : public QVPagesViewController {
public:
    // A missing id or platform is kept as nullopt in this object but reaches the pages as an empty
    // text.
    static std::shared_ptr<QVUserCenterViewController> initWithUserId(const std::optional<std::string>& userId,
                                                                       const std::optional<std::string>& platform,
                                                                       bool isOwner);

    bool isOwner() const { return isOwner_; }
    const std::optional<std::string>& userId() const { return userId_; }
    const std::optional<std::string>& platform() const { return platform_; }

    // The accessors are not const because the first call creates the page. The reference returned
    // is to the member, so it must not outlive this controller.
    const std::shared_ptr<QVUserMessageViewController>& messageVC();
    const std::shared_ptr<QVUserTalkRecentViewController>& recentVC();
    const std::shared_ptr<QVUserTalkHotViewController>& hotVC();
    const std::shared_ptr<QVUserTalkNoticeViewController>& noticeVC();
    const std::shared_ptr<QVUserCenterForumViewController>& forumVC();
    const std::shared_ptr<QVUserInfoViewController>& userInfoVC();
    const std::shared_ptr<KRTBBSMyTopicAndCollectViewController>& topicVC();

    void viewDidLoad() override;
    void scrollToIndex(long index, const std::shared_ptr<ui::ViewController>& controller) override;
    void didSelectIndex(long index) override;

protected:
    // Protected so that instances are made by ui::ViewController, the friend below, whose create()
    // the factory calls.
    QVUserCenterViewController() = default;
    friend class ui::ViewController;

private:
    // Logs the page view of the page at `index` unless it was the last one logged.
    void logPage(long index);

    bool isOwner_ = false;
    std::optional<std::string> userId_;
    std::optional<std::string> platform_;
    // Starts at -1, which equals no valid page index, so the first page shown is logged.
    long loggedIndex_ = -1;
    // The page pointers stay null until their accessor is first called.
    std::shared_ptr<QVUserMessageViewController> messageVC_;
    std::shared_ptr<QVUserTalkRecentViewController> recentVC_;
    std::shared_ptr<QVUserTalkHotViewController> hotVC_;
    std::shared_ptr<QVUserTalkNoticeViewController> noticeVC_;
    std::shared_ptr<QVUserCenterForumViewController> forumVC_;
    std::shared_ptr<QVUserInfoViewController> userInfoVC_;
    std::shared_ptr<KRTBBSMyTopicAndCollectViewController> topicVC_;
};
