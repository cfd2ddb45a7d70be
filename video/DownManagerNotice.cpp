// The completion notice of a finished download, shown when no listener takes the message:
// a toast and a drop-down banner whose tap plays the video.
#include "video/DownManager.h"

#include "platform/ui/controller/NavigationController.h"
#include "ui/ApplicationShell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/services/MediaPlayer.h"
#include "platform/ui/hud/DropDownBanner.h"
#include "platform/ui/hud/Toast.h"
#include "video/DirectionMPMoviePlayerViewController.h"
#include "video/LocalVideoAddress.h"

namespace {
constexpr double kNoticeToastSeconds = 2.0;
constexpr double kBannerSeconds = 4.0;
constexpr int kInformationBannerStyle = 1;
}  // namespace

void DownManager::videoDownSuccessFinishWithFilename(const std::string& fileName, const std::string& videoPath,
                                                     bool m3u8, const std::string&) {
    const auto text = fnd::stringWithFormat("%@\n下载成功", getInfoNameWithDownFileName(fileName));
    ui::Toast::showText(text, kNoticeToastSeconds);
    const auto source = m3u8 ? localVideoPlaylistAddress(fileName) : videoPath;
    const std::weak_ptr<DownManager> weak = weak_from_this();
    ui::DropDownBanner::show(text, kInformationBannerStyle, kBannerSeconds, [weak, source] {
        const auto self = weak.lock();
        const auto shell = ApplicationShell::current();
        const auto root = shell ? shell->rootNavigationController() : nullptr;
        if (!self || !root) return;
        const auto top = root->topViewController();
        if (!top) return;
        const auto page = ui::ViewController::create<DirectionMPMoviePlayerViewController>();
        const auto& player = page->moviePlayer();
        player->setContentURL(source);
        player->setMovieSourceType(svc::MovieSourceType::File);
        player->setControlStyle(svc::MovieControlStyle::Fullscreen);
        player->setScalingMode(svc::MovieScalingMode::AspectFill);
        player->setShouldAutoplay(true);
        player->view()->setFrame(top->view()->frame());
        self->noticePlayer_ = player;
        fnd::NotificationCenter::defaultCenter().addObserver(
            self.get(), svc::kMoviePlayerPlaybackDidFinishNotification,
            [weak, weakPlayer = std::weak_ptr<svc::MoviePlayerController>(player)](const fnd::Notification&) {
                const auto manager = weak.lock();
                const auto ended = weakPlayer.lock();
                if (manager && ended) manager->myMovieFinishedCallback(ended);
            },
            player.get());
        svc::presentMoviePlayerViewController(*top, page);
    });
}

void DownManager::myMovieFinishedCallback(const std::shared_ptr<svc::MoviePlayerController>& player) {
    fnd::NotificationCenter::defaultCenter().removeObserver(this, svc::kMoviePlayerPlaybackDidFinishNotification);
    player->pause();
    player->stop();
    if (noticePlayer_ == player) noticePlayer_.reset();
}
