#pragma once

#include "platform/kits/TVPlayerKit.h"

#include <memory>

namespace ui {
class ActivityIndicatorView;
class Button;
}  // namespace ui
namespace fnd {
struct Notification;
}

// The TV channel player: the kit's player page with its own controls ("播放", "暂停", "刷新",
// "返回") over the kit's video view, and an activity indicator until the kit reports the
// channel playing (4) or failed (5, with the alert "播放失败").
class CustomPlayerController : public kit::TVPlayerPage {
public:
    ~CustomPlayerController() override;
    std::string className() const override { return "CustomPlayerController"; }

    void loadView() override;
    void viewDidLoad() override;

    void play(ui::Button& sender);
    void pause(ui::Button& sender);
    void reload(ui::Button& sender);
    // Asks the kit to unload the channel, then dismisses the page.
    void returnAction(ui::Button& sender);
    void clearADAction() override;
    void statusChanged(const fnd::Notification& notification);

    bool prefersStatusBarHidden() const override { return true; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMasks::LandscapeLeft;
    }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
        return ui::InterfaceOrientation::LandscapeLeft;
    }

protected:
    CustomPlayerController() = default;
    friend class ui::ViewController;

private:
    void removeActivityIndicators();
};
