/*
 * Builds a user's page from a header over a child container of pages, and fills the header from
 * the network. viewDidLoad first settles whose page it is, because the lazy part accessors and
 * fetchUserInfo branch on isOwner_, then creates the parts and starts the requests. An owner's
 * records live in the shared QVAccount, which also announces changes by notification; a visitor's
 * are fetched into userInfo_ and userMoney_, the money only after the info. Header taps come back
 * through wireHeader, which pushes a page or sends a follow request.
 */
#include "account/QVUserViewController.h"

#include "account/QVAPIHelperUserCenter.h"
#include "account/QVUserCenterHeaderView.h"
#include "account/QVUserCenterViewController.h"
#include "account/QVUserEditViewController.h"
#include "account/QVUserInfo.h"
#include "coins/QVUserMoney.h"
#include "coins/UserCoinViewController.h"
#include "comments/QVUserFansViewController.h"
#include "comments/QVUserFocusViewController.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"

// Only stores the arguments; viewDidLoad may still turn isOwner to true when both the user id and
// the platform are absent. The fields have to be set before the view loads, since loading reads
// them to build the parts and choose the requests.
std::shared_ptr<QVUserViewController> QVUserViewController::initWithUserId(const std::optional<std::string>& userId,
                                                                           const std::optional<std::string>& platform,
                                                                           bool isOwner) {
    auto page = ui::ViewController::create<QVUserViewController>();
    page->userId_ = userId;
    page->platform_ = platform;
    page->isOwner_ = isOwner;
    return page;
}

// The observer was registered under this pointer in viewDidLoad, so it is removed here; otherwise
// the centre would keep an entry for a page that no longer exists.
QVUserViewController::~QVUserViewController() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

// Static storage lets userId() and platform() return a reference even when the optional holds
// nothing; a local string would dangle.
const std::string& QVUserViewController::empty() {
    static const std::string none;
    return none;
}

void QVUserViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    // A page opened without a user is the signed-in user's own.
    if (!userId_ && !platform_) isOwner_ = true;
    // Held weakly because the page owns its navigation item: a strong capture in the button's
    // action would keep the page alive through itself.
    const std::weak_ptr<QVUserViewController> weak = sharedAs<QVUserViewController>();
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withTitle("编辑", ui::BarButtonItemStyle::Plain, weak, [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->clickUserEditAction();
        }));
    // After the bar item: a title change is what makes the navigation bar show the items.
    setTitle("个人中心");
    // Called for the side effect of creating the part. The container goes in before the header, so
    // the header lies above it in the view order.
    userCenterVC();
    centerHeaderView();
    fetchUserInfo();
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, QVAccount::kQVUserDidChangeUserInfo, [weak](const fnd::Notification&) {
            // Only the owner's header shows the signed-in account; a visitor's keeps its user.
            const auto self = weak.lock();
            if (self && self->isOwner_) self->setUserInfoToUserHeader();
        });
}

// ---- Parts ----

const std::shared_ptr<QVUserCenterViewController>& QVUserViewController::userCenterVC() {
    if (userCenterVC_) return userCenterVC_;
    // The container receives isOwner_ by value here and is then cached, so a later change of the
    // flag would not reach it.
    userCenterVC_ = QVUserCenterViewController::initWithUserId(userId_, platform_, isOwner_);
    const auto bounds = view()->bounds();
    const double top = QVUserCenterHeaderView::kHeight;
    // The container takes what the header leaves: with a header 200 high, a view 700 high would
    // give it top 200 and height 500. The flexible mask keeps that split when the page is resized.
    userCenterVC_->view()->setFrame({0, top, bounds.width(), bounds.height() - top});
    userCenterVC_->view()->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // Containment order matters: the child is added to the parent, then its view is inserted, and
    // only then is it told that the move is complete.
    addChildViewController(userCenterVC_);
    view()->addSubview(userCenterVC_->view());
    userCenterVC_->didMoveToParentViewController(sharedAs<ui::ViewController>());
    return userCenterVC_;
}

const std::shared_ptr<QVUserCenterHeaderView>& QVUserViewController::centerHeaderView() {
    if (centerHeaderView_) return centerHeaderView_;
    centerHeaderView_ = QVUserCenterHeaderView::create({0, 0, view()->bounds().width(), QVUserCenterHeaderView::kHeight});
    centerHeaderView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    view()->addSubview(centerHeaderView_);
    // Decided once, at creation: an owner's header never gets the follow button from here.
    if (!isOwner_) centerHeaderView_->showFocusActionButton();
    wireHeader();
    return centerHeaderView_;
}

// Runs once per header, right after its creation. The page owns the header and the header keeps
// these callbacks, so each captures the page weakly to avoid an ownership cycle.
void QVUserViewController::wireHeader() {
    const std::weak_ptr<QVUserViewController> weak = sharedAs<QVUserViewController>();
    auto& header = *centerHeaderView_;
    header.setClickFocusWithCallback([weak](const auto&, const auto&) {
        const auto self = weak.lock();
        if (!self) return;
        auto list = ui::ViewController::create<QVUserFocusViewController>();
        // On an owner's page opened without a user this passes "", as userId() never fails.
        list->setUserId(self->userId());
        list->setPlatform(self->platform());
        self->push(list);
    });
    header.setClickFansWithCallback([weak](const auto&, const auto&) {
        const auto self = weak.lock();
        if (!self) return;
        auto list = ui::ViewController::create<QVUserFansViewController>();
        list->setUserId(self->userId());
        list->setPlatform(self->platform());
        self->push(list);
    });
    header.setClickCoinWithCallback([weak](const auto&, const auto&) {
        const auto self = weak.lock();
        // Coins and rank belong to the signed-in account, so on a visitor's page these taps do
        // nothing.
        if (!self || !self->isOwner_) return;
        auto coins = ui::ViewController::create<UserCoinViewController>();
        coins->barExit = true;
        self->push(coins);
    });
    header.setClickRankWithCallback([weak](const auto&, const auto&) {
        const auto self = weak.lock();
        if (!self || !self->isOwner_) return;
        // The page is created by its registered name, without including its header; push ignores a
        // null result.
        self->push(ui::ControllerRegistry::shared().create("GuessBillboardViewController"));
    });
    header.setClickFocusActionWithCallback([weak](const std::shared_ptr<QVUserInfo>& shown, const auto&) {
        if (const auto self = weak.lock()) self->toggleFollow(shown);
    });
}

// Does nothing when the page is not on a navigation stack or there is no page to show.
void QVUserViewController::push(const std::shared_ptr<ui::ViewController>& page) {
    const auto navigation = navigationController();
    if (navigation && page) navigation->pushViewController(page, true);
}

void QVUserViewController::forumPriorityDisplay() {
    // The screen's loading makes the container, after deciding whose page this is.
    view();
    const auto& container = userCenterVC();
    // The size is made signed before the subtraction: four pages select index 3, and an empty list
    // gives -1 rather than a huge unsigned number.
    container->setSelectedIndex(static_cast<long>(container->viewControllers().size()) - 1, true);
}

// ---- Requests ----

void QVUserViewController::fetchUserInfo() {
    const std::weak_ptr<QVUserViewController> weak = sharedAs<QVUserViewController>();
    if (isOwner_) {
        auto& account = QVAccount::sharedInstance();
        // The two account requests are independent and may finish in either order; each updates
        // only its own part of the header.
        account.fetchUserInfo().then([weak](const std::monostate&) {
            if (const auto self = weak.lock()) self->setUserInfoToUserHeader();
        });
        account.fetchUserMoney().then([weak](const std::monostate&) {
            const auto self = weak.lock();
            const auto& money = QVAccount::sharedInstance().userMoney();
            // The account keeps its last record when a fetch fails: the header stays as it was.
            if (self && money) self->centerHeaderView()->setUserMoney(money);
        });
        return;
    }
    QVAPIHelperUserCenter::fetchUserInfoWithUserId(QVAPIHelper::sharedInstance(), userId_, platform_)
        .then(
            [weak](const fnd::Json& reply) {
                const auto self = weak.lock();
                auto record = QVUserInfo::fromDictionary(reply);
                // A reply that yields no record leaves the previous record and the header
                // untouched, and no money request follows.
                if (!self || !record) return;
                self->userInfo_ = record;
                self->centerHeaderView()->setUserInfo(record);
                // Has to come after userInfo_ is set, because the money request takes its user id
                // and platform from that record.
                self->fetchUserMoney();
                fnd::Notification note;
                note.name = QVAccount::kQVUserDidFetchUserInfo;
                note.object = record;
                fnd::NotificationCenter::defaultCenter().post(std::move(note));
            },
            [](const fnd::Error&) {});
}

void QVUserViewController::fetchUserMoney() {
    // The owner's branch of fetchUserInfo never sets userInfo_, as the account fetches its own
    // money there.
    if (!userInfo_) return;
    const std::weak_ptr<QVUserViewController> weak = sharedAs<QVUserViewController>();
    QVAPIHelperUserCenter::fetchUserMoneyWithUserId(QVAPIHelper::sharedInstance(), userInfo_->userid,
                                                    userInfo_->platform)
        .then(
            [weak](const fnd::Json& reply) {
                const auto self = weak.lock();
                auto record = QVUserMoney::fromDictionary(reply);
                if (!self || !record) return;
                self->userMoney_ = record;
                self->centerHeaderView()->setUserMoney(record);
            },
            [](const fnd::Error&) {});
}

void QVUserViewController::setUserInfoToUserHeader() {
    // Until the account has a record, the header keeps what it shows.
    if (const auto& profile = QVAccount::sharedInstance().userInfo()) centerHeaderView()->setUserInfo(profile);
}

// Works on the record the header was showing when tapped: isfollow true sends the unfollow
// request, false the follow request.
void QVUserViewController::toggleFollow(const std::shared_ptr<QVUserInfo>& shown) {
    if (!shown) return;
    auto& helper = QVAPIHelper::sharedInstance();
    auto request = shown->isfollow ? QVAPIHelperUserCenter::unfollowUserWithUserId(helper, shown->userid, shown->platform)
                                   : QVAPIHelperUserCenter::followUserWithUserId(helper, shown->userid, shown->platform);
    const std::weak_ptr<QVUserViewController> weak = sharedAs<QVUserViewController>();
    request.then(
        [weak](const fnd::Json&) {
            // The flag is not flipped locally. The info is fetched again, so the header shows the
            // state the server reports, and on failure it stays as it was.
            if (const auto self = weak.lock()) self->fetchUserInfo();
        },
        [](const fnd::Error& error) { QVAPIHelper::sharedInstance().handleApiError(error); });
}

void QVUserViewController::clickUserEditAction() {
    push(ui::ViewController::create<QVUserEditViewController>());
}
