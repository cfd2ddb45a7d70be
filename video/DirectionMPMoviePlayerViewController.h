#pragma once

#include "platform/services/MediaPlayer.h"

// The full-screen movie player page, which may rotate.
class DirectionMPMoviePlayerViewController : public svc::MoviePlayerViewController {
public:
    bool shouldAutorotate() const override { return true; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMasks::AllButUpsideDown;
    }

protected:
    DirectionMPMoviePlayerViewController() = default;
    friend class ui::ViewController;
};
