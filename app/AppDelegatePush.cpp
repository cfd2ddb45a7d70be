/*
 * Takes in remote, local and custom pushes and decides how each is shown. Remote payloads meet in
 * receiveRemoteNotification: outside the active state they wait in waitingPushes_ until
 * routeWaitingPushes runs, otherwise they become a message alert or a banner. Payloads whose mode
 * is "msg" go to didReceiveRemoteMessage, and the others end in pushDetailVCWithDic, at once from
 * the queue or after a tap on the banner. Local notifications show the reminder alert, whose
 * second button leads to the same routing.
 */
#include "app/AppDelegate.h"

#include "app/QVLeftMenuViewController.h"
#include "app/RootNAViewController.h"
#include "app/PageServices.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/kits/PushService.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "ui/KRTAlertView.h"
#include "ui/ScreensByName.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr double kPushBannerHeight = 64;

// Gives empty text when the payload or its aps entry is not an object, or when alert is missing,
// so callers need no checks of their own.
std::string pushAlertText(const fnd::Json& payload) {
    if (!payload.is_object()) return {};
    const auto aps = payload.find("aps");
    if (aps == payload.end() || !aps->is_object()) return {};
    const auto alert = aps->find("alert");
    return alert == aps->end() ? std::string{} : stripNullWithString(*alert);
}

// {"mode": "msg"} is a message push; a payload without mode, or one that is not an object, is not.
bool isMessagePush(const fnd::Json& payload) {
    return payload.is_object() && payload.contains("mode") && stripNullWithString(payload["mode"]) == "msg";
}

void resetPushBadges(ui::Application& application) {
    kit::PushService::shared().resetBadge();
    application.setApplicationIconBadgeNumber(0);
}

}  // namespace

void AppDelegate::applicationDidReceiveRemoteNotificationFetchCompletionHandler(
    ui::Application& application, const fnd::Json& userInfo, std::function<void(ui::BackgroundFetchResult)> completion) {
    // The payload is handled before completion is called, and NewData is reported whatever the
    // payload held.
    receiveRemoteNotification(application, userInfo);
    if (completion) completion(ui::BackgroundFetchResult::NewData);
}

void AppDelegate::applicationDidReceiveRemoteNotification(ui::Application& application, const fnd::Json& userInfo) {
    const std::string version = ui::Device::currentDevice().systemVersion();
    // strtod reads the leading number only: "9.3.5" gives 9.3 and returns here, while "10.2" gives
    // 10.2 and goes on.
    if (std::strtod(version.c_str(), nullptr) < 10) return;
    receiveRemoteNotification(application, userInfo);
}

// The push service gets the payload and the badges are cleared in every state; only the display
// depends on whether the application is active.
void AppDelegate::receiveRemoteNotification(ui::Application& application, const fnd::Json& userInfo) {
    kit::PushService::shared().handleRemoteNotification(userInfo);
    resetPushBadges(application);
    if (application.applicationState() != ui::ApplicationState::Active) {
        // Routed once the launch screen has gone or the return to the foreground has settled.
        isOpenByPushing = true;
        waitingPushes_.push_back(userInfo);
        return;
    }
    if (isMessagePush(userInfo)) {
        didReceiveRemoteMessage(userInfo);
        return;
    }
    showPushBanner(pushAlertText(userInfo), userInfo);
}

void AppDelegate::routeWaitingPushes() {
    // Routing may show screens that receive further pushes: take the queue first.
    const std::vector<fnd::Json> waiting = std::exchange(waitingPushes_, {});
    // Cleared before the loop, so code run by the routing already sees the flag as false.
    isOpenByPushing = false;
    // Payloads are routed in order of arrival. None gets a banner here: a message push shows its
    // alert, any other opens its target directly.
    for (const auto& payload : waiting) {
        if (isMessagePush(payload)) {
            didReceiveRemoteMessage(payload);
        } else {
            pushDetailVCWithDic(payload);
        }
    }
}

// Keeps at most one banner on screen: the previous one is removed first, and its payload is
// replaced by the new one for pushBannerTapped to read.
void AppDelegate::showPushBanner(const std::string& text, const fnd::Json& payload) {
    hidePushBanner();
    pushBannerPayload_ = payload;
    if (!window) return;
    const double width = window->bounds().size.width;
    pushBanner_ = ui::View::create({0, 0, width, kPushBannerHeight});
    pushBanner_->setBackgroundColor(gfx::Color::rgb255(30, 30, 30));
    // On a window 320 wide the label is 296 by 40 at (12, 20), leaving 12 at each side and 4
    // below.
    const auto label = ui::Label::create({12, 20, width - 24, kPushBannerHeight - 24});
    label->setText(text);
    label->setTextColor(gfx::Color::white());
    pushBanner_->addSubview(label);
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    pushBanner_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->pushBannerTapped();
    }));
    window->addSubview(pushBanner_);
    // The timer remembers the banner it was started for. If a newer banner has taken its place,
    // the pointers differ and the newer one keeps its full time.
    const std::weak_ptr<ui::View> shown = pushBanner_;
    fnd::RunLoop::main().postAfter(kPushBannerSeconds, [weak, shown] {
        const auto self = weak.lock();
        // The test for a present banner matters: without it, two null pointers would compare equal
        // once both are gone.
        if (self && self->pushBanner_ && self->pushBanner_ == shown.lock()) self->hidePushBanner();
    });
}

void AppDelegate::hidePushBanner() {
    if (pushBanner_) pushBanner_->removeFromSuperview();
    pushBanner_.reset();
}

void AppDelegate::pushBannerTapped() {
    if (!pushBanner_) return;
    // Hiding drops the view but leaves pushBannerPayload_ in place, so it can still be routed on
    // the next line.
    hidePushBanner();
    pushDetailVCWithDic(pushBannerPayload_);
}

void AppDelegate::applicationDidReceiveLocalNotification(ui::Application& application, const fnd::Json& userInfo) {
    resetPushBadges(application);
    // A payload that is not an object clears the badges and does nothing more.
    if (!userInfo.is_object()) return;
    if (tabBarCtrl) tabBarCtrl->setSelectedIndex(0);
    const auto event = userInfo.find("eventIdentfy");
    if (const auto& removeReminder = PageServices::shared().removeReminder) {
        // The handler is called even when the payload has no eventIdentfy entry; it then gets
        // empty text.
        removeReminder(event == userInfo.end() ? "" : stripNullWithString(*event));
    }
    showReminderAlert(userInfo);
}

void AppDelegate::alertViewClickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    // The tag singles out the alert made by showReminderAlert, which also stored
    // receiveNotifitionInfo. Index 1 is its "去看看" button.
    if (alertView.tag() != kReminderAlertTag || buttonIndex != 1 || receiveNotifitionInfo.is_null()) return;
    resetPushBadges(ui::Application::sharedApplication());
    pushDetailVCWithDic(receiveNotifitionInfo);
}

void AppDelegate::messagePushNotification(const fnd::Json& userInfo) {
    fnd::log(fnd::stringWithFormat("**************\n------收到自定义消息%@---------\n**************",
                                   userInfo.dump()));
    const auto extras = userInfo.is_object() ? userInfo.find("extras") : userInfo.end();
    // Without an extras entry a null value is passed on, which didReceiveRemoteMessage drops
    // because it has no type.
    didReceiveRemoteMessage(userInfo.is_object() && extras != userInfo.end() ? *extras : fnd::Json());
}

void AppDelegate::didReceiveRemoteMessage(const fnd::Json& message) {
    const auto typeValue = message.is_object() ? message.find("type") : message.end();
    const std::string type =
        message.is_object() && typeValue != message.end() ? stripNullWithString(*typeValue) : std::string{};
    // Past this line the message is known to be an object, since any other value yields an empty
    // type; the lookup of m_title relies on that.
    if (type != "notice" && type != "message") return;
    if (const auto& takeIn = PageServices::shared().takeInPushedMessage) takeIn(message);
    const auto title = message.find("m_title");
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    // Each alert keeps the message it announced: a later push must not change what it opens.
    KRTAlertView::showAlertWithTitle(
        "推送", title == message.end() ? std::string{} : stripNullWithString(*title), "忽略",
        [weak, announced = message](long index) {
            const auto self = weak.lock();
            if (index != 1 || !self || !self->rootNAVC) return;
            const auto detail = screenNamed("QVUserMessageDetailViewController", {{"pushedMessage", announced}});
            if (detail) self->rootNAVC->pushViewController(detail, true);
        },
        std::string("查看"));
    // Runs after takeInPushedMessage, so the menu reloads once the message has been handed over.
    reloadLeftMenu();
}

void AppDelegate::reloadLeftMenu() const {
    if (!menuController) return;
    // The cast yields null when the left drawer is empty or holds another class, and nothing is
    // reloaded.
    if (const auto menu =
            std::dynamic_pointer_cast<QVLeftMenuViewController>(menuController->leftDrawerViewController()))
        menu->reloadData();
}
