#pragma once

#include "web/QVShareModel.h"

#include <memory>
#include <optional>

namespace ui {
class View;
class ViewController;
}  // namespace ui

// A small panel that shares a web page to WeChat friends or moments directly through the
// WeChat kit, over a dimmed window. Sharing leaves the panel shown; a tap on the dimmed area
// hides it. Main thread only.
class QVShareAgent : public std::enable_shared_from_this<QVShareAgent> {
public:
    static std::shared_ptr<QVShareAgent> sharedInstance();

    // Stores the record and shows the panel; the controller is not used.
    void presentSnsController(const std::shared_ptr<ui::ViewController>& controller, const QVShareModel& shareInfo);
    void showShareView();
    void hideShareView();
    void shareToWechatFriend();
    void shareToWechatFriends();
    // 0 WeChat friend, 1 moments.
    void shareToWechatScene(int scene);

    const std::shared_ptr<ui::View>& sharePlaceView() const { return sharePlaceView_; }
    const std::shared_ptr<ui::View>& shareView() const { return shareView_; }
    const std::optional<QVShareModel>& shareInfo() const { return shareInfo_; }

    static constexpr double kPanelHeight = 130;

    QVShareAgent() = default;

private:
    void buildViews();

    std::shared_ptr<ui::View> sharePlaceView_;
    std::shared_ptr<ui::View> shareView_;
    std::optional<QVShareModel> shareInfo_;
};
