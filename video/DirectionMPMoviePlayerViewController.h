#pragma once

#include "platform/services/MediaPlayer.h"

#include <memory>
#include <string>

// The full-screen movie player page with the system controls, which may rotate.
class DirectionMPMoviePlayerViewController : public svc::MoviePlayerViewController {
public:
    bool shouldAutorotate() const override { return true; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMasks::All;
    }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
        return ui::InterfaceOrientation::LandscapeLeft;
    }
    // Pauses, clears the content and lets the device sleep again; the status bar comes back.
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The common way to play a downloaded video: a file path, or an address such as the local
    // video server's playlist. Makes the page (source type "file", full-screen controls), gives
    // the player the presenter's frame, aspect-fill and autoplay; when playback finishes the
    // player is paused and stopped; presents the page, animated. Returns the page.
    static std::shared_ptr<DirectionMPMoviePlayerViewController> present(ui::ViewController& presenter,
                                                                         const std::string& content);

protected:
    DirectionMPMoviePlayerViewController() = default;
    friend class ui::ViewController;
};
