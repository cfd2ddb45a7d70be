/*
 * Shows a movie in a full-screen page and winds the player down when the page leaves. The static
 * present sets the player up before it shows the page and registers one finish observer bound to
 * that player alone. The two disappearance overrides then end playback and bring the status bar
 * back.
 */
#include "video/DirectionMPMoviePlayerViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/core/View.h"

#include <memory>

namespace {

void showStatusBar() { ui::Application::sharedApplication().setStatusBarHidden(false, ui::StatusBarAnimation::Fade); }

}  // namespace

void DirectionMPMoviePlayerViewController::viewWillDisappear(bool animated) {
    const auto& player = moviePlayer();
    player->pause();
    player->setContentURL("");
    ui::Application::sharedApplication().setIdleTimerDisabled(false);
    svc::MoviePlayerViewController::viewWillDisappear(animated);
    showStatusBar();
}

// Repeats the status bar call after the base class has finished, so the bar ends up visible
// whatever happened during the transition.
void DirectionMPMoviePlayerViewController::viewDidDisappear(bool animated) {
    svc::MoviePlayerViewController::viewDidDisappear(animated);
    showStatusBar();
}

std::shared_ptr<DirectionMPMoviePlayerViewController> DirectionMPMoviePlayerViewController::present(
    ui::ViewController& presenter, const std::string& content) {
    auto page = ui::ViewController::create<DirectionMPMoviePlayerViewController>();
    const auto& player = page->moviePlayer();
    player->setMovieSourceType(svc::MovieSourceType::File);
    player->setControlStyle(svc::MovieControlStyle::Fullscreen);
    player->setScalingMode(svc::MovieScalingMode::AspectFit);
    player->setContentURL(content);
    player->view()->setFrame(presenter.view()->frame());
    player->setScalingMode(svc::MovieScalingMode::AspectFill);
    player->setShouldAutoplay(true);
    // The presenter's observation of this player ends with its first finish.
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The block is built before addObserver returns its id, so both share this holder: the id is
    // written into it afterwards and read when the block runs.
    const auto observation = std::make_shared<fnd::ObserverId>(0);
    // A strong pointer in the block would keep the player alive for as long as the observer stays
    // registered, even if playback never finishes.
    const std::weak_ptr<svc::MoviePlayerController> weakPlayer = player;
    *observation = center.addObserver(
        &presenter, svc::kMoviePlayerPlaybackDidFinishNotification,
        [observation, weakPlayer](const fnd::Notification&) {
            fnd::NotificationCenter::defaultCenter().removeObserverById(*observation);
            if (const auto finished = weakPlayer.lock()) {
                finished->pause();
                finished->stop();
            }
        },
        player.get());
    svc::presentMoviePlayerViewController(presenter, page);
    return page;
}
