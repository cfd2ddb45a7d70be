/*
 * Builds the user centre out of child pages that are created on first access, then records which
 * of them the user looks at. The factory sets the owner flag before it touches a page, since
 * titles depend on it, and hands the user id and platform on in plain form. When the view loads,
 * the owner flag picks the page list and the title buttons get their colours. Scrolling and
 * selecting both end in logPage, where the last logged index keeps one visit from being counted
 * twice.
 */
#include "account/QVUserCenterViewController.h"

#include "account/QVUserInfoViewController.h"
#include "account/QVUserMessageViewController.h"
#include "comments/QVUserTalkHotViewController.h"
#include "comments/QVUserTalkNoticeViewController.h"
#include "comments/QVUserTalkRecentViewController.h"
#include "forum/KRTBBSMyTopicAndCollectViewController.h"
#include "forum/QVUserCenterForumViewController.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/controls/Button.h"

#include <cstdlib>

namespace {

// Returns the slot itself by reference, so callers see the stored pointer. The title is set at
// creation and a later call with another title has no effect.
template <class T>
const std::shared_ptr<T>& page(std::shared_ptr<T>& slot, const char* title) {
    if (!slot) {
        slot = ui::ViewController::create<T>();
        slot->setTitle(title);
    }
    return slot;
}

}  // namespace

std::shared_ptr<QVUserCenterViewController> QVUserCenterViewController::initWithUserId(
    const std::optional<std::string>& userId, const std::optional<std::string>& platform, bool isOwner) {
    auto container = ui::ViewController::create<QVUserCenterViewController>();
    // Must precede the page accessors below: recentVC() and hotVC() choose their titles from this
    // flag once, when they create the page.
    container->isOwner_ = isOwner;
    container->userId_ = userId;
    const std::string id = userId.value_or("");
    container->recentVC()->setUserId(id);
    container->hotVC()->setUserId(id);
    container->noticeVC()->setUserId(id);
    // strtol reads leading decimal digits and gives 0 when there are none, so a missing or
    // non-numeric id becomes member id 0 and "12ab" becomes 12.
    container->topicVC()->setMemberId(std::strtol(id.c_str(), nullptr, 10));
    // The profile page belongs to the visitor's list alone, so the owner's set-up does not create
    // it.
    if (!isOwner) container->userInfoVC()->setUserId(id);
    container->platform_ = platform;
    const std::string shownPlatform = platform.value_or("");
    container->recentVC()->setPlatform(shownPlatform);
    container->hotVC()->setPlatform(shownPlatform);
    container->noticeVC()->setPlatform(shownPlatform);
    container->topicVC()->setPlatform(shownPlatform);
    return container;
}

const std::shared_ptr<QVUserMessageViewController>& QVUserCenterViewController::messageVC() {
    return page(messageVC_, "消息");
}
const std::shared_ptr<QVUserTalkRecentViewController>& QVUserCenterViewController::recentVC() {
    return page(recentVC_, isOwner_ ? "评论" : "最新评论");
}
const std::shared_ptr<QVUserTalkHotViewController>& QVUserCenterViewController::hotVC() {
    return page(hotVC_, isOwner_ ? "热门" : "热门评论");
}
const std::shared_ptr<QVUserTalkNoticeViewController>& QVUserCenterViewController::noticeVC() {
    return page(noticeVC_, "回复");
}
const std::shared_ptr<QVUserCenterForumViewController>& QVUserCenterViewController::forumVC() {
    return page(forumVC_, "论坛");
}
const std::shared_ptr<KRTBBSMyTopicAndCollectViewController>& QVUserCenterViewController::topicVC() {
    return page(topicVC_, "论坛主题");
}
// Follows the same create-once steps as page(), spelled out because this page is created through
// ui::TableViewController.
const std::shared_ptr<QVUserInfoViewController>& QVUserCenterViewController::userInfoVC() {
    if (!userInfoVC_) {
        userInfoVC_ = ui::TableViewController::create<QVUserInfoViewController>();
        userInfoVC_->setTitle("个人资料");
    }
    return userInfoVC_;
}

void QVUserCenterViewController::viewDidLoad() {
    QVPagesViewController::viewDidLoad();
    if (isOwner_)
        setViewControllers({messageVC(), recentVC(), hotVC(), noticeVC(), forumVC()});
    else
        setViewControllers({userInfoVC(), recentVC(), hotVC(), topicVC()});
    for (long i = 0; i < static_cast<long>(viewControllers().size()); ++i) {
        if (const auto title = titleButton(i)) {
            title->setTitleColor(gfx::Color::fromHex(0x555555), ui::ControlStates::Normal);
            title->setTitleColor(gfx::Color::rgb255(103, 178, 250), ui::ControlStates::Selected);
        }
    }
    // A negative selection counts as page 0, so the opening page is logged too; if it has been
    // logged by now, logPage drops the repeat.
    logPage(std::max(0L, selectedIndex()));
}

void QVUserCenterViewController::scrollToIndex(long index, const std::shared_ptr<ui::ViewController>& controller) {
    QVPagesViewController::scrollToIndex(index, controller);
    logPage(index);
}

void QVUserCenterViewController::didSelectIndex(long index) { logPage(index); }

// With four pages the indexes 0 to 3 pass. The sequence 0, 0, 1, 0 logs three views, because only
// a direct repeat is dropped.
void QVUserCenterViewController::logPage(long index) {
    const auto& pages = viewControllers();
    if (index < 0 || index >= static_cast<long>(pages.size()) || index == loggedIndex_) return;
    loggedIndex_ = index;
    const std::string title = pages[static_cast<std::size_t>(index)]->title();
    logWithName(fnd::stringWithFormat(isOwner_ ? "个人中心-%@" : "他人中心-%@", title));
}
