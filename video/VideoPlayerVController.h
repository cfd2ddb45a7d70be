#pragma once

#include "platform/ui/controller/ViewController.h"

#include <memory>
#include <string>

namespace fnd {
class Timer;
struct Notification;
}  // namespace fnd
namespace svc {
class MoviePlayerController;
}
namespace ui {
class Button;
class Label;
class Slider;
class View;
}  // namespace ui

// The match page's full-screen player of a live or recorded stream: the movie player without
// its own controls, under a head bar (back, title, refresh, stretch) and, for recorded video, a
// bottom bar (play/pause, position slider, remaining time). A tap shows or hides the bars.
class VideoPlayerVController : public ui::ViewController {
public:
    ~VideoPlayerVController() override;
    std::string className() const override { return "VideoPlayerVController"; }

    // Stores the address and title; recorded video (not live) gets the bottom bar.
    void playVideoWithURLStr(const std::string& url, const std::string& title, bool isLiveVideo);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
        return ui::InterfaceOrientation::LandscapeLeft;
    }

    // YES starts the one-second progress timer (firing it at once) unless it runs; NO stops it.
    void updateVideoPlayProgressWithState(bool running);
    void timerEvent();
    void headToolHiddenState();
    void backEvent();
    void rePlay();
    void strctchEvent();
    void playStateEvent(ui::Button& sender);
    void dragProogrssVBeginEvent(ui::Slider& sender);
    void dragProogrssVEndEvent(ui::Slider& sender);
    void myMovieFinishedCallback();
    void moviePlayStateChange(const fnd::Notification& notification);

    std::string videoURL;
    std::string videoTitle;
    bool isShowTools = false;
    std::shared_ptr<ui::View> headTitleV;
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::Slider> progressV;
    std::shared_ptr<ui::Label> remainTimeLab;
    std::shared_ptr<svc::MoviePlayerController> playerCtrl;
    std::shared_ptr<fnd::Timer> timer;

protected:
    VideoPlayerVController() = default;
    friend class ui::ViewController;

private:
    void buildHeadBar();
    void buildBottomBar();
    void startPlayer();
    void stopObserving();
};
