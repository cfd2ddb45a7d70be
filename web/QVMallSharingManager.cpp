/*
 * Builds and drives the mall share sheet and routes its buttons. Presenting stores the model and
 * the handler, builds the views if they are absent and slides them in. A share button passes the
 * stored model to QVUMengShareManager, a page action passes its number to the stored handler, and
 * both then hide the sheet. Hiding ends by dropping the views, which makes the next show build
 * them again for the screen size of that moment.
 */
#include "web/QVMallSharingManager.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/kits/ShareService.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/scroll/ScrollView.h"
#include "web/QVUMengShareManager.h"
#include "web/SlidingSheet.h"

namespace {

// Two rows of this height and the 50-high cancel button fill the sheet exactly: 2 * 100 + 50 =
// 250, the value of kSheetHeight. Changing one of these numbers means changing the others.
constexpr double kMallRowHeight = 100;
constexpr double kMallFirstButtonX = 25;
constexpr double kMallButtonGap = 38;
constexpr double kMallButtonTop = 18;

}  // namespace

std::shared_ptr<QVMallSharingManager> QVMallSharingManager::sharedInstance() {
    static const auto instance = std::make_shared<QVMallSharingManager>();
    return instance;
}

void QVMallSharingManager::presentMallController(const std::shared_ptr<ui::ViewController>&,
                                                 const QVUMengShareModel& sharingModel,
                                                 std::function<void(long)> actionHandle) {
    // Model and handler are stored before the sheet appears, because the buttons read them at the
    // time of the tap and not when they are built.
    sharingModel_ = sharingModel;
    actionHandle_ = std::move(actionHandle);
    showShareView();
}

void QVMallSharingManager::buildViews() {
    const gfx::Size screen = slidingsheet::orientedScreenSize();
    const double width = screen.width;
    shareView_ = ui::View::create({0, screen.height - kSheetHeight, width, kSheetHeight});
    shareView_->setBackgroundColor(gfx::Color::fromHex(0xF5F5F5));
    shareView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);

    // weak_from_this() needs an object held by a shared_ptr, as sharedInstance() creates it. For
    // an instance held otherwise lock() would fail and the buttons would do nothing.
    const std::weak_ptr<QVMallSharingManager> weak = weak_from_this();
    // Turns a member function into a callback without arguments that holds the manager weakly. The
    // manager owns the views and the views hold these callbacks, so a strong capture would form a
    // cycle.
    const auto call = [weak](void (QVMallSharingManager::*action)()) {
        return [weak, action] {
            if (const auto self = weak.lock()) ((*self).*action)();
        };
    };
    auto strip = ui::ScrollView::create({0, 0, width, kMallRowHeight});
    strip->setBackgroundColor(gfx::Color::clear());
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setShowsVerticalScrollIndicator(false);
    strip->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    const struct {
        const char* image;
        const char* label;
        void (QVMallSharingManager::*action)();
    } shares[] = {
        {"icon_activity_wechat", "微信好友", &QVMallSharingManager::shareToWechatFriend},
        {"icon_activity_wxcircle", "朋友圈", &QVMallSharingManager::shareToWechatFriends},
        {"icon_activity_qq", "QQ", &QVMallSharingManager::shareToQQFriends},
        {"icon_activity_sina", "微博", &QVMallSharingManager::shareToSina},
        {"icon_activity_qzone", "QQ空间", &QVMallSharingManager::shareToQZone},
    };
    // Each button is placed from the right edge of the one before it, so its width need not be
    // known here. If the first button came out 60 wide, it would end at 25 + 60 = 85 and the
    // second would start at 85 + 38 = 123.
    double x = kMallFirstButtonX;
    double lastRight = 0;
    for (const auto& share : shares) {
        const auto button = slidingsheet::addIconButton(*strip, x, kMallButtonTop, share.image, share.label,
                                                        call(share.action), weak);
        lastRight = button->frame().maxX();
        x = lastRight + kMallButtonGap;
    }
    // The content ends 30 past the last button, whatever the sheet's width, so on a narrow screen
    // the row can be scrolled to its end.
    strip->setContentSize({lastRight + 30, kMallRowHeight});
    shareView_->addSubview(strip);

    auto actions = ui::View::create({0, kMallRowHeight, width, kMallRowHeight});
    actions->setBackgroundColor(gfx::Color::clear());
    actions->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    const auto refresh = slidingsheet::addIconButton(*actions, kMallFirstButtonX, kMallButtonTop, "icon_activity_shuaxin",
                                                     "刷新", call(&QVMallSharingManager::refreshAction), weak);
    slidingsheet::addIconButton(*actions, refresh->frame().maxX() + kMallButtonGap, kMallButtonTop,
                                "icon_activity_fankui", "购物反馈", call(&QVMallSharingManager::feedBack), weak);
    shareView_->addSubview(actions);

    auto cancel = ui::Button::create(gfx::Rect{0, 2 * kMallRowHeight, width, 50});
    cancel->setBackgroundColor(gfx::Color::white());
    cancel->setTitle("取消", ui::ControlStates::Normal);
    cancel->titleLabel()->setFont(gfx::Font::systemFont(16));
    cancel->setTitleColor(gfx::Color::darkGray(), ui::ControlStates::Normal);
    cancel->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    cancel->addTarget(weak, call(&QVMallSharingManager::hideShareView), ui::ControlEvent::TouchUpInside);
    shareView_->addSubview(cancel);

    // Made last because it takes the finished panel; a tap on the dimmed area takes the same path
    // as the cancel button.
    sharePlaceView_ = slidingsheet::makeDimmingLayer(shareView_, call(&QVMallSharingManager::hideShareView));
}

void QVMallSharingManager::showShareView() {
    // If either view is missing both are rebuilt, since the dimming layer is made for one
    // particular panel. Views that are still present are shown again as they are.
    if (!sharePlaceView_ || !shareView_) buildViews();
    slidingsheet::show(sharePlaceView_, shareView_);
}

void QVMallSharingManager::hideShareView() {
    if (!sharePlaceView_ || !shareView_) return;
    const std::weak_ptr<QVMallSharingManager> weak = weak_from_this();
    // The views are released in the callback and not right after the call, so the members keep
    // them while the sheet is being hidden. A call to hideShareView() with a view already gone
    // returns early.
    slidingsheet::hide(sharePlaceView_, shareView_, [weak] {
        if (const auto self = weak.lock()) {
            self->sharePlaceView_.reset();
            self->shareView_.reset();
        }
    });
}

void QVMallSharingManager::shareTo(int platform) {
    // Without a model nothing is shared, but the sheet still closes.
    if (sharingModel_) QVUMengShareManager::shareInstance()->shareWithPlatformType(platform, *sharingModel_);
    hideShareView();
}

void QVMallSharingManager::pageAction(long action) {
    // The handler runs before the sheet is hidden, and it stays stored afterwards until the next
    // presentation or setActionHandle() replaces it.
    if (actionHandle_) actionHandle_(action);
    hideShareView();
}

void QVMallSharingManager::shareToWechatFriend() { shareTo(kit::kSharePlatformWeChatSession); }
void QVMallSharingManager::shareToWechatFriends() { shareTo(kit::kSharePlatformWeChatTimeline); }
void QVMallSharingManager::shareToQQFriends() { shareTo(kit::kSharePlatformQQ); }
void QVMallSharingManager::shareToSina() { shareTo(kit::kSharePlatformWeibo); }
void QVMallSharingManager::shareToQZone() { shareTo(kit::kSharePlatformQzone); }
void QVMallSharingManager::refreshAction() { pageAction(0); }
void QVMallSharingManager::feedBack() { pageAction(1); }
