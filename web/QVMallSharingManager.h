#pragma once

#include "web/QVUMengShareModel.h"

#include <functional>
#include <memory>
#include <optional>

namespace ui {
class View;
class ViewController;
}  // namespace ui

// The mall pages' share sheet: a panel sliding up over a dimmed window with five share buttons
// (WeChat friend, WeChat moments, QQ, Weibo, QZone), two page actions (0 refresh, 1 shopping
// feedback, handed back through the action block) and a cancel button. Its views are built
// anew for every show. Main thread only.
class QVMallSharingManager : public std::enable_shared_from_this<QVMallSharingManager> {
public:
    static std::shared_ptr<QVMallSharingManager> sharedInstance();

    // Stores the model and the handler, then shows the sheet. The controller is not used.
    void presentMallController(const std::shared_ptr<ui::ViewController>& controller, const QVUMengShareModel& sharingModel,
                               std::function<void(long)> actionHandle);
    void showShareView();
    void hideShareView();

    void shareToWechatFriend();
    void shareToWechatFriends();
    void shareToQQFriends();
    void shareToSina();
    void shareToQZone();
    void refreshAction();
    void feedBack();

    const std::shared_ptr<ui::View>& sharePlaceView() const { return sharePlaceView_; }
    void setSharePlaceView(std::shared_ptr<ui::View> view) { sharePlaceView_ = std::move(view); }
    const std::shared_ptr<ui::View>& shareView() const { return shareView_; }
    void setShareView(std::shared_ptr<ui::View> view) { shareView_ = std::move(view); }
    const std::optional<QVUMengShareModel>& sharingModel() const { return sharingModel_; }
    void setSharingModel(std::optional<QVUMengShareModel> model) { sharingModel_ = std::move(model); }
    const std::function<void(long)>& actionHandle() const { return actionHandle_; }
    void setActionHandle(std::function<void(long)> handle) { actionHandle_ = std::move(handle); }

    static constexpr double kSheetHeight = 250;
    static constexpr double kAnimationSeconds = 0.25;

    QVMallSharingManager() = default;

private:
    void buildViews();
    void shareTo(int platform);
    void pageAction(long action);

    std::shared_ptr<ui::View> sharePlaceView_;
    std::shared_ptr<ui::View> shareView_;
    std::optional<QVUMengShareModel> sharingModel_;
    std::function<void(long)> actionHandle_;
};
