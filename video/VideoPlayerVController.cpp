/*
 * Plays one stream full screen under overlay bars that a tap shows or hides. playVideoWithURLStr
 * has to come before the view loads, because viewDidLoad builds the bars and starts the player
 * from the stored address, title and live flag. Buttons, notifications and the timer call back
 * through weak references, so none of them keeps the page alive. The handlers share playerCtrl and
 * check it for null, since backEvent drops it before the page itself is gone. For recorded video
 * the progress timer pauses while the bars are hidden or the slider is held.
 */
#include "video/VideoPlayerVController.h"

#include "core/HostTable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/services/MediaPlayer.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/core/View.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "video/PlayerHeadBar.h"

#include <cmath>

namespace {

// Also the side of the square head bar buttons and the width of the remaining-time label; the
// slider and label positions in buildBottomBar repeat the 44 as a literal and must change with it.
constexpr double kPlayerBarHeight = 44;

bool beforeVersion7() { return playerStatusBarInset() == 0; }

gfx::Color barGrey() { return gfx::Color::rgb255(80, 80, 80, 0.7); }

// The outside video site whose streams start over at their end (a setting).
bool restartsAtEnd(const std::string& address) {
    // An empty setting has to be ruled out first: find returns 0 for an empty text, so each
    // finished stream would start over.
    const std::string site = HostTable::shared().host("restartingVideoSite");
    return !site.empty() && address.find(site) != std::string::npos;
}

}  // namespace

// Observers and delayed calls are registered under this raw pointer, so both are cleared before
// the address becomes invalid.
VideoPlayerVController::~VideoPlayerVController() {
    stopObserving();
    if (timer) timer->invalidate();
    fnd::RunLoop::main().cancelAll(this);
}

// Nothing is loaded here. After viewDidLoad a new address takes effect at the next rePlay, while
// the title label keeps the text it was built with.
void VideoPlayerVController::playVideoWithURLStr(const std::string& url, const std::string& title, bool isLiveVideo) {
    videoURL = url;
    videoTitle = title;
    isShowTools = !isLiveVideo;
}

void VideoPlayerVController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto page = view();
    page->setBackgroundColor(gfx::Color::black());
    using namespace ui::Autoresizing;
    // Added before the bars, so that they lie above it and their buttons get their own touches; a
    // tap elsewhere toggles the bars.
    const auto tapArea = ui::View::create(page->bounds());
    tapArea->setBackgroundColor(gfx::Color::clear());
    tapArea->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    const std::weak_ptr<VideoPlayerVController> weak = sharedAs<VideoPlayerVController>();
    tapArea->addGestureRecognizer(
        ui::TapGestureRecognizer::create(std::weak_ptr<const void>(weak), [weak](ui::GestureRecognizer&) {
            if (const auto self = weak.lock()) self->headToolHiddenState();
        }));
    page->addSubview(tapArea);
    ui::Application::sharedApplication().setStatusBarHidden(false);
    buildHeadBar();
    // The timer's immediate first tick comes before startPlayer has made a player, so timerEvent
    // returns early on it and the slider first moves with a later tick.
    if (isShowTools) {
        buildBottomBar();
        updateVideoPlayProgressWithState(true);
    }
    startPlayer();
}

void VideoPlayerVController::buildHeadBar() {
    const double width = view()->bounds().size.width;
    const double top = playerStatusBarInset();
    // The bar starts at the top edge and is taller by the status bar inset, with its controls
    // placed below that inset: an inset of 20 gives a height of 64 and buttons at y 20.
    headTitleV = ui::View::create({0, 0, width, kPlayerBarHeight + top});
    headTitleV->setBackgroundColor(barGrey());
    headTitleV->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    const std::weak_ptr<VideoPlayerVController> weak = sharedAs<VideoPlayerVController>();
    const auto add = [&](const std::string& title, double x, void (VideoPlayerVController::*action)()) {
        auto button = playerHeadBarButton(title, {x, top, kPlayerBarHeight, kPlayerBarHeight});
        button->addTarget(
            weak,
            [weak, action](ui::Control&) {
                if (const auto self = weak.lock()) ((*self).*action)();
            },
            ui::ControlEvent::TouchUpInside);
        headTitleV->addSubview(button);
        return button;
    };
    add("返回", 6, &VideoPlayerVController::backEvent);
    // The title fills the gap between the back and stretch buttons. For a width of 568 it runs
    // from 50 to 468, where the stretch button starts; refresh follows at 518.
    auto titleLabel = ui::Label::create({50, top, width - 150, kPlayerBarHeight});
    titleLabel->setBackgroundColor(gfx::Color::clear());
    titleLabel->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel->setFont(gfx::Font::systemFont(15));
    titleLabel->setTextColor(gfx::Color::white().withAlpha(0.5));
    titleLabel->setText(videoTitle);
    headTitleV->addSubview(titleLabel);
    add("刷新", width - 50, &VideoPlayerVController::rePlay);
    add("拉伸", width - 100, &VideoPlayerVController::strctchEvent);
    view()->addSubview(headTitleV);
}

void VideoPlayerVController::buildBottomBar() {
    const gfx::Size size = view()->bounds().size;
    bottomView = ui::View::create({0, size.height - kPlayerBarHeight, size.width, kPlayerBarHeight});
    bottomView->setBackgroundColor(barGrey());
    bottomView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    const std::weak_ptr<VideoPlayerVController> weak = sharedAs<VideoPlayerVController>();

    auto playButton = ui::Button::create(gfx::Rect{5, 5, 34, 34});
    auto& images = gfx::ImageLibrary::shared();
    // The selected state stands for paused, the normal state for playing; playStateEvent relies on
    // this pairing.
    playButton->setImage(images.imageNamed("play_zanting"), ui::ControlStates::Normal);
    playButton->setImage(images.imageNamed("play_bofang"), ui::ControlStates::Selected);
    playButton->addTarget(
        weak,
        [weak](ui::Control& control) {
            if (const auto self = weak.lock()) self->playStateEvent(static_cast<ui::Button&>(control));
        },
        ui::ControlEvent::TouchUpInside);
    bottomView->addSubview(playButton);

    // Takes the width left between the play button and the time label, 44 points on each side. Its
    // value is used as a fraction of the duration.
    progressV = ui::Slider::create({44, 0, size.width - 88, kPlayerBarHeight});
    progressV->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // Touching down pauses playback and the timer, and letting go seeks and starts both again, so
    // the two handlers belong together.
    progressV->addTarget(
        weak,
        [weak](ui::Control& control) {
            if (const auto self = weak.lock()) self->dragProogrssVBeginEvent(static_cast<ui::Slider&>(control));
        },
        ui::ControlEvent::TouchDown);
    progressV->addTarget(
        weak,
        [weak](ui::Control& control) {
            if (const auto self = weak.lock()) self->dragProogrssVEndEvent(static_cast<ui::Slider&>(control));
        },
        ui::ControlEvent::TouchUpInside);
    bottomView->addSubview(progressV);

    remainTimeLab = ui::Label::create({size.width - 44, 0, kPlayerBarHeight, kPlayerBarHeight});
    remainTimeLab->setTextAlignment(gfx::TextAlignment::Center);
    remainTimeLab->setTextColor(gfx::Color::white());
    remainTimeLab->setAdjustsFontSizeToFitWidth(true);
    remainTimeLab->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    bottomView->addSubview(remainTimeLab);
    view()->addSubview(bottomView);
}

void VideoPlayerVController::startPlayer() {
    playerCtrl = svc::MoviePlayerController::create(videoURL);
    playerCtrl->setMovieSourceType(svc::MovieSourceType::Streaming);
    playerCtrl->setControlStyle(svc::MovieControlStyle::None);
    playerCtrl->setAllowsAirPlay(true);
    const auto playerView = playerCtrl->view();
    playerView->setFrame(view()->bounds());
    playerView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    playerView->setBackgroundColor(gfx::Color::black());
    playerCtrl->setScalingMode(svc::MovieScalingMode::AspectFit);
    playerCtrl->play();
    // Index 0 puts the movie behind the tap area and the bars, which are already in the view.
    view()->insertSubview(playerView, 0);

    auto& center = fnd::NotificationCenter::defaultCenter();
    const std::weak_ptr<VideoPlayerVController> weak = sharedAs<VideoPlayerVController>();
    // Both observers name this player as the sender, so that another movie player's notifications
    // do not reach the page.
    center.addObserver(
        this, svc::kMoviePlayerPlaybackDidFinishNotification,
        [weak](const fnd::Notification&) {
            if (const auto self = weak.lock()) self->myMovieFinishedCallback();
        },
        playerCtrl.get());
    center.addObserver(
        this, svc::kMoviePlayerLoadStateDidChangeNotification,
        [weak](const fnd::Notification& notification) {
            if (const auto self = weak.lock()) self->moviePlayStateChange(notification);
        },
        playerCtrl.get());
}

void VideoPlayerVController::stopObserving() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void VideoPlayerVController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    auto& application = ui::Application::sharedApplication();
    application.setIdleTimerDisabled(false);
    application.setStatusBarHidden(false);
}

void VideoPlayerVController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    auto& application = ui::Application::sharedApplication();
    application.setIdleTimerDisabled(false);
    application.setStatusBarHidden(false);
    // Delayed calls of headToolHiddenState are grouped under the page.
    fnd::RunLoop::main().cancelAll(this);
}

void VideoPlayerVController::updateVideoPlayProgressWithState(bool running) {
    // The pointer is cleared along with the timer, because a non-null timer is what the start path
    // below takes as already running.
    if (!running) {
        if (timer) timer->invalidate();
        timer.reset();
        return;
    }
    // Several places ask for a start (loading, showing the bars, the end of a drag); this check
    // keeps them from creating a second timer beside the first.
    if (timer) return;
    const std::weak_ptr<VideoPlayerVController> weak = sharedAs<VideoPlayerVController>();
    timer = fnd::Timer::scheduled(1.0, true, [weak](fnd::Timer&) {
        if (const auto self = weak.lock()) self->timerEvent();
    });
    timer->fire();
}

void VideoPlayerVController::timerEvent() {
    // progressV exists only with the bottom bar, and remainTimeLab is made in the same method, so
    // this one check covers both.
    if (!playerCtrl || !progressV) return;
    const double duration = playerCtrl->duration();
    const double current = playerCtrl->currentPlaybackTime();
    // While the duration is unknown (still loading, or a live stream) the slider stays at 0.
    progressV->setValue(duration > 0 ? current / duration : 0);
    // The fraction is cut off: 754.6 seconds with 100 played leaves 654, shown as 10:54. With less
    // than a second left, or an unknown duration of 0, the label keeps its last text.
    const int remaining = static_cast<int>(duration - current);
    if (remaining >= 1) remainTimeLab->setText(fnd::stringWithFormat("%d:%d", remaining / 60, remaining % 60));
}

void VideoPlayerVController::headToolHiddenState() {
    if (!headTitleV) return;
    if (beforeVersion7()) view()->setFrame(ui::Screen::mainScreen().bounds());
    auto& application = ui::Application::sharedApplication();
    gfx::Rect frame = headTitleV->frame();
    // The bar's own position is the record of whether it is shown: y 0 or 20 means visible. Hiding
    // subtracts the height, so a 64-point bar goes from 0 to -64, and a 44-point bar from 20 to
    // -24; neither result can be mistaken for a visible position.
    if (frame.origin.y != 0 && frame.origin.y != 20) {
        application.setStatusBarHidden(false);
        // Without an inset the bar was built with no room for the status bar, so it comes back 20
        // points lower, under the status bar shown again above.
        frame.origin.y = beforeVersion7() ? 20 : 0;
        headTitleV->setFrame(frame);
        if (isShowTools && bottomView) {
            updateVideoPlayProgressWithState(true);
            view()->addSubview(bottomView);
        }
        return;
    }
    application.setStatusBarHidden(true);
    frame.origin.y -= frame.size.height;
    headTitleV->setFrame(frame);
    if (isShowTools && bottomView) {
        // The timer has nothing to update while the bar is away. The bottomView member still owns
        // the bar after its removal, so the next tap can add the same view again.
        updateVideoPlayProgressWithState(false);
        bottomView->removeFromSuperview();
    }
}

void VideoPlayerVController::backEvent() {
    if (playerCtrl) {
        playerCtrl->stop();
        playerCtrl->view()->removeFromSuperview();
        // The observers go while the player they were registered for still exists; the reset then
        // turns the remaining handlers into no-ops while the page is being dismissed.
        stopObserving();
        playerCtrl.reset();
    }
    updateVideoPlayProgressWithState(false);
    dismissViewControllerAnimated(true);
}

void VideoPlayerVController::rePlay() {
    if (!playerCtrl) return;
    playerCtrl->pause();
    // Setting the stored address again reloads the stream, rather than seeking back within what is
    // already loaded.
    playerCtrl->setContentURL(videoURL);
    playerCtrl->play();
}

void VideoPlayerVController::strctchEvent() {
    if (!playerCtrl) return;
    // Steps through the scaling modes in a circle, which relies on their being numbered 0 to 3:
    // after 3 comes (3 + 1) % 4 = 0.
    const int next = (static_cast<int>(playerCtrl->scalingMode()) + 1) % 4;
    playerCtrl->setScalingMode(static_cast<svc::MovieScalingMode>(next));
}

void VideoPlayerVController::playStateEvent(ui::Button& sender) {
    // The state is flipped first and then read, so the first tap selects the button and pauses.
    sender.setSelected(!sender.isSelected());
    if (!playerCtrl) return;
    if (sender.isSelected()) {
        playerCtrl->pause();
    } else {
        playerCtrl->play();
    }
}

void VideoPlayerVController::dragProogrssVBeginEvent(ui::Slider&) {
    if (playerCtrl) playerCtrl->pause();
    // A tick during the drag would set the slider back to the playing position under the finger.
    updateVideoPlayProgressWithState(false);
}

void VideoPlayerVController::dragProogrssVEndEvent(ui::Slider& sender) {
    if (playerCtrl) {
        // The slider's fraction becomes seconds: 0.25 of a 1200-second video seeks to 300.
        playerCtrl->setCurrentPlaybackTime(playerCtrl->duration() * sender.value());
        playerCtrl->play();
    }
    // Comes after the seek, because starting the timer fires it at once and that tick reads the
    // playback position.
    updateVideoPlayProgressWithState(true);
}

void VideoPlayerVController::myMovieFinishedCallback() {
    if (!playerCtrl) return;
    const std::string address = playerCtrl->contentURL();
    // A stream of the restarting site is loaded again from its own address and the page stays
    // open, with the finish observer still in place for the next end.
    if (restartsAtEnd(address)) {
        playerCtrl->pause();
        playerCtrl->setContentURL(address);
        playerCtrl->play();
        return;
    }
    // Removed before the dismissal, so that a further finish message cannot dismiss the page a
    // second time.
    fnd::NotificationCenter::defaultCenter().removeObserver(this, svc::kMoviePlayerPlaybackDidFinishNotification);
    dismissViewControllerAnimated(true);
}

void VideoPlayerVController::moviePlayStateChange(const fnd::Notification&) {
    if (playerCtrl) fnd::log(playerCtrl->contentURL());
}
