#pragma once

#include "ui/BaseViewController.h"

#include <string>

// The full-screen video player.
// (Until the players are built: a screen that keeps the address, title and live flag it was given.)
class VideoPlayerVController : public BaseViewController {
public:
    void playVideoWithURLStr(const std::string& url, const std::string& title, bool isLiveVideo) {
        videoURL = url;
        videoTitle = title;
        isLive = isLiveVideo;
    }
    std::string videoURL;
    std::string videoTitle;
    bool isLive = false;

protected:
    VideoPlayerVController() = default;
    friend class ui::ViewController;
};
